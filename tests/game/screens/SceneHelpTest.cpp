/*
 * Exercises the paged help overlay: turning pages, the limits at both ends, the picture for the
 * input device last used, closing, and the lift in low windows. open() adds the overlay to the
 * scene and finds the layout node that holds the page picture; the button and page helpers all go
 * through that node, so open() must succeed first. Results are read from sprite frame names,
 * button states, recorded sounds and the calls made to the host.
 */
#include "game/screens/SceneHelp.h"

#include "../battle/BattleTestFixture.h"
#include "engine/input/InputDevice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int TAG_PAGE = 1;
constexpr int TAG_PREVIOUS = 2;
constexpr int TAG_NEXT = 3;
constexpr int TAG_CLOSE = 4;
// The tint expected on a disabled page button.
constexpr engine::Color3B GREY{110, 110, 110};

class CountingHelpDelegate : public SceneHelpDelegate {
public:
    void onFinishHelp() override { ++finished; }
    int finished = 0;
};

class SceneHelpTest : public zerbtest::BattleTestFixture {
protected:
    SceneHelp* open(SceneHelpDelegate* helpDelegate) {
        help = SceneHelp::create();
        if (help != nullptr) {
            help->delegate = helpDelegate;
            scene->addChild(help, 5);
            // The layout node is recognised by the page picture it holds, so the search does not
            // depend on its position among the children.
            for (engine::Node* child : help->getChildren()) {
                if (child->getChildByTag(TAG_PAGE) != nullptr) {
                    root = child;
                }
            }
        }
        return help;
    }

    engine::Button* button(int tag) const { return dynamic_cast<engine::Button*>(root->getChildByTag(tag)); }
    std::string pageFrame() const {
        return dynamic_cast<engine::Sprite*>(root->getChildByTag(TAG_PAGE))->getSpriteFrameName();
    }
    void press(int tag) { tap(worldPositionOf(root->getChildByTag(tag))); }
    // Counts over everything played so far, so a test compares totals: four page turns give 4.
    size_t pageSounds() const {
        std::vector<std::string> effects = audio->playedEffects();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), "sound/zerb.mp3"));
    }

    // ASSERT_NE returns only from this helper, which therefore has to return void; the calling
    // test goes on after a failure.
    void expectButton(int tag, bool enabled) const {
        engine::Button* b = button(tag);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isEnabled(), enabled) << tag;
        EXPECT_EQ(b->getColor(), enabled ? engine::Color3B::WHITE : GREY) << tag;
    }

    // Not owned by the fixture. Once the overlay has been closed or removed, this pointer and root
    // must not be used until open() has set them again.
    SceneHelp* help = nullptr;
    engine::Node* root = nullptr;
    CountingHelpDelegate delegate;
};

