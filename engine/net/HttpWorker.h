#pragma once

#include "engine/net/HttpTransfer.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// The thread that runs HTTP transfers, several at once, on one libcurl multi handle. The main
/// thread hands it jobs and cancellations and collects outcomes; the three lists are the only
/// state the two threads share, each touched under the mutex for a moment only.
class HttpWorker {
public:
    /// Starts the thread.
    HttpWorker();
    /// Aborts every running transfer and joins the thread; outcomes not yet taken are dropped.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpJob job);
    /// Aborts the job if it runs; its outcome, if already made, is still handed out (the main
    /// thread drops it).
    void cancel(uint64_t id);
    /// Every outcome made since the last call, oldest first. Never waits for the network.
    std::vector<HttpOutcome> takeOutcomes();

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
