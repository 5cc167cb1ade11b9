/*
 * A button made from a sprite sheet is driven with synthetic touches, and its listener writes the
 * event names into a list that the tests compare. The fixture loads the sheet before it creates
 * the button, which looks its pictures up by frame name. A second listener can be placed below to
 * show whether a touch was swallowed or passed through. Other tests record the drawn quads, or
 * remove the button from inside its own callback.
 */
#include "engine/ui/Button.h"

#include "engine/input/EventDispatcher.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/QuadRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ButtonTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        // A failed assertion here keeps the test body from running, so no test works with a button
        // that lacks its pictures.
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
        // 40 × 20, centred on (200, 200): x 180 … 220, y 190 … 210.
        button = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        button->setPosition(200, 200);
        button->setTag(7);
        button->addTouchEventListener([this](Ref* sender, TouchEventType type) {
            // The listener gets a plain Ref, and the tag proves that the sender is this button.
            EXPECT_EQ(static_cast<Node*>(sender)->getTag(), 7);
            events.push_back(name(type));
        });
        scene->addChild(button);
    }

    static std::string name(TouchEventType type) {
        // Without a default case, compilers that check switches over enums can point out a new
        // touch event that has no name here.
        switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Cancelled:
            return "cancelled";
        }
        return "?";
    }

    /// A node below the button that records whether any touch reached it.
    void addListenerBelow() {
        Node* below = Node::create();
        // Z-order -1 puts the node under the button, which therefore gets the first chance at a
        // touch. The listener does no hit test of its own, so whatever reaches it is recorded.
        scene->addChild(below, -1);
        auto* listener = TouchOneByOneListener::create();
        listener->onTouchBegan = [this](Touch*) {
            reachedBelow = true;
            return true;
        };
        Director::instance().getEventDispatcher().addListener(listener, below);
    }

    Button* button = nullptr;
    std::vector<std::string> events;
    bool reachedBelow = false;
};

struct Step {
    TouchPhase phase;
    Vec2 where;
};

} // namespace

