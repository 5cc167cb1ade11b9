/*
 * Loads layout files from the fixtures and compares the resulting node trees with what the files
 * describe. Children are found by tag, cast to the expected widget type and checked property by
 * property. The tests separate two kinds of trouble: a bad asset, type or property inside a layout
 * costs only that detail and is logged, while a file that is no layout at all gives a null root.
 */
#include "engine/ui/LayoutLoader.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/ui/Button.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LayoutLoaderTest : public zerbtest::FixtureTest {};

// Finds a child and checks its type. The checks are EXPECT because gtest's ASSERT works only in
// functions that return nothing, so the result is null after a failure. A missing child reports
// twice, since casting null gives null again.
template <class T>
T* childOf(Node* parent, int tag) {
    Node* child = parent->getChildByTag(tag);
    EXPECT_NE(child, nullptr) << "no child with tag " << tag;
    T* typed = dynamic_cast<T*>(child);
    EXPECT_NE(typed, nullptr) << "child " << tag << " is a " << (child ? child->getClassName() : "nothing");
    return typed;
}

} // namespace

TEST_F(LayoutLoaderTest, BuildsTheTreeWithEveryKindAndProperty) {
    Node* root = LayoutLoader::load("ui/layout.json");
    ASSERT_NE(root, nullptr);
    // The pool holds the new root, so a caller that wants to keep it must add it to a parent or
    // retain it before the pool is emptied.
    EXPECT_TRUE(AutoreleasePool::instance().contains(root));
    // The fixture emptied the frame cache, so it was the loader that brought this sheet in.
    EXPECT_TRUE(SpriteFrameCache::instance().isSheetLoaded("ui/sheet.plist"));
    EXPECT_EQ(root->getName(), "screen");
    EXPECT_EQ(root->getContentSize(), Size(1136, 852));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    Node* placeholder = root->getChildByTag(1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getPosition(), Vec2(568, 100));
    EXPECT_EQ(placeholder->getContentSize(), Size(300, 80));
    EXPECT_EQ(placeholder->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Button* button = childOf<Button>(root, 2);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getColor(), (Color3B{110, 110, 110}));
    EXPECT_EQ(button->getLocalZOrder(), 3);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The disabled state from the file must also reach the picture, not just the flag.
    EXPECT_EQ(button->getCurrentPicture()->getSpriteFrameName(), "btn_disabled.png");

    Text* text = childOf<Text>(root, 3);
    EXPECT_EQ(text->getString(), "AB");
    EXPECT_EQ(text->getHorizontalAlignment(), TextHAlignment::Right);
    EXPECT_EQ(text->getMaxLineWidth(), 100);
    // The width is the maximum line width of 100 and not that of the two letters, which gives the
    // right alignment a box to work in.
    EXPECT_EQ(text->getContentSize(), Size(100, 20));
    EXPECT_EQ(text->getOpacity(), 128);
    // Going through Node makes this a question for run time instead of a conversion the compiler
    // settles from the type Text.
    EXPECT_NE(dynamic_cast<Label*>(static_cast<Node*>(text)), nullptr) << "texts are bitmap-font labels";

    LoadingBar* bar = childOf<LoadingBar>(root, 4);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getScaleX(), 2);
    EXPECT_EQ(bar->getScaleY(), 1);

    ImageView* image = childOf<ImageView>(root, 5);
    EXPECT_EQ(image->getSpriteFrameName(), "icon.png");
    EXPECT_EQ(image->getScaleX(), 3);
    EXPECT_EQ(image->getScaleY(), 0.5f);
    EXPECT_EQ(image->getRotation(), 90);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0, 1));

    Node* group = root->getChildByTag(6);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getChildrenCount(), 2u);
    EXPECT_EQ(childOf<ImageView>(group, 61)->getContentSize(), Size(6, 4));
    EXPECT_EQ(childOf<Text>(group, 62)->getString(), "A");

    // Drawing order: z −1 first, then the order of the file, then z 3.
    std::vector<int> order;
    for (Node* child : root->getChildren()) {
        order.push_back(child->getTag());
    }
    // Tags 1, 3, 4 and 5 share a z-order and keep the order of the file; the group with tag 6 goes
    // to the front and the button with z 3 to the end.
    EXPECT_EQ(order, (std::vector<int>{6, 1, 3, 4, 5, 2}));
}

TEST_F(LayoutLoaderTest, MissingFramesFilesAndFontsAreLoggedAndTheTreeStillLoads) {
    zerbtest::LogCapture log;
    Node* root = LayoutLoader::load("ui/missing_assets.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(childOf<ImageView>(root, 1)->getSpriteFrame(), nullptr);
    EXPECT_EQ(childOf<Button>(root, 2)->getContentSize(), Size(0, 0));
    Text* text = childOf<Text>(root, 3);
    // The font is missing but the string is kept, so the label holds its text even though it has
    // nothing to draw it with.
    EXPECT_EQ(text->getFont(), nullptr);
    EXPECT_EQ(text->getString(), "hello");
    EXPECT_EQ(childOf<LoadingBar>(root, 4)->getPercent(), 30);
    EXPECT_NE(root->getChildByTag(5), nullptr) << "an unknown type still gives a node";
    Node* wrongTypes = root->getChildByTag(6);
    ASSERT_NE(wrongTypes, nullptr);
    // Properties of the wrong type fall back to a node's defaults: x 0, visible and white.
    EXPECT_EQ(wrongTypes->getPositionX(), 0);
    EXPECT_TRUE(wrongTypes->isVisible());
    EXPECT_EQ(wrongTypes->getColor(), Color3B::WHITE);
    EXPECT_EQ(root->getChildByTag(7)->getPositionX(), 5) << "children after a broken one still load";
    // Seven nodes for tags 1 to 7, so neither the unknown type nor the broken entries cost a
    // sibling or added an extra node.
    EXPECT_EQ(root->getChildrenCount(), 7u);

    // The escaped quotes match a property name as it is quoted in the log; a bare x would be found
    // in many other lines.
    for (const char* name : {"no_such_sheet.plist", "no_such_frame.png", "no_such_button.png",
                             "no_such_font.fnt", "no_such_picture.png", "widget_of_the_future", "\"x\"",
                             "\"visible\"", "\"color\"", "\"children\"", "not an object"}) {
        // At least once, since a name may rightly turn up in more than one line.
        EXPECT_GE(log.count(name), 1u) << name;
    }
}

TEST_F(LayoutLoaderTest, FilesThatAreNoLayoutGiveNothing) {
    for (const char* file :
         {"ui/garbage.json", "ui/truncated.json", "ui/not_a_layout.json", "ui/none.json"}) {
        SCOPED_TRACE(file);
        zerbtest::LogCapture log;
        EXPECT_EQ(LayoutLoader::load(file), nullptr);
        // Exactly one line may name the file, so a failure must not be logged again at a second
        // level.
        EXPECT_EQ(log.count(file), 1u);
    }
}
