#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace ranking {

/// How the HTTP side of the server treats connections.
struct HttpSettings {
    /// Threads that read requests and write answers. Each serves many connections at once, so a
    /// few are enough; more than the machine's cores only adds switching.
    std::size_t threads = 4;
    /// Threads that carry out requests on the store. Store calls block (a Redis round trip, a
    /// SQLite commit), so there are more of these than network threads.
    std::size_t storeThreads = 32;
    /// Requests one connection may carry before the server closes it.
    std::size_t keepAliveMaxRequests = 100000;
    /// How long an idle connection stays open waiting for its next request.
    std::chrono::seconds keepAliveTimeout{5};
    /// From a request's first byte to its last: headers and body together. A client that has not
    /// sent its whole request by then is disconnected, however steadily it trickles bytes.
    std::chrono::seconds requestDeadline{5};
    /// Limit for sending one answer.
    std::chrono::seconds writeTimeout{5};
    /// Larger request bodies are refused with 413, whatever their framing. The game's largest, a
    /// registration with a name of 32 four-byte characters percent-encoded, is under 400 bytes.
    std::size_t maxBodyBytes = 4096;
    /// The request line and headers together; larger ones are refused with 431.
    std::size_t maxHeaderBytes = 8192;
    /// Open connections in total and from one client address (0: no limit per address). When a
    /// limit is reached, the connection that has waited longest for its next request is closed
    /// to make room; when every connection is busy, the new one is refused.
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;
    /// A web page's origin ("http://127.0.0.1:8000") whose scripts may read the answers: requests
    /// that come with exactly this Origin header are answered with it in
    /// Access-Control-Allow-Origin. Empty: no page of another origin may read them.
    std::string corsOrigin;
};

} // namespace ranking
