#pragma once

#include "server/ConnectionLimiter.h"
#include "server/HttpConnection.h"
#include "server/HttpExchange.h"
#include "server/HttpSettings.h"

#include <optional>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ranking {

/// An HTTP/1.1 server on a few network threads, each serving many connections: keep-alive,
/// TCP_NODELAY, one deadline per request, size limits on every body framing, and limits on open
/// connections (see HttpSettings). It knows nothing of what the requests mean: each complete
/// request goes to the handler, and every exchange to the observer.
class HttpServer {
public:
    /// `settings` is copied; `handler` and `observer` must stay callable until run() returns.
    HttpServer(const HttpSettings& settings, RequestHandler handler, ExchangeObserver observer);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Listens on `host`:`port`; port 0 picks a free port. Returns the port. Throws
    /// std::runtime_error when the address cannot be bound, also when another server listens there.
    int bind(const std::string& host, int port);

    /// Serves on the calling thread and the network threads until stop(); then lets the requests
    /// in progress be answered (for at most one request deadline and one write time-out) and
    /// returns. Call after bind.
    void run();

    /// Makes run() return once the requests in progress are answered. Safe from any thread, also
    /// before run() (which then returns at once); later calls do nothing.
    void stop();

    /// The event loops of the network threads, one each; a request names its own
    /// (HttpRequest::networkThread). They live as long as the server.
    std::size_t networkThreads() const { return m_networkContexts.size(); }
    boost::asio::io_context& networkLoop(std::size_t thread) { return *m_networkContexts.at(thread); }

private:
    void acceptNext();
    /// Serves a new connection on network thread `thread`.
    void admit(boost::asio::ip::tcp::socket socket, std::size_t thread);
    void waitForConnectionsToClose();

    const HttpSettings m_settings;
    const RequestHandler m_handler;
    const ExchangeObserver m_observer;
    ConnectionLimiter m_limiter;
    const HttpConnection::Shared m_shared;
    boost::asio::io_context m_acceptContext{1};
    boost::asio::ip::tcp::acceptor m_acceptor{m_acceptContext};
    /// Waits a moment before accepting again after accept failed (out of file descriptors).
    boost::asio::steady_timer m_acceptPause{m_acceptContext};
    std::vector<std::unique_ptr<boost::asio::io_context>> m_networkContexts;
    std::size_t m_nextContext = 0;
    std::atomic<bool> m_stopRequested{false};
};

} // namespace ranking
