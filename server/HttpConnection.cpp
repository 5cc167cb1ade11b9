#include "server/HttpConnection.h"

#include "server/HttpAnswerText.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>

namespace ranking {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

/// How long and how much a refused client may go on sending before the connection is closed
/// under it.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = 64 * 1024;
constexpr const char* kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

/// True when the body comes packed (gzip, deflate, …): only plain bodies are read, because an
/// unpacked body could be many times larger than the limit the packed one met.
bool isPacked(const http::request_parser<http::string_body>::value_type& header) {
    const auto encoding = header.find(http::field::content_encoding);
    if (encoding != header.end() && !boost::beast::iequals(encoding->value(), "identity")) {
        return true;
    }
    // A transfer coding other than chunked (gzip, chunked) packs the body as well.
    const auto transfer = header.find(http::field::transfer_encoding);
    if (transfer == header.end()) {
        return false;
    }
    for (const auto& coding : http::token_list(transfer->value())) {
        if (!boost::beast::iequals(coding, "chunked") && !boost::beast::iequals(coding, "identity")) {
            return true;
        }
    }
    return false;
}

bool expectsContinue(const http::request_parser<http::string_body>::value_type& header) {
    const auto expect = header.find(http::field::expect);
    return expect != header.end() && boost::beast::iequals(expect->value(), "100-continue");
}

std::string pathOf(boost::beast::string_view target) {
    const std::size_t query = target.find('?');
    return std::string(target.substr(0, query));
}

} // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, std::string clientAddress,
                               std::size_t networkThread, const Shared& shared)
    : m_socket(std::move(socket)), m_timer(m_socket.get_executor()),
      m_clientAddress(std::move(clientAddress)), m_networkThread(networkThread), m_shared(shared),
      // Room for the largest request the limits allow, and no more: a client cannot make the
      // server hold more than this for it, however much it sends.
      m_buffer(shared.settings.maxHeaderBytes + shared.settings.maxBodyBytes + 1024) {}

HttpConnection::~HttpConnection() {
    m_shared.limiter.release(m_id);
}

ConnectionLimiter::CloseRequest HttpConnection::closeRequest() {
    std::weak_ptr<HttpConnection> weak = weak_from_this();
    auto executor = m_socket.get_executor();
    return [weak, executor] {
        asio::post(executor, [weak] {
            if (const std::shared_ptr<HttpConnection> self = weak.lock()) {
                self->m_closeWhenIdle = true;
                if (self->m_phase == Phase::Idle) {
                    self->close();
                }
            }
        });
    };
}

void HttpConnection::start(ConnectionLimiter::Id id) {
    asio::post(m_socket.get_executor(), [self = shared_from_this(), id] {
        self->m_id = id;
        self->waitForRequest();
    });
}

void HttpConnection::waitForRequest() {
    setPhase(Phase::Idle);
    if (m_closeWhenIdle) {
        close();
        return;
    }
    if (m_buffer.size() > 0) {
        // The client already sent the start of its next request.
        readRequest();
        return;
    }
    arm(m_shared.settings.keepAliveTimeout);
    m_socket.async_wait(asio::ip::tcp::socket::wait_read,
                        [self = shared_from_this()](const boost::system::error_code& error) {
                            if (error || self->m_phase == Phase::Closing) {
                                self->close();
                                return;
                            }
                            self->readRequest();
                        });
}

void HttpConnection::readRequest() {
    setPhase(Phase::Reading);
    m_request = HttpRequest{};
    m_request.clientAddress = m_clientAddress;
    m_request.networkThread = m_networkThread;
    m_request.started = Clock::now();
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(m_shared.settings.maxHeaderBytes));
    // Beast checks this against Content-Length before reading the body and against every chunk's
    // size before reading the chunk, so an oversized body is refused without being received.
    m_parser->body_limit(m_shared.settings.maxBodyBytes);
    // One deadline for the whole request, not renewed by each byte that trickles in.
    arm(m_shared.settings.requestDeadline);
    http::async_read_header(m_socket, m_buffer, *m_parser,
                            [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                self->onHeader(error);
                            });
}

void HttpConnection::onHeader(const boost::system::error_code& error) {
    if (error) {
        onReadFailed(error);
        return;
    }
    const auto& header = m_parser->get();
    m_request.method = std::string(header.method_string());
    m_request.path = pathOf(header.target());
    if (const auto type = header.find(http::field::content_type); type != header.end()) {
        m_request.contentType = std::string(type->value());
    }
    if (const auto origin = header.find(http::field::origin); origin != header.end()) {
        m_request.origin = std::string(origin->value());
    }
    if (header.version() != 10 && header.version() != 11) {
        refuse(400, "bad request");
        return;
    }
    if (isPacked(header)) {
        refuse(415, "compressed request bodies are not accepted");
        return;
    }
    if (expectsContinue(header) && !m_parser->is_done()) {
        asio::async_write(
            m_socket, asio::buffer(kContinue, std::char_traits<char>::length(kContinue)),
            [self = shared_from_this()](const boost::system::error_code& writeError, std::size_t) {
                if (writeError) {
                    self->close();
                    return;
                }
                self->readBody();
            });
        return;
    }
    readBody();
}

