#include "game/online/CoreAPI.h"

#include "engine/base/RefPtr.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <vector>

namespace {

/// CoreAPI objects whose answer has not arrived yet.
std::vector<CoreAPI*>& requestsInFlight() {
    // Never destroyed: requests the HTTP client still holds at exit are released after the
    // other statics are gone, and their destructors still look here.
    static auto* requests = new std::vector<CoreAPI*>();
    return *requests;
}

void forget(CoreAPI* api) {
    std::erase(requestsInFlight(), api);
}

} // namespace

CoreAPIDelegate::~CoreAPIDelegate() {
    CoreAPI::dropAnswersFor(this);
}

CoreAPI* CoreAPI::create(CoreAPIDelegate* delegate) {
    auto* api = new CoreAPI();
    return engine::autoreleaseOrDelete(api, api->init(delegate));
}

CoreAPI::~CoreAPI() {
    forget(this);
}

bool CoreAPI::init(CoreAPIDelegate* receiver) {
    if (!Node::init()) {
        return false;
    }
    delegate = receiver;
    return true;
}

void CoreAPI::sendRequest(std::string url, std::string params) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Post);
    request->setUrl(std::move(url));
    // The callback holds this object, so it lives until the client lets go of the request.
    request->setCallback([self = engine::RefPtr<CoreAPI>(this)](engine::HttpResponse& response) {
        self->getHttpResponse(response.getRequest(), response);
    });
    request->setBody(std::move(params));
    request->setTag("POST Request");
    m_request = request;
    requestsInFlight().push_back(this);
    // The request was autoreleased: from here on the client holds the only reference.
    engine::HttpClient::instance().send(request);
}

void CoreAPI::getHttpResponse(engine::HttpRequest*, engine::HttpResponse& response) {
    m_request = nullptr;
    forget(this);
    if (delegate == nullptr) {
        return;
    }
    if (!response.isSucceeded()) {
        delegate->requestFailed(this, response.getErrorText());
    } else {
        delegate->getResponse(this, response.getBody());
    }
}

void CoreAPI::dropAnswersFor(const CoreAPIDelegate* owner) {
    // The transfers go on: a score upload must reach the server although the battle that sent it
    // has gone. Each object lives on through its request's callback and lets the answer fall.
    for (CoreAPI* api : requestsInFlight()) {
        if (api->delegate == owner) {
            api->delegate = nullptr;
        }
    }
}
