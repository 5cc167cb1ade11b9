/*
 * Drives the pop-up through simulated touches and checks its layout, its sounds and what it
 * reports to its delegate. The fixture's show creates a pop-up, attaches it to the scene and finds
 * the loaded layout inside it, after which the other helpers look up buttons, captions and the
 * message through root. They need a successful show first, because root starts out null. The
 * delegate records taps in order and leaves the pop-up in place, so a test can go on tapping it.
 */
#include "game/screens/PopUpLayer.h"

#include "../battle/BattleTestFixture.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/screens/PopUpLayerDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These must match the tags in the pop-up's layout, since the helpers find its nodes by tag alone.
constexpr int TAG_PLACEHOLDER = 1;
constexpr int TAG_POSITIVE = 2;
constexpr int TAG_NEGATIVE = 3;
constexpr int TAG_POSITIVE_CAPTION = 4;
constexpr int TAG_NEGATIVE_CAPTION = 5;

class RecordingPopUpDelegate : public PopUpLayerDelegate {
public:
    void tapPositiveButton(engine::Layer* layer) override {
        // Adding the layer's tag proves that the delegate was handed the pop-up itself: show sets
        // the tag to 9, so a tap reads "positive 9".
        taps.push_back("positive " + std::to_string(layer->getTag()));
    }
    void tapNegativeButton(engine::Layer* layer) override {
        taps.push_back("negative " + std::to_string(layer->getTag()));
    }
    std::vector<std::string> taps;
};

class PopUpLayerTest : public zerbtest::BattleTestFixture {
protected:
    // Returns null when create refuses the texts, leaving root untouched. Callers therefore assert
    // on the result before they use the helpers.
    PopUpLayer* show(const std::string& message, const std::string& positive, const std::string& negative) {
        PopUpLayer* popUp = PopUpLayer::create(message, positive, negative);
        if (popUp != nullptr) {
            popUp->setTag(9);
            popUp->delegate = &delegate;
            scene->addChild(popUp, 3);
            root = layoutOf(popUp);
        }
        return popUp;
    }

