#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ranking {

/// One request as the HTTP layer hands it on: complete, within the limits, its body unpacked
/// from whatever framing it came in.
struct HttpRequest {
    std::string method;
    /// The target without its query string.
    std::string path;
    std::string body;
    /// The Content-Type header, empty when there is none.
    std::string contentType;
    /// The Origin header a browser sends with a page's request, empty when there is none.
    std::string origin;
    std::string clientAddress;
    /// Which of the server's network threads serves it (HttpServer::networkLoop): work for the
    /// request may run on that thread's event loop, as long as it never blocks it.
    std::size_t networkThread = 0;
    /// When its first byte arrived.
    std::chrono::steady_clock::time_point started;
};

/// An answer to send. The HTTP layer adds the framing headers (Content-Length, Connection,
/// Keep-Alive).
struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    /// Further headers, sent before the framing ones.
    std::vector<std::pair<std::string, std::string>> headers;
};

/// Delivers the answer to a request. Call it exactly once, from any thread.
using AnswerSender = std::function<void(HttpAnswer)>;
/// Carries out a request. It runs on a network thread, so it must not block: slow work goes to
/// other threads, which then call `send`.
using RequestHandler = std::function<void(HttpRequest request, AnswerSender send)>;
/// Told about every exchange once its answer went out, also about requests the HTTP layer
/// refused itself. `request.method` and `request.path` are empty when not even the request line
/// could be read.
using ExchangeObserver = std::function<void(const HttpRequest& request, const HttpAnswer& answer)>;

} // namespace ranking
