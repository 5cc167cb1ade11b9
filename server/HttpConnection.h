#pragma once

#include "server/ConnectionLimiter.h"
#include "server/HttpExchange.h"
#include "server/HttpSettings.h"

// Boost 1.74's Asio uses these without including them, which C++20 no longer forgives.
#include <optional>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ranking {

/// One client connection, served on one network thread: it waits for a request, reads it within
/// one deadline and the size limits, hands it on, writes the answer and waits for the next.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    /// What every connection of a server shares; it must outlive them.
    struct Shared {
        const HttpSettings& settings;
        const RequestHandler& handler;
        const ExchangeObserver& observer;
        ConnectionLimiter& limiter;
    };

    /// `socket` runs on network thread `networkThread` of the server.
    HttpConnection(boost::asio::ip::tcp::socket socket, std::string clientAddress, std::size_t networkThread,
                   const Shared& shared);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    /// For the limiter: closes the connection on its own thread as soon as it has no request in
    /// progress. Holds no reference that keeps the connection alive.
    ConnectionLimiter::CloseRequest closeRequest();

    /// Starts serving, on the connection's own thread, under the limiter's `id`.
    void start(ConnectionLimiter::Id id);

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    enum class Phase { Idle, Reading, Handling, Writing, Closing };

    void waitForRequest();
    void readRequest();
    void onHeader(const boost::system::error_code& error);
    void readBody();
    void onBody(const boost::system::error_code& error);
    void onReadFailed(const boost::system::error_code& error);
    void dispatch();
    void write(HttpAnswer answer);
    void onWritten(const boost::system::error_code& error);
    /// Answers a request the HTTP layer refuses itself, then closes: the rest of what the client
    /// sends can no longer be told apart from a next request.
    void refuse(int status, const std::string& reason);
    /// Stops sending, then reads and drops what the client still sends for a moment before
    /// closing, so that a client still sending its body gets to read the answer instead of a reset.
    void lingerThenClose();
    void drain();
    void close();
    void setPhase(Phase phase);
    /// Closes the connection when `limit` passes before the next arm or disarm.
    void arm(std::chrono::steady_clock::duration limit);
    void disarm();

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_timer;
    const std::string m_clientAddress;
    const std::size_t m_networkThread;
    const Shared& m_shared;
    ConnectionLimiter::Id m_id = ConnectionLimiter::kRefused;
    Phase m_phase = Phase::Idle;
    /// Close once the current request is answered (the server stops, or needs the room).
    bool m_closeWhenIdle = false;
    bool m_timedOut = false;
    uint64_t m_timerGeneration = 0;
    std::size_t m_requestsServed = 0;
    bool m_keepAlive = true;

    boost::beast::flat_buffer m_buffer;
    std::optional<Parser> m_parser;
    HttpRequest m_request;
    HttpAnswer m_answer;
    std::string m_answerText;
    std::array<char, 4096> m_discard{};
    std::size_t m_discarded = 0;
};

} // namespace ranking
