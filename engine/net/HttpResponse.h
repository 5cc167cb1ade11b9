#pragma once

#include <string>

namespace engine {

class HttpRequest;

/// The outcome of one `HttpRequest`, handed to its callback on the main thread.
///
/// "Succeeded" means the exchange completed: the server answered with a whole HTTP response,
/// whatever its status. A 404 or 500 answer is a completed exchange (succeeded, with that status
/// code and the server's body); check `getStatusCode` where the status matters. A transfer that
/// did not complete (bad address, refused connection, time-out, connection closed before the
/// whole body arrived) has succeeded false, status code 0 unless a status line had arrived,
/// the bytes that did arrive, and an error text.
class HttpResponse {
public:
    HttpResponse(HttpRequest* request, bool succeeded, long statusCode, std::string body,
                 std::string errorText)
        : m_request(request), m_succeeded(succeeded), m_statusCode(statusCode), m_body(std::move(body)),
          m_errorText(std::move(errorText)) {}

    /// The request this answers; valid while the callback runs (the client holds it).
    HttpRequest* getRequest() const { return m_request; }
    bool isSucceeded() const { return m_succeeded; }
    /// The HTTP status code (200, 500 …), or 0 when no status line arrived.
    long getStatusCode() const { return m_statusCode; }
    /// Every byte of the response body as received, zero bytes included.
    const std::string& getBody() const { return m_body; }
    /// Why the exchange failed ("" when it succeeded).
    const std::string& getErrorText() const { return m_errorText; }

private:
    HttpRequest* m_request;
    bool m_succeeded;
    long m_statusCode;
    std::string m_body;
    std::string m_errorText;
};

} // namespace engine
