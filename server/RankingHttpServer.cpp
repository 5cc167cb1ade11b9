#include "server/RankingHttpServer.h"

#include "server/FormFields.h"
#include "server/UserId.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

namespace ranking {
namespace {

using Clock = std::chrono::steady_clock;
using Handler = Answer (RankingService::*)(std::string_view);

struct Route {
    const char* path;
    Handler handler;
};

constexpr Route kRoutes[] = {
    {"/Zerb/registration.php", &RankingService::registration},
    {"/Zerb/ranking_json.php", &RankingService::ranking},
    {"/Zerb/checkReward.php", &RankingService::checkReward},
    {"/Zerb/sendscore.php", &RankingService::sendScore},
};

constexpr std::size_t kLoggedTextMaxLength = 200;

// httplib serves a request from its first byte to its log line on one worker thread and offers no
// slot of our own on the request, so the start time waits here between the two hooks.
thread_local std::optional<Clock::time_point> t_requestStart;

/// httplib matches paths as regular expressions; ours are literal.
std::string exactPattern(std::string_view path) {
    std::string pattern;
    for (const char c : path) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

/// What a client sent, made safe for a log line: printable ASCII stays, every other byte shows as
/// %XX, the text is cut to a bounded length, and an empty text shows as "-".
std::string loggable(std::string_view text) {
    if (text.empty()) {
        return "-";
    }
    std::string safe;
    for (const char c : text.substr(0, kLoggedTextMaxLength)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '%') {
            safe += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            safe += escaped;
        }
    }
    if (text.size() > kLoggedTextMaxLength) {
        safe += "...";
    }
    return safe;
}

/// The masked user id a request carries, or an empty text.
std::string maskedUserOf(const httplib::Request& request) {
    const std::optional<FormFields> fields = FormFields::parse(request.body);
    if (!fields) {
        return {};
    }
    for (const char* name : {"uid", "userid"}) {
        if (const std::string* userId = fields->find(name)) {
            return " user=" + maskUserId(*userId);
        }
    }
    return {};
}

std::string reasonFor(int status) {
    switch (status) {
    case 400:
        return "bad request";
    case 404:
        return "unknown path";
    case 405:
        return "only POST is served here";
    case 413:
        return "request body too large";
    default:
        return "request failed";
    }
}

} // namespace

RankingHttpServer::RankingHttpServer(RankingService& service, RequestLog& log, const HttpSettings& settings)
    : m_service(service), m_log(log), m_server(std::make_unique<httplib::Server>()) {
    const std::size_t threads = settings.threads;
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    m_server->set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, which would let a second server start on a port
    // that is in use and quietly take half of its connections. SO_REUSEADDR alone still allows a
    // restart while old connections linger in TIME_WAIT. The socket is noted for bind().
    m_server->set_socket_options([this](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_listeningSocket = socket;
    });
    m_server->set_keep_alive_max_count(settings.keepAliveMaxRequests);
    m_server->set_keep_alive_timeout(settings.keepAliveTimeout.count());
    m_server->set_read_timeout(settings.readTimeout.count(), 0);
    m_server->set_write_timeout(settings.writeTimeout.count(), 0);
    m_server->set_payload_max_length(settings.maxBodyBytes);
    installRoutes();
    installLogging();
}

RankingHttpServer::~RankingHttpServer() = default;

void RankingHttpServer::installRoutes() {
    for (const Route& route : kRoutes) {
        const std::string pattern = exactPattern(route.path);
        const Handler handler = route.handler;
        m_server->Post(pattern,
                       [this, handler](const httplib::Request& request, httplib::Response& response) {
                           // Only the body counts; a query string is ignored, so that ids never travel in
                           // URLs.
                           const Answer answer = (m_service.*handler)(request.body);
                           response.status = answer.status;
                           response.set_content(answer.body, answer.contentType);
                       });
        const auto notAllowed = [](const httplib::Request&, httplib::Response& response) {
            response.status = 405;
            response.set_header("Allow", "POST");
        };
        // GET also answers HEAD.
        m_server->Get(pattern, notAllowed);
        m_server->Put(pattern, notAllowed);
        m_server->Patch(pattern, notAllowed);
        m_server->Delete(pattern, notAllowed);
        m_server->Options(pattern, notAllowed);
    }
    // Gives the answers httplib makes itself (unknown path, body too large, unreadable request)
    // the same "error: …" form as ours.
    m_server->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            response.set_content("error: " + reasonFor(response.status), "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_server->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& exception) {
                what = exception.what();
            } catch (...) {
            }
            m_log.write("request failed: " + loggable(what));
            response.status = 500;
            response.set_content("error: internal error", "text/plain; charset=utf-8");
        });
}

void RankingHttpServer::installLogging() {
    m_server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // Requests that httplib refuses before routing (an unreadable request line) have no start.
        std::string duration = "-";
        if (t_requestStart) {
            const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - *t_requestStart);
            char text[32];
            std::snprintf(text, sizeof text, "%.2fms", elapsed.count());
            duration = text;
            t_requestStart.reset();
        }
        m_log.write(loggable(request.method) + " " + loggable(request.path) + " " +
                    std::to_string(response.status) + " " + duration + maskedUserOf(request));
    });
}

int RankingHttpServer::bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    // The library listens with a backlog of 5, fixed when it was compiled: a burst of more new
    // connections than that overflows the queue, and each dropped one waits a second for its SYN
    // to be sent again. Listening again on the bound socket only enlarges the queue.
    if (m_listeningSocket >= 0 && listen(m_listeningSocket, SOMAXCONN) != 0) {
        throw std::runtime_error("cannot enlarge the connection queue on " + host + ":" +
                                 std::to_string(port));
    }
    return bound;
}

void RankingHttpServer::run() {
    m_runStarted = true;
    if (!m_stopRequested) {
        m_server->listen_after_bind();
    }
    m_runFinished = true;
}

void RankingHttpServer::stop() {
    m_stopRequested = true;
    if (!m_runStarted) {
        return;
    }
    // run() may be between its check and httplib's loop, where httplib's stop() would be lost.
    while (!m_server->is_running() && !m_runFinished) {
        std::this_thread::yield();
    }
    m_server->stop();
}

} // namespace ranking
