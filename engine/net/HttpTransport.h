#pragma once

#include "engine/net/HttpRequest.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a transport needs to perform one request: a plain copy of the request's fields, so the
/// transport's thread never touches the reference-counted request itself.
struct HttpJob {
    uint64_t id = 0;
    HttpRequest::Method method = HttpRequest::Method::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    /// A larger answer body stops the transfer: it fails with `answerTooLargeText`.
    std::size_t maxAnswerBytes = 0;
};

/// The error text of a transfer stopped because its answer passed `maxAnswerBytes`.
inline std::string answerTooLargeText(std::size_t maxAnswerBytes) {
    return "the answer is larger than " + std::to_string(maxAnswerBytes) + " bytes; the transfer was stopped";
}

/// How one job ended, handed from the transport back to the main thread.
struct HttpOutcome {
    uint64_t id = 0;
    bool succeeded = false;
    long statusCode = 0;
    std::string body;
    std::string errorText;
};

/// Moves HTTP requests over the network for `HttpClient`; a backend provides it (libcurl on a
/// worker thread on the desktop). Every call comes from the main thread and returns at once:
/// the transfers run elsewhere and their outcomes wait until collected.
///
/// Each submitted job ends in exactly one outcome, unless it is cancelled. Certificates are
/// checked; redirects are not followed. Destroying the transport aborts what still runs.
class HttpTransport {
public:
    /// Makes a transport; `HttpClient` calls it at its first request and again after a shutdown.
    using Factory = std::function<std::unique_ptr<HttpTransport>()>;

    virtual ~HttpTransport() = default;

    virtual void submit(HttpJob job) = 0;
    /// Aborts the job if it runs; its outcome, if already made, may still be handed out (the
    /// client drops it).
    virtual void cancel(uint64_t id) = 0;
    /// Every outcome made since the last call, oldest first. Never waits for the network.
    virtual std::vector<HttpOutcome> takeOutcomes() = 0;
};

} // namespace engine
