/*
 * Builds small node trees and compares the JSON that NodeTreeJson::toJson makes of them, field by
 * field, down to the order of the children. FakeLabel supplies a text through TextSource, so no
 * font is needed. Nodes come from create functions and are used as raw pointers; the fixture
 * drains the autorelease pool only after the test body has finished with them.
 */
#include "engine/debug/NodeTreeJson.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/debug/TextSource.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

/// Stands in for the engine's labels: a node that shows a text.
class FakeLabel : public Node, public TextSource {
public:
    static FakeLabel* create(std::string text) {
        auto* label = new FakeLabel();
        label->m_text = std::move(text);
        return autoreleaseOrDelete(label, label->init());
    }
    std::string getString() const override { return m_text; }

private:
    std::string m_text;
};

class NodeTreeJsonTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

TEST_F(NodeTreeJsonTest, DescribesTheTreeInDrawingOrder) {
    Scene* scene = Scene::create();
    Node* panel = Node::create();
    panel->setPosition(100, 50);
    panel->setScale(2);
    panel->setContentSize({10, 10});
    scene->addChild(panel, 0, 7);

    // Width times height times four bytes per pixel: 4 × 2 × 4 = 32 bytes, all 255.
    Texture* texture = Texture::createFromPixels(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, {0, 0, 4, 2}, false, {}, {4, 2}, "top.png"));
    sprite->setPosition(5, 5);
    sprite->setOpacity(128);
    sprite->setVisible(false);
    panel->addChild(sprite, 3, 1);
    FakeLabel* label = FakeLabel::create("STAGE 1");
    panel->addChild(label, -1, 2);

    nlohmann::json tree = NodeTreeJson::toJson(scene);
    EXPECT_EQ(tree["class"], "Scene");
    // A box is listed as x, y, width, height.
    EXPECT_EQ(tree["box"], (nlohmann::json{0, 0, 1136, 852}));
    // The tree is not const here, so operator[] adds a null for a missing key; this check
    // therefore passes both for a null field and for one that was left out.
    EXPECT_EQ(tree["frame"], nullptr);
    EXPECT_EQ(tree["text"], nullptr);
    ASSERT_EQ(tree["children"].size(), 1u);

    // Through a const reference operator[] must not be used with a missing key, so the fields read
    // below have to be present.
    const nlohmann::json& node = tree["children"][0];
    EXPECT_EQ(node["class"], "Node");
    EXPECT_EQ(node["tag"], 7);
    EXPECT_EQ(node["x"], 100);
    EXPECT_EQ(node["y"], 50);
    EXPECT_EQ(node["visible"], true);
    EXPECT_EQ(node["opacity"], 255);
    // The content of 10 × 10 is doubled by the panel's scale; the corner stays at the position.
    EXPECT_EQ(node["box"], (nlohmann::json{100, 50, 20, 20}));
    ASSERT_EQ(node["children"].size(), 2u);

    // The label (z −1) is drawn before the sprite (z 3).
    const nlohmann::json& text = node["children"][0];
    EXPECT_EQ(text["class"], "FakeLabel");
    EXPECT_EQ(text["text"], "STAGE 1");
    EXPECT_EQ(text["z"], -1);

    const nlohmann::json& picture = node["children"][1];
    EXPECT_EQ(picture["class"], "Sprite");
    EXPECT_EQ(picture["frame"], "top.png");
    EXPECT_EQ(picture["z"], 3);
    EXPECT_EQ(picture["visible"], false);
    EXPECT_EQ(picture["opacity"], 128);
    // 4 × 2 centred on (5, 5) in the panel, which doubles and moves it by (100, 50).
    EXPECT_EQ(picture["box"], (nlohmann::json{106, 58, 8, 4}));
    // A leaf has an empty array here, not null, so a reader can loop over it without a check.
    EXPECT_EQ(picture["children"], nlohmann::json::array());
}

TEST_F(NodeTreeJsonTest, BoxesOfInnerNodesAreInWorldSpace) {
    Node* root = Node::create();
    root->setPosition(300, 200);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setPosition(1, 2);
    root->addChild(child);
    // Only the child is passed in, yet its parent's position still counts: 300 + 1 and 200 + 2.
    EXPECT_EQ(NodeTreeJson::toJson(child)["box"], (nlohmann::json{301, 202, 10, 20}));
    EXPECT_EQ(NodeTreeJson::toJson(nullptr), nullptr);
}

} // namespace
} // namespace engine
