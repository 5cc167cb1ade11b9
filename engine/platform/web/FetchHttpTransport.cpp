#include "engine/platform/web/FetchHttpTransport.h"

#include <cstring>
#include <emscripten/fetch.h>

// zerb_fetch.js
extern "C" void zerb_fetch_abort(unsigned id);

namespace engine {
namespace {

/// "Name: value" as the two texts the browser takes; nothing for a line without a colon.
std::optional<std::pair<std::string, std::string>> splitHeader(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    size_t value = line.find_first_not_of(' ', colon + 1);
    return std::make_pair(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
}

} // namespace

/// One request in flight, and what the browser reads from while it runs.
struct FetchHttpTransport::Transfer {
    FetchHttpTransport* owner = nullptr;
    HttpJob job;
    std::vector<std::string> headerTexts;
    /// Name, value, name, value, …, null: the browser's header list.
    std::vector<const char*> headerList;
    emscripten_fetch_t* fetch = nullptr;
    /// The browser answered, or the request was dropped: no further outcome.
    bool ended = false;
};

FetchHttpTransport::FetchHttpTransport() = default;

FetchHttpTransport::~FetchHttpTransport() {
    for (auto& [id, transfer] : m_transfers) {
        close(*transfer);
    }
}

void FetchHttpTransport::submit(HttpJob job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = this;
    transfer->job = std::move(job);
    for (const std::string& line : transfer->job.headers) {
        if (auto header = splitHeader(line)) {
            transfer->headerTexts.push_back(header->first);
            transfer->headerTexts.push_back(header->second);
        }
    }
    for (const std::string& text : transfer->headerTexts) {
        transfer->headerList.push_back(text.c_str());
    }
    transfer->headerList.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, transfer->job.method == HttpRequest::Method::Post ? "POST" : "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.requestHeaders = transfer->headerList.data();
    if (transfer->job.method == HttpRequest::Method::Post) {
        attributes.requestData = transfer->job.body.data();
        attributes.requestDataSize = transfer->job.body.size();
    }
    attributes.timeoutMSecs = static_cast<unsigned long>(transfer->job.totalTimeout.count());
    attributes.userData = transfer.get();
    attributes.onsuccess = onFinished;
    attributes.onerror = onFinished;

    Transfer& running = *transfer;
    m_transfers[running.job.id] = std::move(transfer);
    // A request that cannot start is answered from within this call.
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, running.job.url.c_str());
    if (running.fetch == nullptr) {
        running.fetch = fetch;
    }
}

void FetchHttpTransport::onFinished(emscripten_fetch_t* fetch) {
    auto& transfer = *static_cast<Transfer*>(fetch->userData);
    transfer.fetch = fetch;
    if (transfer.ended) {
        return;
    }
    transfer.ended = true;
    HttpOutcome outcome;
    outcome.id = transfer.job.id;
    outcome.statusCode = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0) {
        outcome.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    // Any HTTP status is an answer; 0 means none came.
    outcome.succeeded = fetch->status != 0;
    if (outcome.body.size() > transfer.job.maxAnswerBytes) {
        outcome.succeeded = false;
        outcome.body.clear();
        outcome.errorText = answerTooLargeText(transfer.job.maxAnswerBytes);
    } else if (!outcome.succeeded) {
        outcome.errorText = "no answer from " + transfer.job.url +
                            " (no connection, time-out, or the server does not allow this page's origin)";
    }
    transfer.owner->m_outcomes.push_back(std::move(outcome));
}

void FetchHttpTransport::close(Transfer& transfer) {
    if (transfer.fetch == nullptr) {
        return;
    }
    if (!transfer.ended) {
        // emscripten_fetch_close alone frees the request but lets the browser's request run on
        // and write its answer into freed memory.
        zerb_fetch_abort(transfer.fetch->id);
        transfer.ended = true;
    }
    emscripten_fetch_close(transfer.fetch);
    transfer.fetch = nullptr;
}

void FetchHttpTransport::cancel(uint64_t id) {
    auto it = m_transfers.find(id);
    if (it != m_transfers.end()) {
        close(*it->second);
        m_transfers.erase(it);
    }
}

std::vector<HttpOutcome> FetchHttpTransport::takeOutcomes() {
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if (it->second->ended) {
            close(*it->second);
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
    return std::exchange(m_outcomes, {});
}

} // namespace engine
