/*
 * Checks how the app starts, goes to the background and comes back. The tests call launch() before
 * they move the runner between background and foreground, then look at what reached the director,
 * the recording audio backend and the recording host. The last test puts a desktop host in place
 * of the recording one and reads the reminders back from its file.
 */
#include "game/app/AppDelegate.h"

#include "engine/core/Director.h"
#include "game/app/SceneTitle.h"
#include "game/app/TitleTestFixture.h"
#include "game/battle/SceneGame.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/LoggingDialogs.h"

#include <chrono>

namespace {

const std::string FIRST_REMINDER = "Gが...Gがッ！！！";
const std::string SECOND_REMINDER = "Gが増加しています！そろそろ駆除しませんか？";

using AppDelegateTest = TitleTestFixture;

TEST_F(AppDelegateTest, LaunchSetsUpTheEngineAndRunsTheTitle) {
    launch();
    engine::Director& director = engine::Director::instance();
    EXPECT_NE(director.getView(), nullptr);
    EXPECT_EQ(director.getWinSize(), engine::Size(1136, 852));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(director.getRunningScene(), nullptr);
    // The next line dereferences begin(), so an empty scene has to stop the test here.
    ASSERT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SceneTitle*>(*director.getRunningScene()->getChildren().begin()), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopPausesMusicAndSchedulesBothReminders) {
    launch();
    // The launch makes host calls of its own, such as the registration request on a fresh install,
    // and the comparison below takes the whole list.
    host.calls.clear();
    runner.enterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_EQ(audio->callsOf(engine::AudioCall::Operation::PauseMusic).size(), 1u);
    // The order counts too: each id is cancelled before it is scheduled again. The delays are in
    // seconds, 259200 being three days and 86400 one day.
    const std::vector<HostCall> expected = {
        {"cancelLocalNotification", {"1"}},
        {"showLocalNotification", {FIRST_REMINDER, "259200", "1"}},
        {"cancelLocalNotification", {"2"}},
        {"showLocalNotification", {SECOND_REMINDER, "86400", "2"}},
    };
    EXPECT_EQ(host.calls, expected);
}

TEST_F(AppDelegateTest, BackgroundTwiceLeavesOneReminderOfEachIdAndForegroundKeepsThem) {
    launch();
    runner.enterBackground();
    runner.enterForeground();
    runner.enterBackground();
    // Pending texts are grouped by id, so a reminder scheduled twice without its cancel would show
    // as a second text under the same id.
    const std::map<int, std::vector<std::string>> expected = {{1, {FIRST_REMINDER}}, {2, {SECOND_REMINDER}}};
    EXPECT_EQ(host.getPendingNotifications(), expected);

    runner.enterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_EQ(audio->callsOf(engine::AudioCall::Operation::ResumeMusic).size(), 2u);
    EXPECT_EQ(host.getPendingNotifications(), expected);
}

TEST_F(AppDelegateTest, LeavingDuringABattleOpensItsPausePopUpOnce) {
    launch(); // the first battle, its help open
    tap();
    // Lets the change from title to battle finish, since the cast below needs the battle to be the
    // running scene.
    runner.step(90);
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* battle = dynamic_cast<SceneGame*>(*running->getChildren().begin());
    ASSERT_NE(battle, nullptr);

    // Two full rounds, because a pop-up opened on each departure would only show as a duplicate on
    // the second.
    runner.enterBackground();
    runner.enterForeground();
    runner.enterBackground();
    runner.enterForeground();
    size_t pausePopUps = 0;
    for (engine::Node* child : battle->getChildren()) {
        pausePopUps += child->getTag() == SceneGame::TAG_POPUP_PAUSE ? 1 : 0;
    }
    EXPECT_EQ(pausePopUps, 1u);
    EXPECT_TRUE(engine::Director::instance().isPaused());
}

TEST_F(AppDelegateTest, TheDesktopHostKeepsOneReminderOfEachIdInItsFile) {
    LoggingDialogs dialogs;
    std::string file = saveState.getFolder() + "/" + DesktopHost::NOTIFICATION_FILE;
    DesktopHost desktop(dialogs, file, "tester", [] {});
    NativeLauncher::setHost(&desktop);
    launch();
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    runner.enterBackground();
    runner.enterForeground();
    runner.enterBackground();
    // The launcher holds a pointer to a host local to this test, so the fixture's host goes back
    // before that one is destroyed.
    NativeLauncher::setHost(&host);

    // What a later run of the game finds in the file.
    NotificationStore reread(file);
    ASSERT_EQ(reread.getPending().size(), 2u);
    EXPECT_EQ(reread.getPending().at(1).text, FIRST_REMINDER);
    EXPECT_EQ(reread.getPending().at(2).text, SECOND_REMINDER);
    // Due times are absolute seconds since the epoch. The five seconds of tolerance cover the time
    // that passes between taking `now` and the last scheduling.
    EXPECT_NEAR(static_cast<double>(reread.getPending().at(1).dueTime),
                static_cast<double>(now.count() + 259200), 5);
    EXPECT_NEAR(static_cast<double>(reread.getPending().at(2).dueTime),
                static_cast<double>(now.count() + 86400), 5);
}

} // namespace
