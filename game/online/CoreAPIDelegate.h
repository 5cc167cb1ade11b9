#pragma once

#include <string>

namespace engine {
class Node;
}

/// Receives the outcome of a CoreAPI exchange on the main thread. A delegate that goes away
/// drops the answers of its requests still in flight, so no answer reaches a deleted object.
class CoreAPIDelegate {
public:
    /// The exchange completed; `sender` is the CoreAPI object, `body` every byte of the answer.
    virtual void getResponse(engine::Node* sender, std::string body) = 0;
    /// The exchange failed; `error` is the HTTP client's error text.
    virtual void requestFailed(engine::Node* sender, std::string error) = 0;

protected:
    CoreAPIDelegate() = default;
    CoreAPIDelegate(const CoreAPIDelegate&) = default;
    CoreAPIDelegate& operator=(const CoreAPIDelegate&) = default;
    /// Drops the answers of the requests still in flight for this delegate; they complete unheard.
    virtual ~CoreAPIDelegate();
};