void HttpConnection::readBody() {
    if (m_parser->is_done()) {
        onBody({});
        return;
    }
    http::async_read(m_socket, m_buffer, *m_parser,
                     [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                         self->onBody(error);
                     });
}

void HttpConnection::onBody(const boost::system::error_code& error) {
    if (error) {
        onReadFailed(error);
        return;
    }
    disarm();
    dispatch();
}

void HttpConnection::onReadFailed(const boost::system::error_code& error) {
    if (m_timedOut) {
        refuse(408, "the request took too long");
    } else if (error == http::error::body_limit) {
        refuse(413, "request body too large");
    } else if (error == http::error::header_limit) {
        refuse(431, "request headers too large");
    } else if (error == http::error::end_of_stream || error == http::error::partial_message ||
               error == asio::error::operation_aborted || error == asio::error::connection_reset ||
               error == asio::error::eof) {
        // The client hung up (or the server is closing the connection): nobody to answer.
        close();
    } else {
        refuse(400, "bad request");
    }
}

void HttpConnection::dispatch() {
    setPhase(Phase::Handling);
    m_request.body = std::move(m_parser->get().body());
    ++m_requestsServed;
    m_keepAlive = m_parser->keep_alive() && m_requestsServed < m_shared.settings.keepAliveMaxRequests;
    m_parser.reset();
    m_shared.handler(m_request, [self = shared_from_this()](HttpAnswer answer) {
        // An answer made on the connection's own thread (a rank from memory, a reply that came in
        // on the thread's Redis connection) goes out at once; one from another thread is handed
        // over.
        asio::dispatch(self->m_socket.get_executor(),
                       [self, answer = std::move(answer)]() mutable { self->write(std::move(answer)); });
    });
}

void HttpConnection::write(HttpAnswer answer) {
    if (m_phase == Phase::Closing) {
        return;
    }
    setPhase(Phase::Writing);
    const bool keepAlive = m_keepAlive && !m_closeWhenIdle;
    m_answer = std::move(answer);
    const std::string& allowed = m_shared.settings.corsOrigin;
    if (!allowed.empty() && m_request.origin == allowed) {
        // The game's requests are simple ones (a POST without custom headers), so the browser
        // asks nothing first; it only needs to see that the page may read the answer.
        m_answer.headers.emplace_back("Access-Control-Allow-Origin", allowed);
        m_answer.headers.emplace_back("Vary", "Origin");
    }
    m_answerText = answerText(m_answer, keepAlive, m_shared.settings);
    m_keepAlive = keepAlive;
    arm(m_shared.settings.writeTimeout);
    asio::async_write(m_socket, asio::buffer(m_answerText),
                      [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                          self->onWritten(error);
                      });
}

void HttpConnection::onWritten(const boost::system::error_code& error) {
    disarm();
    if (m_shared.observer) {
        m_shared.observer(m_request, m_answer);
    }
    if (error) {
        close();
    } else if (m_answer.status >= 400 && m_parser) {
        // A refusal of the HTTP layer: the rest of the request is still on its way.
        if (m_answer.status == 408) {
            close();
        } else {
            lingerThenClose();
        }
    } else if (m_keepAlive) {
        waitForRequest();
    } else {
        boost::system::error_code ignored;
        m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        close();
    }
}

void HttpConnection::refuse(int status, const std::string& reason) {
    m_keepAlive = false;
    HttpAnswer answer;
    answer.status = status;
    answer.body = "error: " + reason;
    // write() leaves the parser in place, which tells onWritten that the request was not read to
    // its end.
    write(std::move(answer));
}

void HttpConnection::lingerThenClose() {
    setPhase(Phase::Closing);
    boost::system::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    arm(kLingerTime);
    m_discarded = 0;
    drain();
}

void HttpConnection::drain() {
    m_socket.async_read_some(
        asio::buffer(m_discard),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t got) {
            self->m_discarded += got;
            if (error || self->m_discarded > kLingerBytes) {
                self->close();
                return;
            }
            self->drain();
        });
}

void HttpConnection::close() {
    setPhase(Phase::Closing);
    disarm();
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

void HttpConnection::setPhase(Phase phase) {
    const bool wasIdle = m_phase == Phase::Idle;
    m_phase = phase;
    const bool isIdle = phase == Phase::Idle;
    if (wasIdle != isIdle && m_id != ConnectionLimiter::kRefused) {
        m_shared.limiter.setIdle(m_id, isIdle);
    }
}

void HttpConnection::arm(Clock::duration limit) {
    const uint64_t generation = ++m_timerGeneration;
    m_timer.expires_after(limit);
    m_timer.async_wait([self = shared_from_this(), generation](const boost::system::error_code& error) {
        if (error || generation != self->m_timerGeneration) {
            return;
        }
        if (self->m_phase == Phase::Reading) {
            // Stops the read; its handler answers 408.
            self->m_timedOut = true;
            boost::system::error_code ignored;
            self->m_socket.cancel(ignored);
        } else {
            self->close();
        }
    });
}

void HttpConnection::disarm() {
    ++m_timerGeneration;
    m_timer.cancel();
}

} // namespace ranking
