#pragma once

#include "engine/scene/Node.h"
#include "game/online/CoreAPIDelegate.h"

#include <string>

namespace engine {
class HttpRequest;
class HttpResponse;
} // namespace engine

/// One HTTP POST exchange whose outcome goes to a CoreAPIDelegate. Give it a tag telling the
/// delegate which request an answer belongs to, then `sendRequest` once. It keeps itself alive
/// until its answer has been delivered (or dropped), even when nothing else holds it.
class CoreAPI : public engine::Node {
public:
    static CoreAPI* create(CoreAPIDelegate* delegate);
    ~CoreAPI() override;

    using engine::Node::init;
    bool init(CoreAPIDelegate* receiver);
    /// POSTs `params` as the body (an empty text sends an empty body) to `url`.
    void sendRequest(std::string url, std::string params);
    /// The HTTP client's answer, on the main thread.
    void getHttpResponse(engine::HttpRequest* sender, engine::HttpResponse& response);

    CoreAPIDelegate* getDelegate() const { return delegate; }
    bool isInFlight() const { return m_request != nullptr; }

    /// Drops the answers of every request in flight for `owner` (its destructor calls this). The
    /// transfers themselves complete, so what was sent reaches the server.
    static void dropAnswersFor(const CoreAPIDelegate* owner);

private:
    CoreAPIDelegate* delegate = nullptr;
    /// The request while it is in flight; the HTTP client owns it.
    engine::HttpRequest* m_request = nullptr;
};
