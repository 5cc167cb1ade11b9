#pragma once

#include "server/HttpSettings.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace ranking {

/// Serves the game's four POST paths over HTTP/1.1 with keep-alive and TCP_NODELAY (without it,
/// Nagle's algorithm holds every small answer back for about 40 ms). Every request, also a refused
/// or unknown one, gets one log line: method, path, status, duration and the masked user id.
class RankingHttpServer {
public:
    /// `service` and `log` must outlive the server.
    RankingHttpServer(RankingService& service, RequestLog& log, const HttpSettings& settings);
    ~RankingHttpServer();
    RankingHttpServer(const RankingHttpServer&) = delete;
    RankingHttpServer& operator=(const RankingHttpServer&) = delete;

    /// Listens on `host`:`port`; port 0 picks a free port. Returns the port. Throws
    /// std::runtime_error when the address cannot be bound.
    int bind(const std::string& host, int port);

    /// Serves on the calling thread until stop(). Call after bind.
    void run();

    /// Makes run() return once the requests in progress are answered. Safe from any thread, also
    /// before run() has started (run() then returns at once); later calls do nothing.
    void stop();

private:
    void installRoutes();
    void installLogging();

    RankingService& m_service;
    RequestLog& m_log;
    std::unique_ptr<httplib::Server> m_server;
    /// The socket the library listens on, learnt while it creates it.
    int m_listeningSocket = -1;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_runStarted{false};
    std::atomic<bool> m_runFinished{false};
};

} // namespace ranking
