#pragma once

#include <string>

namespace engine {

/// Implemented by nodes that show a text (labels, text widgets), so that tools such as the
/// NodeTreeJson can read it without knowing the node's class.
class TextSource {
public:
    virtual ~TextSource() = default;
    /// The text as the node shows it (UTF-8).
    virtual std::string getString() const = 0;
};

} // namespace engine