    // The layout is recognised by its content: it is the direct child that holds the positive
    // button. That button must exist even when it is hidden, as it is for a lone negative button.
    static engine::Node* layoutOf(engine::Node* popUp) {
        for (engine::Node* child : popUp->getChildren()) {
            if (child->getChildByTag(TAG_POSITIVE) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }

    engine::Label* caption(int tag) const { return dynamic_cast<engine::Label*>(root->getChildByTag(tag)); }

    // The message label is found by elimination, as the first label directly under root that has
    // neither caption tag.
    engine::Label* message() const {
        for (engine::Node* child : root->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && child->getTag() != TAG_POSITIVE_CAPTION &&
                child->getTag() != TAG_NEGATIVE_CAPTION) {
                return label;
            }
        }
        return nullptr;
    }

    void tapButton(int tag) { tap(worldPositionOf(root->getChildByTag(tag))); }

    RecordingPopUpDelegate delegate;
    engine::Node* root = nullptr;
};

TEST_F(PopUpLayerTest, BothCaptionsEmptyGiveNoPopUp) {
    EXPECT_EQ(PopUpLayer::create("message", "", ""), nullptr);
}

TEST_F(PopUpLayerTest, TwoButtonsStayWhereTheLayoutPutsThem) {
    // A second, untouched copy of the layout supplies the expected positions, so moving the
    // buttons in the layout file does not break this test.
    engine::Node* pristine = engine::LayoutLoader::load("image/PopUp_1.json");
    ASSERT_NE(show("question", "はい", "いいえ"), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByTag(TAG_POSITIVE)->getPosition(),
              pristine->getChildByTag(TAG_POSITIVE)->getPosition());
    EXPECT_EQ(root->getChildByTag(TAG_NEGATIVE)->getPosition(),
              pristine->getChildByTag(TAG_NEGATIVE)->getPosition());
    EXPECT_EQ(caption(TAG_POSITIVE_CAPTION)->getString(), "はい");
    EXPECT_EQ(caption(TAG_NEGATIVE_CAPTION)->getString(), "いいえ");

    tapButton(TAG_POSITIVE);
    // The second tap still arrives because the first one does not close the pop-up.
    tapButton(TAG_NEGATIVE);
    EXPECT_EQ(delegate.taps, (std::vector<std::string>{"positive 9", "negative 9"}));
    EXPECT_EQ(audio->playedEffects(), (std::vector<std::string>{"sound/btn_ok.mp3", "sound/btn_ng.mp3"}));
}

TEST_F(PopUpLayerTest, LonePositiveButtonIsCentredWithItsCaption) {
    ASSERT_NE(show("done", "OK", ""), nullptr);
    engine::Node* positive = root->getChildByTag(TAG_POSITIVE);
    EXPECT_FLOAT_EQ(positive->getPositionX(), 568);
    // The caption is a sibling of the button, not its child, so it has to be moved along
    // separately.
    EXPECT_EQ(caption(TAG_POSITIVE_CAPTION)->getPosition(), positive->getPosition());
    EXPECT_EQ(caption(TAG_POSITIVE_CAPTION)->getString(), "OK");
    EXPECT_FALSE(root->getChildByTag(TAG_NEGATIVE)->isVisible());
    EXPECT_FALSE(root->getChildByTag(TAG_NEGATIVE_CAPTION)->isVisible());
    tapButton(TAG_POSITIVE);
    EXPECT_EQ(delegate.taps, (std::vector<std::string>{"positive 9"}));
}

TEST_F(PopUpLayerTest, LoneNegativeButtonKeepsItsOwnSide) {
    ASSERT_NE(show("no", "", "とじる"), nullptr);
    engine::Node* negative = root->getChildByTag(TAG_NEGATIVE);
    // The lone negative button moves to the same x as a lone positive one. What it keeps is its
    // role: the tap is still reported as negative and plays the negative sound.
    EXPECT_FLOAT_EQ(negative->getPositionX(), 568);
    EXPECT_EQ(caption(TAG_NEGATIVE_CAPTION)->getPosition(), negative->getPosition());
    EXPECT_FALSE(root->getChildByTag(TAG_POSITIVE)->isVisible());
    EXPECT_FALSE(root->getChildByTag(TAG_POSITIVE_CAPTION)->isVisible());
    tapButton(TAG_NEGATIVE);
    EXPECT_EQ(delegate.taps, (std::vector<std::string>{"negative 9"}));
    EXPECT_EQ(audio->playedEffects(), (std::vector<std::string>{"sound/btn_ng.mp3"}));
}

TEST_F(PopUpLayerTest, MessageSitsOnItsHiddenPlaceholderCentred) {
    ASSERT_NE(show("one\ntwo\nthree", "OK", ""), nullptr);
    engine::Node* placeholder = root->getChildByTag(TAG_PLACEHOLDER);
    EXPECT_FALSE(placeholder->isVisible());
    engine::Label* label = message();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "one\ntwo\nthree");
    EXPECT_EQ(label->getLineCount(), 3u);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    // Position and anchor must both match, because equal positions with different anchors would
    // still draw the text in another place.
    EXPECT_EQ(label->getPosition(), placeholder->getPosition());
    EXPECT_EQ(label->getAnchorPoint(), placeholder->getAnchorPoint());
}

TEST_F(PopUpLayerTest, SwallowsTouchesAndNeverClosesItself) {
    bool reachedBelow = false;
    auto* below = engine::TouchOneByOneListener::create();
    // Returning true would claim the touch, so this listener stands in for any control beneath the
    // pop-up. The flag shows whether the touch got that far.
    below->onTouchBegan = [&](engine::Touch*) {
        reachedBelow = true;
        return true;
    };
    engine::Director::instance().getEventDispatcher().addListener(below, scene);
    PopUpLayer* popUp = show("modal", "OK", "");
    ASSERT_NE(popUp, nullptr);

    // This tap misses the buttons: it must neither reach the scene below nor count as an answer.
    tap({100, 200});
    EXPECT_FALSE(reachedBelow);
    EXPECT_TRUE(delegate.taps.empty());

    // Two quick taps before the delegate takes the pop-up away are both reported.
    tapButton(TAG_POSITIVE);
    tapButton(TAG_POSITIVE);
    step();
    EXPECT_EQ(delegate.taps.size(), 2u);
    // Taking the pop-up off the scene is left to the delegate, and this one does nothing but
    // record.
    EXPECT_EQ(popUp->getParent(), scene);
    EXPECT_TRUE(popUp->isVisible());
}

TEST_F(PopUpLayerTest, ReleasingOutsideTheButtonDoesNothing) {
    ASSERT_NE(show("cancel", "OK", "NO"), nullptr);
    engine::Vec2 onButton = worldPositionOf(root->getChildByTag(TAG_POSITIVE));
    // The finger goes down on the button but lifts elsewhere. The empty effect list shows that the
    // sound, like the report, does not come from the press alone.
    touch(engine::TouchPhase::Began, 1, onButton);
    touch(engine::TouchPhase::Moved, 1, {10, 10});
    touch(engine::TouchPhase::Ended, 1, {10, 10});
    EXPECT_TRUE(delegate.taps.empty());
    EXPECT_TRUE(audio->playedEffects().empty());
}

} // namespace
