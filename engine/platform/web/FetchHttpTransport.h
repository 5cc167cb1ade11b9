#pragma once

#include "engine/net/HttpTransport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct emscripten_fetch_attr_t;
struct emscripten_fetch_t;

namespace engine {

/// The web build's HTTP transport: each job is one request of the browser's (emscripten_fetch),
/// several at once, answered on the main thread between frames.
///
/// An HTTP error status is a completed exchange with its status and body; no answer at all (the
/// network failed, the time ran out, or the browser kept the answer from the page because the
/// server does not allow the page's origin) is a failure with status 0. The browser checks
/// certificates; unlike the desktop it follows redirects itself, and it allows only the total
/// time-out (the connect time-out is not the page's to set).
class FetchHttpTransport : public HttpTransport {
public:
    FetchHttpTransport();
    /// Aborts every running request; outcomes not yet taken are dropped.
    ~FetchHttpTransport() override;
    FetchHttpTransport(const FetchHttpTransport&) = delete;
    FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

    void submit(HttpJob job) override;
    void cancel(uint64_t id) override;
    std::vector<HttpOutcome> takeOutcomes() override;

private:
    struct Transfer;

    static void onFinished(emscripten_fetch_t* fetch);
    /// Aborts the browser's request (unless it has ended) and frees it.
    static void close(Transfer& transfer);

    std::map<uint64_t, std::unique_ptr<Transfer>> m_transfers;
    std::vector<HttpOutcome> m_outcomes;
};

} // namespace engine