TEST_F(SceneHelpTest, OpensOnTheFirstPageWithTheBanner) {
    ASSERT_NE(open(&delegate), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(help->getCurrentPage(), 1);
    EXPECT_EQ(pageFrame(), "help_1.png");
    expectButton(TAG_PREVIOUS, false);
    expectButton(TAG_NEXT, true);
    EXPECT_EQ(host.count("showAdView"), 1u);
}

TEST_F(SceneHelpTest, PagesForwardToFiveAndBack) {
    ASSERT_NE(open(&delegate), nullptr);
    // Four presses lead from page 1 to page 5, which is where the four page sounds below come
    // from.
    for (int page = 2; page <= 5; ++page) {
        press(TAG_NEXT);
        EXPECT_EQ(pageFrame(), "help_" + std::to_string(page) + ".png");
    }
    EXPECT_EQ(pageSounds(), 4u);
    expectButton(TAG_PREVIOUS, true);
    expectButton(TAG_NEXT, false);

    // The disabled next button does nothing.
    press(TAG_NEXT);
    // Calling the handler directly gets past the button's own touch check, so this tests that the
    // handler itself refuses to leave the last page.
    help->tapBtn(button(TAG_NEXT));
    EXPECT_EQ(help->getCurrentPage(), 5);
    EXPECT_EQ(pageSounds(), 4u);

    press(TAG_PREVIOUS);
    EXPECT_EQ(pageFrame(), "help_4.png");
    expectButton(TAG_PREVIOUS, true);
    expectButton(TAG_NEXT, true);
    for (int i = 0; i < 3; ++i) {
        press(TAG_PREVIOUS);
    }
    EXPECT_EQ(help->getCurrentPage(), 1);
    expectButton(TAG_PREVIOUS, false);
    help->tapBtn(button(TAG_PREVIOUS));
    EXPECT_EQ(help->getCurrentPage(), 1);
}

TEST_F(SceneHelpTest, TheFirstPageShowsTheControlsOfTheDeviceLastUsed) {
    struct Case {
        engine::InputDevice device;
        const char* firstPage;
    };
    const Case cases[] = {
        {engine::InputDevice::Touch, "help_1.png"},
        {engine::InputDevice::Mouse, "help_1_keys.png"},
        {engine::InputDevice::Keyboard, "help_1_keys.png"},
        {engine::InputDevice::Gamepad, "help_1_pad.png"},
    };
    // Crosses every opening device with every later one, sixteen pairs, including a change to the
    // same device.
    for (const Case& opened : cases) {
        // The last device is shared state outside the overlay, so it is set before opening to
        // decide the first picture.
        engine::LastInputDevice::noteUsed(opened.device);
        ASSERT_NE(open(&delegate), nullptr);
        EXPECT_EQ(pageFrame(), opened.firstPage);
        // Picking up another device while reading turns the page's picture to it.
        for (const Case& later : cases) {
            engine::LastInputDevice::noteUsed(later.device);
            step();
            EXPECT_EQ(pageFrame(), later.firstPage) << "opened with " << opened.firstPage;
        }
        // The other pages are the same for every device, and page 1 comes back as the last one used.
        press(TAG_NEXT);
        // The inner loop ended on the gamepad. Changing the device while page 2 is showing checks
        // that the picture stays there and that page 1 later follows the newer device.
        engine::LastInputDevice::noteUsed(opened.device);
        step();
        EXPECT_EQ(pageFrame(), "help_2.png");
        press(TAG_PREVIOUS);
        EXPECT_EQ(pageFrame(), opened.firstPage);
        // Removes the overlay so that the next round's one does not open on top of it.
        help->removeFromParent();
    }
}

TEST_F(SceneHelpTest, CloseTellsTheDelegateAndRemovesTheOverlay) {
    ASSERT_NE(open(&delegate), nullptr);
    press(TAG_CLOSE);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(audio->playedEffects().back(), "sound/btn_ng.mp3");
    step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Closing leaves the advertisement banner as it is.
    EXPECT_EQ(host.count("hideAdView"), 0u);
}

TEST_F(SceneHelpTest, ClosesWithoutADelegate) {
    ASSERT_NE(open(nullptr), nullptr);
    press(TAG_CLOSE);
    EXPECT_EQ(audio->playedEffects().back(), "sound/btn_ng.mp3");
    step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SceneHelpTest, SwallowsEveryTouch) {
    bool reachedBelow = false;
    auto* below = engine::TouchOneByOneListener::create();
    // Returning true would claim the touch, so the flag would be set if the overlay let anything
    // through to the scene.
    below->onTouchBegan = [&](engine::Touch*) {
        reachedBelow = true;
        return true;
    };
    engine::Director::instance().getEventDispatcher().addListener(below, scene);
    ASSERT_NE(open(&delegate), nullptr);
    tap({300, 150});
    EXPECT_FALSE(reachedBelow);
}

struct LiftCase {
    const char* name;
    engine::Size frame;
    // The lift keeps the edge at 216 at least 100 above the visible bottom. A 639-high window
    // shows the design area from (852 - 639) / 2 = 106.5, and 206.5 is below 216, so no lift is
    // needed.
    float lift;
};

class SceneHelpLiftTest : public SceneHelpTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(SceneHelpLiftTest, PageStaysAHundredPointsAboveTheVisibleBottom) {
    // Set before opening, so that the overlay is laid out for this window.
    engine::Director::instance().setFrameSize(GetParam().frame);
    ASSERT_NE(open(&delegate), nullptr);
    // The page's lower edge, in the middle, is where the lift puts it.
    EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 216}).x, 568);
    EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 216}).y, 216 + GetParam().lift);
}

// The 520-point page stands at y 476, so its lower edge is at 216. A 1136 × 500 window shows
// the design area from y 176: the edge must be at 276, 60 points higher.
INSTANTIATE_TEST_SUITE_P(Screens, SceneHelpLiftTest,
                         ::testing::Values(LiftCase{"Wide", {1136, 639}, 0},
                                           LiftCase{"FullHeight", {1136, 852}, 0},
                                           LiftCase{"VeryWide", {1136, 500}, 60}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
