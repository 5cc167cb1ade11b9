/*
 * Runs the title screen from launch to the scene that follows it: its picture and call to start,
 * the registration request, the banner, the save warning, and the touches and keys that start or
 * quit the game. Tests set saved values or the expected device first, show the title, then send
 * input and step frames. Results are read from the running scene and from the calls recorded by
 * the host and audio backends. A start runs as a transition, so the next scene's class is checked
 * only after enough frames have passed.
 */
#include "game/app/SceneTitle.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputDevice.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/TitleTestFixture.h"
#include "game/screens/PopUpLayer.h"
#include "game/store/SaveKeys.h"

#include <optional>

namespace {

class SceneTitleTest : public TitleTestFixture {
protected:
    // Gives null once another scene has replaced the title, but needs some scene to be running.
    SceneTitle* title() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<SceneTitle*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }
    /// The class of the running scene's first layer.
    std::string runningLayerClass() const {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        return scene->getChildrenCount() == 0 ? "" : (*scene->getChildren().begin())->getClassName();
    }
};

TEST_F(SceneTitleTest, ShowsTheTitlePictureInTheMiddle) {
    launch();
    ASSERT_NE(title(), nullptr);
    engine::Sprite* picture = nullptr;
    for (engine::Node* child : title()->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && sprite->getSpriteFrameName() == "top.png") {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr) << "frame \"top.png\" of image/common-hd.plist";
    EXPECT_EQ(picture->getPosition(), engine::Vec2(568, 426));
    EXPECT_EQ(audio->callsOf(engine::AudioCall::Operation::PreloadEffect).size(), 1u);
}

struct CallCase {
    engine::InputDevice expected;
    const char* call;
};

class SceneTitleCallTest : public SceneTitleTest, public ::testing::WithParamInterface<CallCase> {
protected:
    // The expected device is static and would outlast the test, so touch is put back for the tests
    // that follow.
    void TearDown() override {
        engine::LastInputDevice::setExpected(engine::InputDevice::Touch);
        SceneTitleTest::TearDown();
    }
};

