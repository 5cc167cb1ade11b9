#include "engine/net/HttpClient.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpResponse.h"

namespace engine {
namespace {
constexpr const char* TAG = "http";
}

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Made first, these outlive the client at exit, when its destructor releases requests whose
    // callbacks may hold engine objects.
    Director::instance();
    AutoreleasePool::instance();
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        log::error(TAG, "send: the request is null");
        return;
    }
    for (const auto& [id, pending] : m_pending) {
        if (pending == request) {
            log::error(TAG, "send: %s is already in flight; make a new request for each exchange",
                       request->getUrl().c_str());
            return;
        }
    }
    uint64_t id = ++m_lastId;
    m_pending.emplace(id, RefPtr<HttpRequest>(request));
    if (!m_transport) {
        ZERB_ASSERT(m_transportFactory != nullptr,
                    "HttpClient: no HTTP transport; install the backend's services first "
                    "(engine::installDesktopServices)");
        m_transport = m_transportFactory();
    }
    m_transport->submit({.id = id,
                         .method = request->getMethod(),
                         .url = request->getUrl(),
                         .body = request->getBody(),
                         .headers = request->getHeaders(),
                         .connectTimeout = m_connectTimeout,
                         .totalTimeout = m_totalTimeout,
                         .maxAnswerBytes = m_maxAnswerBytes});
    ensureDeliveryHook();
}

void HttpClient::cancel(HttpRequest* request) {
    for (auto pending = m_pending.begin(); pending != m_pending.end(); ++pending) {
        if (pending->second == request) {
            uint64_t id = pending->first;
            m_pending.erase(pending);
            m_transport->cancel(id);
            return;
        }
    }
}

void HttpClient::cancelAll() {
    std::map<uint64_t, RefPtr<HttpRequest>> cancelled;
    cancelled.swap(m_pending);
    for (const auto& [id, request] : cancelled) {
        m_transport->cancel(id);
    }
}

void HttpClient::shutdown() {
    m_transport.reset();
    // Swapped out first: releasing a request may run destructors that call back into the client.
    std::map<uint64_t, RefPtr<HttpRequest>> dropped;
    dropped.swap(m_pending);
    dropped.clear();
    if (m_hookId != 0) {
        Director::instance().removeFrameHook(m_hookId);
        m_hookId = 0;
    }
}

void HttpClient::ensureDeliveryHook() {
    // Registered again at every send: Director::reset() drops every hook without telling us,
    // and removing a hook that is gone already does nothing.
    Director& director = Director::instance();
    if (m_hookId != 0) {
        director.removeFrameHook(m_hookId);
    }
    m_hookId = director.addFrameHook([this] { deliverAnswers(); });
}

void HttpClient::deliverAnswers() {
    if (!m_transport) {
        return;
    }
    for (HttpOutcome& outcome : m_transport->takeOutcomes()) {
        auto pending = m_pending.find(outcome.id);
        if (pending == m_pending.end()) {
            continue; // cancelled while it ran
        }
        RefPtr<HttpRequest> request = std::move(pending->second);
        m_pending.erase(pending);
        if (!outcome.succeeded) {
            log::info(TAG, "%s failed: %s", request->getUrl().c_str(), outcome.errorText.c_str());
        }
        // A copy, so that the callback may replace the request's callback while it runs.
        HttpRequest::Callback callback = request->getCallback();
        if (callback) {
            HttpResponse response(request.get(), outcome.succeeded, outcome.statusCode,
                                  std::move(outcome.body), std::move(outcome.errorText));
            callback(response);
        }
    }
    if (m_pending.empty() && m_hookId != 0) {
        Director::instance().removeFrameHook(m_hookId);
        m_hookId = 0;
    }
}

} // namespace engine
