#include "server/RankingHttpServer.h"

#include "server/FormFields.h"
#include "server/UserId.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <cstdio>
#include <optional>

namespace ranking {
namespace {

using Clock = std::chrono::steady_clock;
/// Waits for the store: runs on a store thread.
using Handler = Answer (RankingService::*)(std::string_view);
/// Waits for nothing: runs on the network thread, through its store lane.
using LaneHandler = void (RankingService::*)(std::string_view, StoreLane&, std::function<void(Answer)>);

/// One of the game's paths and what carries its requests out: exactly one of the two handlers.
struct Route {
    const char* path;
    Handler handler;
    LaneHandler laneHandler;
};

constexpr Route kRoutes[] = {
    {"/Zerb/registration.php", &RankingService::registration, nullptr},
    {"/Zerb/ranking_json.php", nullptr, &RankingService::rankingThen},
    {"/Zerb/checkReward.php", &RankingService::checkReward, nullptr},
    {"/Zerb/sendscore.php", nullptr, &RankingService::sendScoreThen},
};
constexpr const char* kHealthPath = "/healthz";

constexpr std::size_t kLoggedTextMaxLength = 200;

const Route* routeFor(std::string_view path) {
    for (const Route& route : kRoutes) {
        if (path == route.path) {
            return &route;
        }
    }
    return nullptr;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// The path with its %XX escapes decoded, as clients may escape any character of it; a "%" that is
/// not followed by two hex digits stays as it is.
std::string decodedPath(std::string_view path) {
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 &&
            hexValue(path[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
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
std::string maskedUserOf(const HttpRequest& request) {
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

HttpAnswer refusal(int status, std::string_view reason) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = "error: " + std::string(reason);
    return answer;
}

HttpAnswer notAllowed(const char* allowed) {
    HttpAnswer answer = refusal(405, std::string("only ") + allowed + " is served here");
    answer.headers.emplace_back("Allow", allowed);
    return answer;
}

HttpAnswer toHttp(Answer answer) {
    HttpAnswer http;
    http.status = answer.status;
    http.body = std::move(answer.body);
    http.contentType = std::move(answer.contentType);
    return http;
}

} // namespace

RankingHttpServer::RankingHttpServer(RankingService& service, RequestLog& log, const HttpSettings& settings)
    : m_service(service), m_log(log),
      m_http(
          settings,
          [this](HttpRequest request, AnswerSender send) { handle(std::move(request), std::move(send)); },
          [this](const HttpRequest& request, const HttpAnswer& answer) { logExchange(request, answer); }),
      m_storeWorkers(std::max<std::size_t>(settings.storeThreads, 1)) {
    for (std::size_t thread = 0; thread < m_http.networkThreads(); ++thread) {
        m_lanes.push_back(m_service.openLane(m_http.networkLoop(thread)));
    }
}

RankingHttpServer::~RankingHttpServer() {
    m_storeWorkers.join();
}

int RankingHttpServer::bind(const std::string& host, int port) {
    return m_http.bind(host, port);
}

void RankingHttpServer::run() {
    m_http.run();
}

void RankingHttpServer::stop() {
    m_http.stop();
}

void RankingHttpServer::handle(HttpRequest request, AnswerSender send) {
    request.path = decodedPath(request.path);
    if (request.path == kHealthPath) {
        if (request.method != "GET") {
            send(notAllowed("GET"));
            return;
        }
        boost::asio::post(m_storeWorkers, [this, send = std::move(send)] {
            const bool reachable = m_service.storeIsReachable();
            HttpAnswer healthy;
            healthy.body = "ok";
            send(reachable ? healthy : refusal(503, "storage unavailable"));
        });
        return;
    }
    const Route* route = routeFor(request.path);
    if (route == nullptr) {
        send(refusal(404, "unknown path"));
        return;
    }
    if (request.method != "POST") {
        send(notAllowed("POST"));
        return;
    }
    // The game sends a form; a multipart body would be read as one, which it is not.
    if (request.contentType.starts_with("multipart/")) {
        send(refusal(400, "the body must be a form"));
        return;
    }
    // Scores and rankings wait for no one: the store answers them when their group commit (SQLite)
    // or their pipelined round trip (Redis) is done, and the answer goes out from there.
    if (route->laneHandler != nullptr) {
        (m_service.*
         route->laneHandler)(request.body, *m_lanes[request.networkThread],
                             [send = std::move(send)](Answer answer) { send(toHttp(std::move(answer))); });
        return;
    }
    const auto carryOut = [this, handler = route->handler, body = std::move(request.body),
                           send = std::move(send)] {
        try {
            // Only the body counts; a query string is ignored, so that ids never travel in URLs.
            send(toHttp((m_service.*handler)(body)));
        } catch (const std::exception& failure) {
            m_log.write("request failed: " + loggable(failure.what()));
            send(refusal(500, "internal error"));
        }
    };
    // Registrations and reward checks are rare; they wait for the store on a thread of their own.
    boost::asio::post(m_storeWorkers, carryOut);
}

void RankingHttpServer::logExchange(const HttpRequest& request, const HttpAnswer& answer) {
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - request.started);
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.2fms", elapsed.count());
    m_log.write(loggable(request.method) + " " + loggable(decodedPath(request.path)) + " " +
                std::to_string(answer.status) + " " + duration + maskedUserOf(request));
}

} // namespace ranking
