/*
 * Wraps rapidxml so that callers see only elements and string views. XmlDocument::parse first runs
 * the text through prepare, which checks nesting and protects blank texts, and then lets rapidxml
 * parse that copy in place. The XmlElement handles are bare node pointers, and the views they
 * return point into memory of the document, so both are usable only while the XmlDocument exists.
 * A handle without a node answers with empty results, which lets calls be chained without a test
 * after each step.
 */
#include "engine/data/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

using Node = rapidxml::xml_node<char>;

std::string_view nameOf(const Node* node) {
    return {node->name(), node->name_size()};
}

// The search includes `node` itself, so callers pass the first candidate: a first child or a next
// sibling. An empty name matches any element.
const Node* nextElement(const Node* node, std::string_view name) {
    for (; node != nullptr; node = node->next_sibling()) {
        if (node->type() == rapidxml::node_element && (name.empty() || nameOf(node) == name)) {
            return node;
        }
    }
    return nullptr;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

/// The end of the start tag that begins at `start`: its '>', outside quoted attribute values;
/// npos when it never ends.
size_t startTagEnd(std::string_view text, size_t start) {
    // Holds the quote character that is open, or 0 outside quotes. In <a t="x>y"> the first '>' is
    // skipped because the double quote is still open.
    char quote = 0;
    for (size_t i = start + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            // Only the same character closes the value, so the apostrophe in "it's" changes
            // nothing.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

/// Copies `text` for rapidxml, keeping what it would otherwise drop: a text of only spaces that
/// is all an element holds ("<string> </string>") goes in as CDATA. False when elements nest
/// deeper than `limit`: rapidxml descends into nested elements by recursion, so a broken or
/// hostile file could otherwise run the stack out. Malformed parts are copied for the parser
/// to report.
bool prepare(std::string_view text, int limit, std::string& out) {
    out.clear();
    out.reserve(text.size() + 16);
    int depth = 0;
    // True only right after a start tag that opens an element, which is the one place where blank
    // text can be the element's whole content.
    bool inStartTag = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            // Without a further '<', find gives npos and min turns it into the end of the text.
            size_t next = std::min(text.find('<', i), text.size());
            std::string_view content = text.substr(i, next - i);
            // Both sides are checked: a start tag just before and an end tag just after. "<string>
            // </string>" becomes "<string><![CDATA[ ]]></string>", while the indentation in "<a>
            // <b/></a>" is copied as it is.
            if (inStartTag && isBlank(content) && text.substr(next).starts_with("</")) {
                out.append("<![CDATA[").append(content).append("]]>");
            } else {
                out.append(content);
            }
            inStartTag = false;
            i = next;
            continue;
        }
        std::string_view rest = text.substr(i);
        size_t end = std::string_view::npos;
        // Comments and CDATA are skipped up to their own terminators, since a '<' or '>' inside
        // them is not markup and would upset the depth count. Adding 2 moves `end` to the closing
        // '>'.
        if (rest.starts_with("<!--")) {
            end = text.find("-->", i + 4);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<![CDATA[")) {
            end = text.find("]]>", i + 9);
            end = end == std::string_view::npos ? end : end + 2;
        } else if (rest.starts_with("<?") || rest.starts_with("<!") || rest.starts_with("</")) {
            depth -= rest.starts_with("</") ? 1 : 0;
            end = text.find('>', i + 2);
        } else {
            end = startTagEnd(text, i);
            // A self-closing tag opens no level and is not counted. The increment comes last in
            // the condition, so it happens only for a complete start tag that opens an element;
            // the one that takes the depth past `limit` ends the scan.
            if (end != std::string_view::npos && text[end - 1] != '/' && ++depth > limit) {
                return false;
            }
        }
        // Markup that never ends takes in the whole rest of the text, so the loop finishes after
        // copying it.
        end = end == std::string_view::npos ? text.size() - 1 : end;
        inStartTag = rest.size() > 1 && rest[1] != '/' && rest[1] != '!' && rest[1] != '?' && end > i &&
                     text[end - 1] != '/';
        out.append(text.substr(i, end + 1 - i));
        i = end + 1;
    }
    return true;
}

} // namespace

std::string_view XmlElement::name() const {
    return m_node ? nameOf(m_node) : std::string_view();
}

XmlElement XmlElement::firstChild(std::string_view name) const {
    return XmlElement(m_node ? nextElement(m_node->first_node(), name) : nullptr);
}

// The search starts at the following node, so the element itself is not returned again, even when
// its name matches.
XmlElement XmlElement::nextSibling(std::string_view name) const {
    return XmlElement(m_node ? nextElement(m_node->next_sibling(), name) : nullptr);
}

std::string_view XmlElement::text() const {
    if (m_node == nullptr) {
        return {};
    }
    // Only direct children are looked at and the first text wins: for "a<b/>c" the result is "a".
    for (const Node* child = m_node->first_node(); child != nullptr; child = child->next_sibling()) {
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
            return {child->value(), child->value_size()};
        }
    }
    return {};
}

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    if (m_node == nullptr) {
        return std::nullopt;
    }
    for (const auto* attribute = m_node->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute()) {
        // Names are compared with regard to case. An attribute that is present but empty gives an
        // empty view and not nullopt, so attributeText returns "" for it instead of the fallback.
        if (std::string_view(attribute->name(), attribute->name_size()) == name) {
            return std::string_view(attribute->value(), attribute->value_size());
        }
    }
    return std::nullopt;
}

