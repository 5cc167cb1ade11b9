/*
 * Directions, presses and keys are sent to the MenuFocus singleton, and the tests check which
 * button holds the focus and which ones were clicked. Buttons log their names through click
 * listeners, so a focus that merely moves leaves the log empty. The focus depends on what the
 * scene holds at the time, so tests that add or remove a pop-up call update() before they look at
 * it again. Key handling returns whether the menu took the key or left it to the game.
 */
#include "engine/ui/MenuFocus.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchTracker.h"
#include "engine/ui/Button.h"
#include "engine/ui/FixtureTest.h"
#include "engine/ui/ScrollView.h"
#include "support/ModalLayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Buttons of the fixture sheet (40 × 20) that log their clicks by name.
class MenuFocusTest : public zerbtest::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
    }

    Button* addButton(Node* parent, const std::string& name, Vec2 position) {
        Button* button = Button::create("btn_normal.png");
        button->setPosition(position);
        button->setName(name);
        // The name is captured by value, because the listener runs long after the reference passed
        // in has ended.
        button->addClickEventListener([this, name](Ref*) { clicks.push_back(name); });
        parent->addChild(button);
        return button;
    }

    /// A full-window layer that swallows every touch, as the game's pop-ups are.
    Layer* addPopUp() { return zerbtest::addModalLayer(scene); }

    // An empty name stands for no focus, so the tests can compare texts without a null check.
    std::string focused() const {
        Button* button = focus.getFocused();
        return button != nullptr ? button->getName() : "";
    }

    // The singleton is shared by all the tests, while the finger tracker and the click log are new
    // for each one.
    MenuFocus& focus = MenuFocus::instance();
    TouchTracker fingers;
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(MenuFocusTest, TheFocusGoesToTheNearestButtonTheWayAsked) {
    // A menu around the middle of the screen (568, 426):
    //      top
    // left mid  right   far-right
    //      low
    addButton(scene, "mid", {568, 426});
    addButton(scene, "top", {568, 560});
    addButton(scene, "low", {560, 300});
    addButton(scene, "left", {400, 430});
    addButton(scene, "right", {700, 420});
    addButton(scene, "far-right", {900, 426});
    EXPECT_EQ(focused(), "");

    struct Step {
        Vec2 direction;
        std::string then;
    };
    // The first move has no focus to start from, so it shows it on mid, the button at the middle,
    // and goes no further. At far-right nothing lies beyond, so the focus stays, yet move() still
    // returns true. From low, a step left reaches left although that button is 130 higher.
    const Step steps[] = {
        {{1, 0}, "mid"},  {{1, 0}, "right"}, {{1, 0}, "far-right"}, {{1, 0}, "far-right"}, {{-1, 0}, "right"},
        {{-1, 0}, "mid"}, {{0, 1}, "top"},   {{0, -1}, "mid"},      {{0, -1}, "low"},      {{-1, 0}, "left"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(focus.move(step.direction));
        EXPECT_EQ(focused(), step.then) << "towards " << step.direction.x << ", " << step.direction.y;
    }
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";

    // The ring lies on the director's overlay around the focused button.
    Node* overlay = Director::instance().getOverlay();
    ASSERT_NE(overlay, nullptr);
    // The ring is the overlay's one child and goes away when the focus is cleared.
    EXPECT_EQ(overlay->getChildrenCount(), 1u);
    focus.clear();
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
}

TEST_F(MenuFocusTest, OnlyButtonsAboveAPopUpCountAndItsDefaultIsPressedAtOnce) {
    addButton(scene, "beneath", {568, 426});
    EXPECT_TRUE(focus.press(fingers));
    EXPECT_EQ(focused(), "beneath") << "on a full screen the first press shows the focus";
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(focus.press(fingers));
    EXPECT_EQ(clicks, (std::vector<std::string>{"beneath"}));

    Layer* popUp = addPopUp();
    // Both buttons are 120 from the middle x of 568 and at the same height, so distance cannot
    // decide between them.
    addButton(popUp, "yes", {448, 300});
    addButton(popUp, "no", {688, 300});
    focus.update();
    EXPECT_EQ(focused(), "") << "a focus beneath the pop-up goes";
    clicks.clear();
    EXPECT_TRUE(focus.press(fingers));
    EXPECT_EQ(clicks, (std::vector<std::string>{"yes"})) << "of two as near, the left one";
    // Nothing lies above either button, so this move changes no row but still counts as handled;
    // the next one goes right to "no".
    EXPECT_TRUE(focus.move({0, 1}));
    EXPECT_TRUE(focus.move({1, 0}));
    EXPECT_EQ(focused(), "no");

    popUp->removeFromParent();
    focus.update();
    // The focused button went with the pop-up, and the focus does not return by itself to
    // "beneath".
    EXPECT_EQ(focused(), "");
}

TEST_F(MenuFocusTest, BackPressesTheBackButtonAndKeysReachTheGameWhereNoButtonIs) {
    EXPECT_FALSE(focus.handleKey(KeyCode::Enter, true, fingers)) << "no button: the game's key";
    EXPECT_FALSE(focus.handleKey(KeyCode::Enter, false, fingers));

    addButton(scene, "ok", {568, 426});
    EXPECT_FALSE(focus.back(fingers)) << "no back button";
    // An ordinary button does not answer Escape. Without a back button both the press and the
    // release are left to the game.
    EXPECT_FALSE(focus.handleKey(KeyCode::Escape, true, fingers));
    EXPECT_FALSE(focus.handleKey(KeyCode::Escape, false, fingers));
    Button* close = addButton(scene, "close", {1000, 700});
    close->setBackButton(true);
    EXPECT_TRUE(focus.handleKey(KeyCode::Escape, true, fingers));
    EXPECT_TRUE(focus.handleKey(KeyCode::Escape, false, fingers)) << "its release goes with it";
    EXPECT_EQ(clicks, (std::vector<std::string>{"close"}));

    // Arrow keys belong to the menu as long as there are buttons to move between, while X is left
    // to the game even then.
    EXPECT_TRUE(focus.handleKey(KeyCode::Right, true, fingers));
    EXPECT_TRUE(focus.handleKey(KeyCode::Right, false, fingers));
    EXPECT_FALSE(focus.handleKey(KeyCode::X, true, fingers));

    close->setEnabled(false);
    EXPECT_FALSE(focus.back(fingers)) << "a disabled button cannot be pressed";
}

TEST_F(MenuFocusTest, AButtonScrolledOutOfItsListScrollsBackInWhenTheFocusReachesIt) {
    // A list 300 high showing the top of a container 900 high, with a button near each end.
    Layer* container = Layer::create();
    container->setContentSize({300, 900});
    ScrollView* list = ScrollView::create({300, 300}, container);
    list->setPosition({400, 300});
    scene->addChild(list);
    // The offset is the list's height less the container's, 300 - 900 = -600, which shows
    // container heights 600 to 900. "first" at 860 is inside and "last" at 40 is far below.
    list->setContentOffset({0, -600});
    addButton(container, "first", {150, 860});
    addButton(container, "last", {150, 40});

    EXPECT_EQ(focus.findButtons().size(), 2u) << "the hidden one counts";
    // The first move shows the focus on "first", the nearer of the two to the middle of the
    // screen; the second goes down to the hidden button.
    EXPECT_TRUE(focus.move({0, -1}));
    EXPECT_EQ(focused(), "first");
    EXPECT_TRUE(focus.move({0, -1}));
    ASSERT_EQ(focused(), "last");
    // (20, 10) is the centre of a 40 × 20 button. Before scrolling, that of "last" lay at y 300 -
    // 600 + 40 = -260; now it must be inside the list's window, y 300 to 600.
    Vec2 shown = focus.getFocused()->convertToWorldSpace({20, 10});
    EXPECT_TRUE(Rect(400, 300, 300, 300).containsPoint(shown)) << shown.y;
    EXPECT_TRUE(focus.press(fingers));
    EXPECT_EQ(clicks, (std::vector<std::string>{"last"}));
}
