/*
 * Checks the XML reader: walking elements and siblings, reading texts and attributes with
 * defaults, and refusing bad documents with a reason. Documents are parsed from strings, and
 * elements are then reached from root() by name or in order. A lookup that finds nothing gives an
 * empty element that tests as false, which ends the loops and chains here.
 */
#include "engine/data/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

using engine::XmlDocument;
using engine::XmlElement;

std::unique_ptr<XmlDocument> parse(const std::string& text) {
    std::string error;
    std::unique_ptr<XmlDocument> document = XmlDocument::parse(text, error);
    // Holds for good and bad input alike: there is an error text exactly when there is no
    // document.
    EXPECT_EQ(document == nullptr, !error.empty()) << error;
    return document;
}

TEST(XmlDocumentTest, VisitsElementsOnlyWithTheirTextsAndAttributes) {
    auto document = parse("<?xml version=\"1.0\"?><!DOCTYPE map><!-- a <comment> -->"
                          "<map width=\"12px\" name='a&gt;b' odd=\"x\">text<!-- skipped -->"
                          "<layer/><![CDATA[<raw>]]><tile gid=\"7\"/><tile/><layer id=\"2\"/></map>");
    ASSERT_TRUE(document);
    XmlElement map = document->root("map");
    ASSERT_TRUE(map);
    EXPECT_FALSE(document->root("plist"));
    // The CDATA section further on is not joined to this text.
    EXPECT_EQ(map.text(), "text");
    EXPECT_EQ(map.attributeInt("width"), 12);
    // A present attribute without a number gives 0; the default is kept for an absent one, as the
    // next line shows.
    EXPECT_EQ(map.attributeFloat("odd", 5), 0.0f);
    EXPECT_EQ(map.attributeFloat("absent", 5), 5.0f);
    EXPECT_EQ(map.attributeText("name"), "a>b");
    EXPECT_EQ(map.attribute("absent"), std::nullopt);

    std::vector<std::string> names;
    for (XmlElement child = map.firstChild(); child; child = child.nextSibling()) {
        names.emplace_back(child.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"layer", "tile", "tile", "layer"}));
    EXPECT_EQ(map.firstChild("tile").attributeUnsigned("gid"), 7u);
    // Searching by name steps over the two tiles between the layers.
    EXPECT_EQ(map.firstChild("layer").nextSibling("layer").attributeInt("id"), 2);
    EXPECT_FALSE(map.firstChild("tile").nextSibling("tile").nextSibling("tile"));
    // An empty element can be asked for children too, so a chain of lookups needs no check at each
    // step.
    EXPECT_FALSE(XmlElement().firstChild());
}

TEST(XmlDocumentTest, KeepsATextOfOnlySpacesThatIsAllAnElementHolds) {
    auto document =
        parse("<plist><string> </string>\n  <string>\t</string> <string></string><a> <b/> </a></plist>");
    ASSERT_TRUE(document);
    XmlElement first = document->root("plist").firstChild();
    EXPECT_EQ(first.text(), " ");
    EXPECT_EQ(first.nextSibling().text(), "\t");
    EXPECT_EQ(first.nextSibling().nextSibling().text(), "");
    // Here the spaces stand beside a child element, so they count as layout and are dropped,
    // unlike the lone space above.
    EXPECT_EQ(document->root("plist").firstChild("a").text(), "");
}

TEST(XmlDocumentTest, MalformedOrTooDeepDocumentsAreRefusedWithAReason) {
    std::string deep;
    // The bound is inclusive, so the text opens MAX_NESTING + 1 elements, one past the limit.
    for (int i = 0; i <= XmlDocument::MAX_NESTING; ++i) {
        deep += "<a>";
    }
    for (const std::string& text : {std::string("<map><layer></map>"), std::string("<map"),
                                    std::string("<map a=\"1></map>"), std::string("<a></b>"), deep}) {
        // Cuts the trace to 20 characters because the deeply nested text is long.
        SCOPED_TRACE(text.substr(0, 20));
        std::string error;
        EXPECT_EQ(XmlDocument::parse(text, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
