/*
 * Runs HTTP transfers on a worker thread that repeats one cycle: take the queued jobs and
 * cancellations, start and cancel transfers, let libcurl move data, post the finished outcomes,
 * sleep. Callers append to a list under the mutex and then wake the worker, so they don't wait for
 * the network. The map of running transfers is local to run(), so it needs no lock.
 */
#include "engine/platform/desktop/CurlHttpTransport.h"

#include "engine/base/Assert.h"
#include "engine/platform/desktop/CurlTransfer.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <utility>

namespace engine {
namespace {

constexpr int IDLE_WAIT_MS = 1000;

// Has to come before the first curl_multi_init; the once flag lets several transports be
// constructed without repeating the global set-up.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlHttpTransport::CurlHttpTransport() {
    initialiseCurlOnce();
    m_multi = curl_multi_init();
    ZERB_ASSERT(m_multi != nullptr, "CurlHttpTransport: libcurl cannot make a multi handle (out of memory?)");
    m_thread = std::thread(&CurlHttpTransport::run, this);
}

// The order matters: the flag is set before the wake so the worker sees it on its next pass, and
// the multi handle is freed after the join because run() uses it until it returns.
CurlHttpTransport::~CurlHttpTransport() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

void CurlHttpTransport::submit(HttpJob job) {
    {
        std::lock_guard lock(m_mutex);
        m_submitted.push_back(std::move(job));
    }
    wake();
}

void CurlHttpTransport::cancel(uint64_t id) {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled.push_back(id);
    }
    wake();
}

// Leaves an empty list behind, so each outcome is handed out once.
std::vector<HttpOutcome> CurlHttpTransport::takeOutcomes() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

// curl_multi_wakeup may be called from another thread while the worker polls. A wake that arrives
// before the poll isn't lost: the next poll returns at once.
void CurlHttpTransport::wake() {
    curl_multi_wakeup(m_multi);
}

void CurlHttpTransport::run() {
    CURLM* multi = m_multi;
    std::map<CURL*, std::unique_ptr<CurlTransfer>> running;
    auto post = [this](HttpOutcome outcome) {
        std::lock_guard lock(m_mutex);
        m_outcomes.push_back(std::move(outcome));
    };
    // Takes the handle off the multi handle before erasing destroys the transfer and cleans the
    // handle up. Returns the next iterator so that a loop can go on.
    auto remove = [&](std::map<CURL*, std::unique_ptr<CurlTransfer>>::iterator transfer) {
        curl_multi_remove_handle(multi, transfer->first);
        return running.erase(transfer);
    };

    while (true) {
        std::vector<HttpJob> submitted;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard lock(m_mutex);
            // Checked before the lists are taken, so jobs still queued at shutdown are dropped
            // without an outcome.
            if (m_stopping) {
                break;
            }
            submitted.swap(m_submitted);
            cancelled.swap(m_cancelled);
        }
        for (HttpJob& job : submitted) {
            auto transfer = std::make_unique<CurlTransfer>(std::move(job));
            CURL* handle = transfer->getHandle();
            // A job that can't start still gets an outcome, so its submitter isn't left waiting.
            if (handle == nullptr || curl_multi_add_handle(multi, handle) != CURLM_OK) {
                post(transfer->fail("cannot start the transfer"));
                continue;
            }
            running.emplace(handle, std::move(transfer));
        }
        // Runs after the new jobs are added, so a job submitted and cancelled within one pass is
        // found here. A cancelled transfer posts nothing, but an outcome posted earlier stays in
        // the list.
        for (uint64_t id : cancelled) {
            for (auto transfer = running.begin(); transfer != running.end();) {
                transfer = transfer->second->getId() == id ? remove(transfer) : std::next(transfer);
            }
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        // One perform call can finish several transfers, so the queue is read until it is empty.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURLcode result = message->data.result;
            auto transfer = running.find(message->easy_handle);
            if (transfer != running.end()) {
                post(transfer->second->finish(result));
                remove(transfer);
            }
        }
        // Sleeps until network activity, libcurl's next time-out, or a wake() from the main thread.
        curl_multi_poll(multi, nullptr, 0, IDLE_WAIT_MS, nullptr);
    }

    // Shutting down: transfers still running are aborted by taking them off the multi handle.
    while (!running.empty()) {
        remove(running.begin());
    }
}

} // namespace engine
