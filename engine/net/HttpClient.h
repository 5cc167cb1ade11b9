#pragma once

#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

/// Performs HTTP requests through the backend's transport (`setTransportFactory`) and hands each
/// answer to its request's callback on the main thread, from a Director frame hook (so answers
/// arrive during `Director::mainLoop`, paused or not; the frame loop never waits for the network).
///
/// Several requests may be in flight at once; each gets exactly one answer, in the order the
/// transfers finish, unless it is cancelled. Certificates are always checked; redirects are not
/// followed. Every function here is for the main thread.
///
/// `Director::reset()` drops every frame hook, this client's too; the next `send` sets it again,
/// so answers to requests sent before a reset wait for that (tests call `cancelAll` instead).
class HttpClient {
public:
    static HttpClient& instance();
    /// Same as `shutdown`.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts the transfer and keeps a reference to `request` until its callback has returned or
    /// it is cancelled. Sending a request that is already in flight is refused with a log line.
    /// A request without an address is answered (on a later frame) as a failure.
    void send(HttpRequest* request);
    /// Drops the request's answer: its callback will not run, and a running transfer is aborted.
    /// The client's reference is released now. Unknown or answered requests are ignored.
    void cancel(HttpRequest* request);
    /// Cancels every request in flight (owners going away, tests tidying up).
    void cancelAll();
    /// Requests sent and neither answered nor cancelled yet.
    size_t getPendingCount() const { return m_pending.size(); }

    static constexpr std::chrono::milliseconds DEFAULT_CONNECT_TIMEOUT{5000};
    static constexpr std::chrono::milliseconds DEFAULT_TOTAL_TIMEOUT{15000};

    /// Time allowed to connect, and for a whole exchange; they apply to requests sent after the
    /// call. Defaults: 5 s and 15 s.
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    std::chrono::milliseconds getConnectTimeout() const { return m_connectTimeout; }
    void setTotalTimeout(std::chrono::milliseconds timeout) { m_totalTimeout = timeout; }
    std::chrono::milliseconds getTotalTimeout() const { return m_totalTimeout; }
    /// Largest answer body accepted, for requests sent after the call: a larger one stops its
    /// transfer as soon as it is seen and the request fails. Default: 1 MiB, so that no server can
    /// make the game hold more than that for one answer.
    void setMaxAnswerBytes(std::size_t bytes) { m_maxAnswerBytes = bytes; }
    std::size_t getMaxAnswerBytes() const { return m_maxAnswerBytes; }

    /// Cancels everything and destroys the transport, which aborts running transfers. The next
    /// `send` makes a new transport. Called at exit as well.
    void shutdown();

    /// How transports are made; the backend sets it before the first request (the desktop's
    /// makes a libcurl worker thread). Sending without one stops the program with a message.
    void setTransportFactory(HttpTransport::Factory factory) { m_transportFactory = std::move(factory); }

private:
    HttpClient();
    void ensureDeliveryHook();
    void deliverAnswers();

    std::map<uint64_t, RefPtr<HttpRequest>> m_pending;
    HttpTransport::Factory m_transportFactory;
    std::unique_ptr<HttpTransport> m_transport;
    uint64_t m_lastId = 0;
    int m_hookId = 0;
    std::chrono::milliseconds m_connectTimeout = DEFAULT_CONNECT_TIMEOUT;
    std::chrono::milliseconds m_totalTimeout = DEFAULT_TOTAL_TIMEOUT;
    std::size_t m_maxAnswerBytes = 1024 * 1024;
};

} // namespace engine