TEST_F(ButtonTest, FiresEndedOnlyWhenReleasedInside) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    // The button spans x 180 to 220, so 221 is just outside and 300 far outside. A press has to
    // begin inside: one that begins at 221 gives no events even when it ends on the button. Moves
    // outside are still reported, and what counts in the end is where the finger lifts.
    const Case cases[] = {
        {"tap", {{TouchPhase::Began, {200, 200}}, {TouchPhase::Ended, {200, 200}}}, {"began", "ended"}},
        {"slide within",
         {{TouchPhase::Began, {185, 195}}, {TouchPhase::Moved, {215, 205}}, {TouchPhase::Ended, {215, 205}}},
         {"began", "moved", "ended"}},
        {"released outside",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Moved, {300, 200}}, {TouchPhase::Ended, {300, 200}}},
         {"began", "moved", "cancelled"}},
        {"out and back in",
         {{TouchPhase::Began, {200, 200}},
          {TouchPhase::Moved, {300, 200}},
          {TouchPhase::Moved, {210, 200}},
          {TouchPhase::Ended, {210, 200}}},
         {"began", "moved", "moved", "ended"}},
        {"cancelled by the system",
         {{TouchPhase::Began, {200, 200}}, {TouchPhase::Cancelled, {200, 200}}},
         {"began", "cancelled"}},
        {"begins outside", {{TouchPhase::Began, {221, 200}}, {TouchPhase::Ended, {200, 200}}}, {}},
    };
    // One button serves all the cases, so each must leave it without a highlight and the list is
    // emptied before the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const Step& step : c.steps) {
            touch(step.phase, 0, step.where);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ButtonTest, ShowsPressedWhileTheFingerIsInsideAndSwallowsTheTouch) {
    addListenerBelow();
    touch(TouchPhase::Began, 0, {200, 200});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentPicture()->getSpriteFrameName(), "btn_pressed.png");
    touch(TouchPhase::Moved, 0, {300, 200});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentPicture()->getSpriteFrameName(), "btn_normal.png");
    touch(TouchPhase::Ended, 0, {300, 200});
    // The button keeps the touch it took at the start, even after the finger has slid off it.
    EXPECT_FALSE(reachedBelow);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsLetTouchesThrough) {
    addListenerBelow();
    button->setEnabled(false);
    EXPECT_EQ(button->getCurrentPicture()->getSpriteFrameName(), "btn_disabled.png");
    tap({200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(reachedBelow);

    reachedBelow = false;
    // Enabled again, the button can be out of reach just because its parent is hidden; its own
    // visible flag is not changed.
    button->setEnabled(true);
    Node* parent = Node::create();
    scene->addChild(parent);
    button->removeFromParent();
    parent->addChild(button);
    parent->setVisible(false);
    button->addTouchEventListener([this](Ref*, TouchEventType type) { events.push_back(name(type)); });
    tap({200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(reachedBelow);

    parent->setVisible(true);
    tap({200, 200});
    // One entry for each event shows that setting the listener again did not make the button
    // report twice.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonTest, DisablingDuringAPressCancelsIt) {
    touch(TouchPhase::Began, 0, {200, 200});
    button->setEnabled(false);
    touch(TouchPhase::Ended, 0, {200, 200});
    // The press ends with a single cancelled, and the later release adds neither ended nor a
    // second cancelled.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(ButtonTest, HitTestFollowsTheTransformsOfItsAncestors) {
    button->removeFromParent();
    Node* parent = Node::create();
    parent->setScale(2);
    // The button's centre (200, 200) is doubled and then shifted by 100 to (500, 400), and its
    // half size of 20 × 10 doubles to 40 × 20.
    parent->setPosition(100, 0);
    parent->addChild(button);
    scene->addChild(parent);
    // World span: x 460 … 540, y 380 … 420.
    EXPECT_FALSE(button->hitTest({300, 200}));
    EXPECT_TRUE(button->hitTest({535, 415}));
    parent->setRotation(90);
    // The button turns around the parent's position and not around its own centre, so a quarter
    // turn in either direction carries it far from this point.
    EXPECT_FALSE(button->hitTest({535, 415}));
}

TEST_F(ButtonTest, TintAndOpacityColourTheDrawnPicture) {
    Node* caption = Node::create();
    button->addChild(caption);
    button->setColor({110, 110, 110});
    button->setOpacity(200);
    EXPECT_EQ(caption->getDisplayedColor(), (Color3B{110, 110, 110}))
        << "captions are tinted with the button";
    zerbtest::QuadRecorder recorder;
    draw(recorder);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const Quad& quad = recorder.calls[0].quads[0];
    EXPECT_EQ(zerbtest::boundsOf(quad), Rect(180, 190, 40, 20));
    EXPECT_EQ(quad.corners[0].color, Color4B(110, 110, 110, 200));
    // Corner 3 is the top right. The picture is 40 wide and its right edge lies at 40 of the
    // sheet's 128.
    EXPECT_FLOAT_EQ(quad.corners[3].texCoord.x, 40.0f / 128);
}

TEST_F(ButtonTest, ACallbackMayRemoveItsButton) {
    button->addTouchEventListener([this](Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) {
            button->removeFromParent();
        }
    });
    tap({200, 200});
    // The step lets a frame pass after the removal. From here on the test asks the scene and no
    // longer uses the button pointer, which may be stale.
    step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Nothing is expected of this tap except that it does no harm where the button was.
    tap({200, 200});
}

TEST_F(ButtonTest, AClickFollowsTheEndOfATapInsideAndMayRemoveTheButton) {
    button->addClickEventListener([this](Ref* sender) {
        EXPECT_EQ(sender, button);
        events.push_back("click");
    });
    tap({200, 200});
    touch(TouchPhase::Began, 0, {200, 200});
    touch(TouchPhase::Ended, 0, {300, 200});
    button->setEnabled(false);
    tap({200, 200});
    // The first tap gives began, ended and then click. The press released at x 300 is cancelled
    // and brings no click, and the tap on the disabled button adds nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click", "began", "cancelled"}));

    button->setEnabled(true);
    button->addClickEventListener([this](Ref*) { button->removeFromParent(); });
    tap({200, 200});
    step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, MissingPicturesAreLoggedAndTheButtonHasNoSize) {
    zerbtest::LogCapture log;
    Button* missing = Button::create("no_such_frame.png");
    // A missing picture does not make creation fail: the button exists, with no current picture
    // and a size of zero.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing->getCurrentPicture(), nullptr);
    EXPECT_EQ(log.count("no_such_frame.png"), 1u);
    // With TextureSource::File the name is a picture file under the resource root and not a frame
    // of the sheet. The empty names leave out the pressed and disabled pictures.
    Button* fromFile = Button::create("ui/picture.png", "", "", TextureSource::File);
    EXPECT_EQ(fromFile->getContentSize(), Size(6, 4));
}
