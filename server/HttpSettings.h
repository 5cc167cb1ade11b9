#pragma once

#include <chrono>
#include <cstddef>

namespace ranking {

/// How the HTTP side of the server treats connections.
struct HttpSettings {
    /// Worker threads. Each open connection occupies one for as long as it stays open, idle
    /// keep-alive time included, so this is the number of clients served at the same time;
    /// further connections wait for a free thread.
    std::size_t threads = 64;
    /// Requests one connection may carry before the server closes it.
    std::size_t keepAliveMaxRequests = 100000;
    /// How long an idle connection stays open waiting for its next request.
    std::chrono::seconds keepAliveTimeout{5};
    /// Limits for receiving a request and sending an answer.
    std::chrono::seconds readTimeout{5};
    std::chrono::seconds writeTimeout{5};
    /// Larger request bodies are refused with 413. The game's largest, a registration with a name
    /// of 32 four-byte characters percent-encoded, is under 400 bytes.
    std::size_t maxBodyBytes = 4096;
};

} // namespace ranking
