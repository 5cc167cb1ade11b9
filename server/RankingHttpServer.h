#pragma once

#include "server/HttpServer.h"
#include "server/HttpSettings.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"

#include <boost/asio/thread_pool.hpp>

#include <memory>
#include <string>
#include <vector>

namespace ranking {

/// Serves the game's four POST paths and GET /healthz. The HTTP work happens on the network
/// threads. Scores and rankings go to the store's lane of the thread that read them, which never
/// blocks it; registrations and reward checks, which are rare and wait for the store, go to a pool
/// of threads of their own. Every request, also a refused or
/// unknown one, gets one log line: method, path, status, duration and the masked user id.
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
    void handle(HttpRequest request, AnswerSender send);
    void logExchange(const HttpRequest& request, const HttpAnswer& answer);

    RankingService& m_service;
    RequestLog& m_log;
    HttpServer m_http;
    /// One per network thread, in the threads' order. Declared after the HTTP server so that they
    /// close before its event loops go away.
    std::vector<std::unique_ptr<StoreLane>> m_lanes;
    /// Declared after the HTTP server so that it is joined first: its jobs post answers to the
    /// server's network threads.
    boost::asio::thread_pool m_storeWorkers;
};

} // namespace ranking
