#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zerb::test {

/// A tiny HTTP/1.1 server on 127.0.0.1 for the client's tests, written on plain sockets so that
/// it can misbehave on purpose. Each connection gets one answer chosen by the request's path:
///   /ok         200 with the body "zero\0bytes\0kept!" (16 bytes)
///   /echo       200 with the request's own body
///   /empty      200 with an empty body
///   /error      500 with the body "broken"
///   /stall      never answers (until the server stops)
///   /truncated  promises 100 bytes, sends 10 and closes
///   /slow       waits 300 ms, then answers like /ok
/// Any other path gets 404. The server stops and joins its threads when destroyed.
class LoopbackHttpServer {
public:
    struct ReceivedRequest {
        std::string method;
        std::string path;
        std::string headers;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    std::vector<ReceivedRequest> received();

    /// A port on which nothing listens (it was bound and closed again).
    static int closedPort();

private:
    void acceptLoop();
    void serve(int connection);
    bool readRequest(int connection, ReceivedRequest& request);
    /// Sleeps up to `milliseconds`, returning early (false) when the server stops.
    bool pause(int milliseconds);

    int m_listener = -1;
    int m_port = 0;
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connectionThreads;
    std::vector<ReceivedRequest> m_received;
};

} // namespace zerb::test
