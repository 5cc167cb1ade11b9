/*
 * Starts real battles and compares the three control pictures with a table of what each input
 * device should show. The device is set through the shared last-used record, and a frame is run
 * before each check so that the battle can take up the change. The tests cover switching devices
 * in mid-battle, the pause pop-up, and the layout on three screen shapes.
 */
#include "game/battle/PartsGameControlHints.h"

#include "BattleTestFixture.h"
#include "engine/input/InputDevice.h"
#include "engine/input/VirtualSticks.h"
#include "engine/scene/Sprite.h"
#include "game/battle/SceneGame.h"
#include "game/store/SaveKeys.h"
#include "support/TwoStickBindings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

class PartsGameControlHintsTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        // As on the desktop: keys and a pad steer the two sticks.
        engine::VirtualSticks::instance().setBindings(zerbtest::twoStickBindings());
    }

    // Help is marked finished before the battle is created. The battle is kept in `game` so that a
    // test can pause or remove it; the result is null when the tagged child is missing or of
    // another type, so callers assert on it first.
    PartsGameControlHints* startBattle() {
        SaveKeys::helpFinished.write(1);
        game = SceneGame::create();
        scene->addChild(game);
        return dynamic_cast<PartsGameControlHints*>(game->getChildByTag(SceneGame::TAG_CONTROL_HINTS));
    }

    SceneGame* game = nullptr;
};

struct DeviceCase {
    engine::InputDevice device;
    /// The movement, attack and pause pictures; empty when none are shown.
    std::array<const char*, 3> frames;
};

// The order matters: the pause test takes row 3 as the gamepad and row 0 as "nothing shown".
const DeviceCase DEVICES[] = {
    {engine::InputDevice::Touch, {"", "", ""}},
    {engine::InputDevice::Mouse, {"hint_keys_move.png", "hint_keys_attack.png", "hint_keys_pause.png"}},
    {engine::InputDevice::Keyboard, {"hint_keys_move.png", "hint_keys_attack.png", "hint_keys_pause.png"}},
    {engine::InputDevice::Gamepad, {"hint_pad_move.png", "hint_pad_attack.png", "hint_pad_pause.png"}},
};

void expectShown(const PartsGameControlHints& hints, const DeviceCase& expected, const std::string& when) {
    for (size_t i = 0; i < expected.frames.size(); ++i) {
        engine::Sprite* picture = hints.getPictures()[i];
        // A hidden picture counts as an empty name, whatever frame it still holds, which is how it
        // matches the empty strings of the touch row.
        std::string shown = picture->isVisible() ? picture->getSpriteFrameName() : "";
        EXPECT_EQ(shown, expected.frames[i]) << when << ", picture " << i;
    }
}

TEST_F(PartsGameControlHintsTest, TheBattleShowsTheControlsOfTheDeviceInHandAndFollowsAChange) {
    for (const DeviceCase& first : DEVICES) {
        engine::LastInputDevice::noteUsed(first.device);
        PartsGameControlHints* hints = startBattle();
        ASSERT_NE(hints, nullptr);
        step();
        expectShown(*hints, first, "at the start with " + std::string(first.frames[0]));
        // The device carries over between rounds: a battle begun with the mouse goes to touch,
        // mouse, keyboard and then gamepad. The failure message names only the device the battle
        // began with.
        for (const DeviceCase& next : DEVICES) {
            engine::LastInputDevice::noteUsed(next.device);
            step();
            expectShown(*hints, next, "switched from " + std::string(first.frames[0]));
        }
        game->removeFromParent();
        step();
    }
}

TEST_F(PartsGameControlHintsTest, UnderThePausePopUpNoneAreShown) {
    engine::LastInputDevice::noteUsed(engine::InputDevice::Gamepad);
    PartsGameControlHints* hints = startBattle();
    ASSERT_NE(hints, nullptr);
    step();
    expectShown(*hints, DEVICES[3], "in play");
    game->tapPause();
    step();
    // The gamepad is still the last device used, so only the pause can have hidden the pictures.
    expectShown(*hints, DEVICES[0], "paused");
}

TEST_F(PartsGameControlHintsTest, OnEveryScreenShapePicturesKeepClearOfEachOtherAndOfTheSticks) {
    engine::LastInputDevice::noteUsed(engine::InputDevice::Keyboard);
    // 16:9, a 4:3 tablet and a 21:9 phone, whose visible band is shortest.
    for (engine::Size frame : {engine::Size{1136, 639}, engine::Size{1024, 768}, engine::Size{2520, 1080}}) {
        engine::Director::instance().setFrameSize(frame);
        PartsGameControlHints* hints = startBattle();
        ASSERT_NE(hints, nullptr);
        const engine::Director& director = engine::Director::instance();
        const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
        // Grows as the loop runs: the first picture is tested against the two sticks, the third
        // against the sticks and both earlier pictures.
        std::vector<engine::Rect> taken;
        for (int tag : {SceneGame::TAG_STICK_LEFT, SceneGame::TAG_STICK_RIGHT}) {
            ASSERT_NE(game->getChildByTag(tag), nullptr);
            taken.push_back(game->getChildByTag(tag)->getBoundingBox());
        }
        for (engine::Sprite* picture : hints->getPictures()) {
            engine::Rect box = picture->getBoundingBox();
            std::string what = picture->getSpriteFrameName() + " on " + std::to_string(frame.width);
            // Two opposite corners are enough, since a box whose lowest and highest corners lie in
            // the visible rectangle lies in it entirely.
            EXPECT_TRUE(visible.containsPoint({box.getMinX(), box.getMinY()})) << what;
            EXPECT_TRUE(visible.containsPoint({box.getMaxX(), box.getMaxY()})) << what;
            for (const engine::Rect& other : taken) {
                EXPECT_FALSE(box.intersectsRect(other)) << what;
            }
            taken.push_back(box);
        }
        game->removeFromParent();
        step();
    }
}

} // namespace