TEST_P(SceneTitleCallTest, TheCallToStartSaysWhatStartsTheGameOnThisPlatform) {
    // Set before the launch, so that the title is built with this device already expected.
    engine::LastInputDevice::setExpected(GetParam().expected);
    launch();
    engine::Node* call = nullptr;
    for (engine::Node* child : title()->getChildren()) {
        // The call is not a direct child of the title but sits one level down, so every child is
        // asked for the tag and the first hit is kept.
        call = call != nullptr ? call : child->getChildByTag(SceneTitle::TAG_CALL);
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(call);
    ASSERT_NE(sprite, nullptr) << GetParam().call;
    EXPECT_EQ(sprite->getSpriteFrameName(), GetParam().call);
    // In the room the picture leaves for it, 620 points from its top.
    EXPECT_EQ(sprite->getParent()->convertToWorldSpace(sprite->getPosition()), engine::Vec2(568, 232));
}

// A phone expects touches; a desktop its keyboard and mouse.
INSTANTIATE_TEST_SUITE_P(Platforms, SceneTitleCallTest,
                         ::testing::Values(CallCase{engine::InputDevice::Touch, "title_call_tap.png"},
                                           CallCase{engine::InputDevice::Keyboard, "title_call_keys.png"}));

TEST_F(SceneTitleTest, RegistrationIsRequestedWhenNoUsableUserIdIsStored) {
    struct Case {
        // No value means the key is absent, which is a different case from a stored empty text.
        std::optional<std::string> storedId;
        bool requested;
    };
    // An id counts when it begins with a number other than zero: "42abc" passes, while "abc" and
    // "-0" do not. The last id exceeds even an unsigned 64-bit integer, so a check that fails on
    // overflow would wrongly ask for registration again.
    const Case cases[] = {
        {std::nullopt, true},
        {"0", true},
        {"", true},
        {"abc", true},
        {"-0", true},
        {"123", false},
        {"42abc", false},
        // Long ids as the ranking server issues them count as registered, however long.
        {"4829173650192837465", false},
        {"99999999999999999999", false},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        // Without this the id of the previous row would remain, and the absent case would not be
        // absent.
        engine::KeyValueStore::instance().removeKey(SaveKeys::userId.key);
        if (c.storedId) {
            SaveKeys::userId.write(*c.storedId);
        }
        SceneTitle::initData();
        EXPECT_EQ(host.count("registration"), c.requested ? 1u : 0u)
            << (c.storedId ? *c.storedId : "(absent)");
    }
}

TEST_F(SceneTitleTest, AFreshInstallAsksForRegistrationOnceAtStart) {
    launch();
    EXPECT_EQ(host.count("registration"), 1u);
}

TEST_F(SceneTitleTest, TheBannerComesAfterAboutEightTenthsOfASecond) {
    launch();
    // At 60 frames a second, 40 frames are about 0.67 seconds and the 20 after them make one
    // second, so the banner has to appear between the two.
    runner.step(40);
    EXPECT_EQ(host.count("showAdView"), 0u);
    runner.step(20);
    EXPECT_EQ(host.count("showAdView"), 1u);
}

TEST_F(SceneTitleTest, ATouchLeadsIntoABattleOrHomeByTheHelpFlag) {
    struct Case {
        int helpFinished;
        std::string layerClass;
    };
    // Only 0 leads to the battle; the 5 shows that any other value is not required to be exactly
    // 1.
    const Case cases[] = {{0, "SceneGame"}, {1, "SceneHome"}, {5, "SceneHome"}};
    for (const Case& c : cases) {
        // Ends the scene that the previous case led to, so each case begins at a new title with
        // its own flag.
        engine::Director::instance().reset();
        SaveKeys::helpFinished.write(c.helpFinished);
        engine::Director::instance().runWithScene(SceneTitle::scene());
        tap();
        EXPECT_TRUE(engine::Director::instance().isInTransition());
        runner.step(70);
        EXPECT_EQ(runningLayerClass(), c.layerClass) << "help flag " << c.helpFinished;
    }
}

TEST_F(SceneTitleTest, TwoQuickTouchesStartOneTransition) {
    launch();
    tap({100, 100}, 0);
    ASSERT_FALSE(title()->isAcceptingTouches());
    // Even if touches reached the title during the fade, it would decline them.
    engine::Director::instance().getEventDispatcher().setEnabled(true);
    // With the dispatcher enabled again, only the title's own refusal can stop this touch; a
    // second start sound would betray it.
    tap({200, 200}, 1);
    EXPECT_EQ(startSounds(), 1u);
    runner.step(70);
    EXPECT_EQ(runningLayerClass(), "SceneGame");
    EXPECT_FALSE(engine::Director::instance().isInTransition());
}

TEST_F(SceneTitleTest, ASaveThatCannotBeWrittenIsToldOnceBeforeTheFirstTouch) {
    launch();
    EXPECT_EQ(title()->getChildByTag(SceneTitle::TAG_SAVE_WARNING), nullptr) << "the store is writable";

    // A folder that cannot hold the file: the values live in memory for this run.
    engine::Director::instance().reset();
    // The "missing" folder does not exist, so the store cannot create its file there.
    engine::KeyValueStore::instance().open(saveState.getFolder() + "/missing/save.db");
    ASSERT_FALSE(engine::KeyValueStore::instance().isPersistent());
    // Written after the store is reopened, so the flag lives in memory only; reaching SceneHome at
    // the end shows that it can still be read.
    SaveKeys::helpFinished.write(1);
    engine::Director::instance().runWithScene(SceneTitle::scene());
    engine::Node* warning = title()->getChildByTag(SceneTitle::TAG_SAVE_WARNING);
    ASSERT_NE(dynamic_cast<PopUpLayer*>(warning), nullptr);

    tap();
    EXPECT_FALSE(engine::Director::instance().isInTransition()) << "the warning takes the touches";
    // This touch lands on the pop-up's OK button, and the one after it reaches the title again.
    tap({568, 300});
    EXPECT_EQ(title()->getChildByTag(SceneTitle::TAG_SAVE_WARNING), nullptr) << "OK closes it";
    tap();
    runner.step(70);
    EXPECT_EQ(runningLayerClass(), "SceneHome");
}

TEST_F(SceneTitleTest, TheBackKeyAsksToQuitAndAnyOtherKeyStarts) {
    launch();
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Back}) {
        // Cleared for each key, so that the counts of 0 and 1 belong to this key alone.
        host.calls.clear();
        runner.key(key, true);
        EXPECT_EQ(host.count("showFinish"), 0u) << engine::keyCodeName(key) << " pressed";
        runner.key(key, false);
        EXPECT_EQ(host.count("showFinish"), 1u) << engine::keyCodeName(key) << " released";
    }
    EXPECT_EQ(startSounds(), 0u);

    runner.key(engine::KeyCode::Q, true);
    EXPECT_EQ(startSounds(), 0u) << "on the release, as the back key";
    runner.key(engine::KeyCode::Q, false);
    // The release of Q has already started the game, so Enter must not add a second start.
    runner.pressKey(engine::KeyCode::Enter);
    EXPECT_EQ(startSounds(), 1u) << "one start, as with touches";
    // Still the single call from the Back key's turn, as the calls were last cleared before it;
    // neither Q nor Enter asked to quit.
    EXPECT_EQ(host.count("showFinish"), 1u);
    EXPECT_TRUE(engine::Director::instance().isInTransition());
}

} // namespace
