/*
 * Accepts connections on the thread that calls run() and deals them out in turn to single-threaded
 * event loops, where HttpConnection objects serve them. The accept loop re-arms itself until
 * stop() closes the acceptor, which leaves its context without work and lets run() go on to shut
 * down. The connections then get a limited time to finish before the loops are stopped and their
 * threads joined. Settings, handler, observer and limiter are shared with every connection by
 * reference.
 */
#include "server/HttpServer.h"

#include "server/HttpConnection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>

#include <stdexcept>
#include <thread>

namespace ranking {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr auto kAcceptRetryPause = std::chrono::milliseconds(50);
constexpr auto kDrainPoll = std::chrono::milliseconds(10);

tcp::endpoint endpointOf(const std::string& host, int port) {
    boost::system::error_code error;
    const asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, error);
    if (error) {
        throw std::runtime_error("cannot listen on " + host + ": not an IP address");
    }
    return {address, static_cast<unsigned short>(port)};
}

} // namespace

// m_shared refers to the four members before it, so it must stay declared after them in the class.
HttpServer::HttpServer(const HttpSettings& settings, RequestHandler handler, ExchangeObserver observer)
    : m_settings(settings), m_handler(std::move(handler)), m_observer(std::move(observer)),
      m_limiter(settings.maxConnections, settings.maxConnectionsPerAddress), m_shared{m_settings, m_handler,
                                                                                      m_observer, m_limiter} {
    // At least one loop is made even for 0 threads, because acceptNext() divides by their number.
    for (std::size_t i = 0; i < std::max<std::size_t>(settings.threads, 1); ++i) {
        m_networkContexts.push_back(std::make_unique<asio::io_context>(1));
    }
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    const tcp::endpoint endpoint = endpointOf(host, port);
    boost::system::error_code error;
    m_acceptor.open(endpoint.protocol(), error);
    // SO_REUSEADDR alone allows a restart while old connections linger in TIME_WAIT; SO_REUSEPORT
    // is left off, since it would let a second server start on a port in use and quietly take
    // half of its connections.
    if (!error) {
        m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        m_acceptor.bind(endpoint, error);
    }
    if (!error) {
        m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        m_acceptor.close();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.message());
    }
    return m_acceptor.local_endpoint().port();
}

void HttpServer::run() {
    // A stop() arriving after this check still works: its posted close waits in m_acceptContext
    // until that runs below.
    if (m_stopRequested) {
        return;
    }
    std::vector<std::thread> threads;
    // Without these guards a loop with no connection yet would run out of work and its thread
    // would end.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    for (const std::unique_ptr<asio::io_context>& context : m_networkContexts) {
        keepRunning.push_back(asio::make_work_guard(*context));
        threads.emplace_back([&context = *context] { context.run(); });
    }
    acceptNext();
    m_acceptContext.run();

    // The loops must still be running here, since the connections finish their requests on them.
    waitForConnectionsToClose();
    keepRunning.clear();
    for (const std::unique_ptr<asio::io_context>& context : m_networkContexts) {
        context->stop();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void HttpServer::stop() {
    if (m_stopRequested.exchange(true)) {
        return;
    }
    // The acceptor and its timer are not made for concurrent use, so they are closed on the thread
    // that runs m_acceptContext.
    asio::post(m_acceptContext, [this] {
        boost::system::error_code ignored;
        m_acceptor.close(ignored);
        m_acceptPause.cancel();
    });
}

void HttpServer::acceptNext() {
    // With 4 loops the sockets go to 0, 1, 2, 3, then 0 again; a failed accept uses up a turn too.
    const std::size_t thread = m_nextContext++ % m_networkContexts.size();
    m_acceptor.async_accept(*m_networkContexts[thread], [this, thread](const boost::system::error_code& error,
                                                                       tcp::socket socket) {
        // An accept may have completed just before the close; its socket is dropped, and not
        // re-arming lets run() continue.
        if (!m_acceptor.is_open()) {
            return;
        }
        if (error) {
            // Most likely out of file descriptors: try again shortly rather than spin.
            m_acceptPause.expires_after(kAcceptRetryPause);
            m_acceptPause.async_wait([this](const boost::system::error_code& cancelled) {
                if (!cancelled && m_acceptor.is_open()) {
                    acceptNext();
                }
            });
            return;
        }
        admit(std::move(socket), thread);
        acceptNext();
    });
}

void HttpServer::admit(tcp::socket socket, std::size_t thread) {
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error) {
        return; // It hung up already.
    }
    socket.set_option(tcp::no_delay(true), error);
    asio::ip::address address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    auto connection =
        std::make_shared<HttpConnection>(std::move(socket), address.to_string(), thread, m_shared);
    const ConnectionLimiter::Id id = m_limiter.admit(address.to_string(), connection->closeRequest());
    // When refused, the last reference ends with this function, which closes the socket without an
    // answer.
    if (id != ConnectionLimiter::kRefused) {
        connection->start(id);
    }
}

void HttpServer::waitForConnectionsToClose() {
    m_limiter.closeAll();
    // With the default settings this is 5 + 5 = 10 seconds; connections still open after that are
    // cut off when run() stops the loops.
    const auto deadline =
        std::chrono::steady_clock::now() + m_settings.requestDeadline + m_settings.writeTimeout;
    while (m_limiter.openConnections() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kDrainPoll);
    }
}

} // namespace ranking
