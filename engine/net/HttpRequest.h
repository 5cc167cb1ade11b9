#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpResponse;

/// One HTTP exchange to hand to `HttpClient::send`: method, address, body bytes, extra header
/// lines and the function that receives the answer.
///
/// A request is a reference-counted object made on the main thread. The client keeps its own
/// reference from `send` until the callback has returned (or until `cancel`), and the request
/// keeps its callback, so whatever the callback captures (a `RefPtr` to its owner, say) lives at
/// least that long. The worker thread never touches the request: it works on a copy of its
/// fields taken at `send`, so changing a request after sending it has no effect on that send.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };
    /// Runs on the main thread with the answer; the response lives only during the call.
    using Callback = std::function<void(HttpResponse&)>;

    /// A GET request with no address, body, tag, headers or callback; autoreleased.
    static HttpRequest* create();

    void setMethod(Method method) { m_method = method; }
    Method getMethod() const { return m_method; }
    void setUrl(std::string url) { m_url = std::move(url); }
    const std::string& getUrl() const { return m_url; }
    /// The bytes sent as the body of a POST (any bytes, zeros included; empty sends an empty
    /// body). GET sends no body.
    void setBody(std::string bytes) { m_body = std::move(bytes); }
    const std::string& getBody() const { return m_body; }
    /// Free text for the caller and the log; never sent.
    void setTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& getTag() const { return m_tag; }
    /// Extra header lines such as "Content-Type: application/json", sent as given.
    void setHeaders(std::vector<std::string> lines) { m_headers = std::move(lines); }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    /// The function that receives the answer; without one the answer is dropped.
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& getCallback() const { return m_callback; }

protected:
    HttpRequest() = default;

private:
    Method m_method = Method::Get;
    std::string m_url;
    std::string m_body;
    std::string m_tag;
    std::vector<std::string> m_headers;
    Callback m_callback;
};

} // namespace engine
