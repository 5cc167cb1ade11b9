#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rapidxml {
template <class Ch>
class xml_node;
template <class Ch>
class xml_document;
} // namespace rapidxml

namespace engine {

/// An element of an XmlDocument, or none (false when tested). Only elements are visited: texts,
/// comments and declarations are skipped. Lives as long as its document.
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(const rapidxml::xml_node<char>* node) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    std::string_view name() const;

    /// The first child element (named `name`, when given); none when there is no such child.
    XmlElement firstChild(std::string_view name = {}) const;
    /// The next element after this one under the same parent (named `name`, when given).
    XmlElement nextSibling(std::string_view name = {}) const;
    /// The element's text: its first text or CDATA content, entities replaced; "" without one.
    std::string_view text() const;

    /// The attribute's value; nothing when the element has no such attribute.
    std::optional<std::string_view> attribute(std::string_view name) const;
    /// The attribute read as text, or `fallback` when absent.
    std::string attributeText(std::string_view name, std::string_view fallback = "") const;
    /// The attribute's leading number, as strtod and strtol read it ("12px" is 12, "abc" is 0), or
    /// `fallback` when absent.
    float attributeFloat(std::string_view name, float fallback = 0) const;
    int attributeInt(std::string_view name, int fallback = 0) const;
    uint32_t attributeUnsigned(std::string_view name, uint32_t fallback = 0) const;

private:
    const rapidxml::xml_node<char>* m_node = nullptr;
};

/// A parsed XML document (rapidxml, header-only from Debian, so every build of the engine parses
/// alike). Malformed documents, and documents whose elements nest deeper than MAX_NESTING, are
/// refused with a message; parsing never throws out of here and never exhausts the stack.
class XmlDocument {
public:
    static constexpr int MAX_NESTING = 512;

    /// Nothing, with the reason in `error`, when `text` is not a usable XML document. A text of
    /// only spaces that is all an element holds is kept ("<string> </string>" holds " ").
    static std::unique_ptr<XmlDocument> parse(std::string_view text, std::string& error);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// The top-level element named `name`; none when the document's root is another.
    XmlElement root(std::string_view name) const;

private:
    XmlDocument();

    /// The parsed nodes point into this copy of the text, made ready for rapidxml.
    std::string m_text;
    std::unique_ptr<rapidxml::xml_document<char>> m_document;
};

} // namespace engine
