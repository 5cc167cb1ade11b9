#pragma once

#include "engine/net/HttpTransport.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// The desktop's HTTP transport: one worker thread runs the transfers, several at once, on one
/// libcurl multi handle. The main thread hands it jobs and cancellations and collects outcomes;
/// the three lists are the only state the two threads share, each touched under the mutex for a
/// moment only.
class CurlHttpTransport : public HttpTransport {
public:
    /// Starts the thread.
    CurlHttpTransport();
    /// Aborts every running transfer and joins the thread; outcomes not yet taken are dropped.
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void submit(HttpJob job) override;
    void cancel(uint64_t id) override;
    std::vector<HttpOutcome> takeOutcomes() override;

private:
    void run();
    /// Wakes the thread from its wait for network activity.
    void wake();

    void* m_multi = nullptr;
    std::mutex m_mutex;
    std::vector<HttpJob> m_submitted;
    std::vector<uint64_t> m_cancelled;
    std::vector<HttpOutcome> m_outcomes;
    bool m_stopping = false;
    // Last, so that the thread starts only once everything above is ready.
    std::thread m_thread;
};

} // namespace engine