std::string XmlElement::attributeText(std::string_view name, std::string_view fallback) const {
    return std::string(attribute(name).value_or(fallback));
}

float XmlElement::attributeFloat(std::string_view name, float fallback) const {
    std::optional<std::string_view> value = attribute(name);
    // Attribute values end with a zero byte in the document's text.
    return value ? std::strtof(value->data(), nullptr) : fallback;
}

int XmlElement::attributeInt(std::string_view name, int fallback) const {
    std::optional<std::string_view> value = attribute(name);
    return value ? static_cast<int>(std::strtol(value->data(), nullptr, 10)) : fallback;
}

uint32_t XmlElement::attributeUnsigned(std::string_view name, uint32_t fallback) const {
    std::optional<std::string_view> value = attribute(name);
    return value ? static_cast<uint32_t>(std::strtoul(value->data(), nullptr, 10)) : fallback;
}

XmlDocument::XmlDocument() : m_document(std::make_unique<rapidxml::xml_document<char>>()) {}

// Defined here and not in the header because the unique_ptr needs the complete xml_document type
// to delete it, and the header only declares that type.
XmlDocument::~XmlDocument() = default;

std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view text, std::string& error) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<XmlDocument> document(new XmlDocument());
    if (!prepare(text, MAX_NESTING, document->m_text)) {
        error = "elements nest deeper than " + std::to_string(MAX_NESTING) + " levels";
        return nullptr;
    }
    // rapidxml parses in place and stops at the first zero byte.
    char* start = document->m_text.data();
    try {
        // Without this flag rapidxml accepts an end tag whose name differs from its start tag,
        // such as <a></b>.
        document->m_document->parse<rapidxml::parse_validate_closing_tags>(start);
    } catch (const rapidxml::parse_error& failure) {
        // The position counts bytes in the prepared copy. Each blank text wrapped before it adds
        // the 12 characters of the CDATA marks compared with the caller's text.
        error = std::string(failure.what()) + " at byte " + std::to_string(failure.where<char>() - start);
        return nullptr;
    }
    return document;
}

XmlElement XmlDocument::root(std::string_view name) const {
    // Declarations and comments before the root are passed over. Only the first top-level element
    // is considered, whatever follows it.
    const Node* first = nextElement(m_document->first_node(), {});
    return XmlElement(first != nullptr && nameOf(first) == name ? first : nullptr);
}

} // namespace engine
