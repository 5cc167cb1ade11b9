/*
 * Drives the result screen from its creation to the return home and checks the saved records, the
 * score upload, the layout, the count-up, the skip and the share button. A Records value goes
 * through open() into SceneResult::create, which stores the bests at once. tick() then advances
 * the screen while getState() tells the phase: 2 × row while a row counts, 2 × row + 1 while its
 * record stamp runs, STATE_FINISHED at the end. Saved values must be written before open(), since
 * they decide which rows are records.
 */
#include "game/screens/SceneResult.h"

#include "../battle/BattleTestFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/label/Label.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "game/battle/SceneGame.h"
#include "game/online/LocalHttpServer.h"
#include "game/online/MainLoopPump.h"
#include "game/online/RankingServer.h"
#include "game/screens/SceneHome.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Records = SceneResult::records;

constexpr float TICK = SceneResult::TICK_SECONDS;
// A row reaches its full value on tick 15 and uses one more tick to finish, in which it either
// starts its stamp or hands over to the next row.
constexpr int TICKS_PER_ROW = SceneResult::COUNT_STEPS + 1;

/// The five bests, in row order: stages cleared, high score, combo, coins, kills.
using Bests = std::array<int, SceneResult::ROW_COUNT>;

// The order must match the rows of Bests, because storeBests() and readBests() pair keys and
// values by index alone.
const std::array<const IntKey*, SceneResult::ROW_COUNT> BEST_KEYS{
    &SaveKeys::bestStagesCleared, &SaveKeys::highScore, &SaveKeys::bestCombo, &SaveKeys::bestCoinsInBattle,
    &SaveKeys::bestKillCount};

void storeBests(const Bests& bests) {
    for (size_t row = 0; row < bests.size(); ++row) {
        BEST_KEYS[row]->write(bests[row]);
    }
}

Bests readBests() {
    Bests bests{};
    for (size_t row = 0; row < bests.size(); ++row) {
        bests[row] = BEST_KEYS[row]->read();
    }
    return bests;
}

class SceneResultTest : public zerbtest::BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        // Uploads in these tests go nowhere unless a test starts a server of its own.
        savedBaseUrl = RankingServer::getBaseUrl();
        RankingServer::setBaseUrl(LocalHttpServer::unusedBaseUrl());
    }

    // Requests still pending are cancelled before the earlier address comes back, so nothing
    // started here carries on into the next test.
    void TearDown() override {
        BattleTestFixture::TearDown();
        engine::HttpClient::instance().cancelAll();
        RankingServer::setBaseUrl(savedBaseUrl);
    }

    // On failure `result` and `root` stay null, and the helpers that use them must not be called;
    // tests therefore assert the returned pointer first.
    SceneResult* open(const Records& battle) {
        SceneResult* created = SceneResult::create(battle);
        if (created != nullptr) {
            scene->addChild(created, 5);
            take(created);
        }
        return created;
    }

    /// Makes `shown` the result screen the test works on.
    void take(SceneResult* shown) {
        // The layout root is recognised by what it contains: it is the child that holds the lift
        // reference. The helpers for values, marks and buttons search below it.
        result = shown;
        for (engine::Node* child : result->getChildren()) {
            if (child->getChildByTag(SceneResult::TAG_LIFT_REFERENCE) != nullptr) {
                root = child;
            }
        }
    }

    /// One tick of the count-up (and 0.05 s of every action).
    void tick(int count = 1) { step(count, TICK); }

    /// Ticks until the state is `state`; false when it never comes.
    bool tickUntilState(int state, int limit = 400) {
        // The limit keeps a stuck count-up from hanging the test. Five record rows need no more
        // than 5 × (16 + 6) = 110 ticks, far below 400.
        for (int i = 0; i < limit && result->getState() != state; ++i) {
            tick();
        }
        return result->getState() == state;
    }

    /// Runs the count-up to its end and the buttons' 1 s of fading and moving.
    void finish() {
        // A failed ASSERT returns from finish() alone; the calling test goes on with its next
        // line.
        ASSERT_TRUE(tickUntilState(SceneResult::STATE_FINISHED));
        // 21 ticks of 0.05 s make 1.05 s, just past the end of the one-second animation.
        tick(21);
    }

    engine::Label* value(int row) const {
        return dynamic_cast<engine::Label*>(root->getChildByTag(SceneResult::FIRST_VALUE_TAG + row));
    }
    engine::Node* mark(int row) const { return root->getChildByTag(SceneResult::FIRST_MARK_TAG + row); }
    engine::Button* button(int tag) const { return dynamic_cast<engine::Button*>(root->getChildByTag(tag)); }

    /// The buttons and labels showOk laid on the result layer itself.
    std::vector<engine::Button*> shareButtons() const {
        // Looks at direct children only. OK and skip lie inside the layout root, so they are not
        // counted, and a second share button added by mistake would show up here.
        std::vector<engine::Button*> found;
        for (engine::Node* child : result->getChildren()) {
            if (auto* b = dynamic_cast<engine::Button*>(child)) {
                found.push_back(b);
            }
        }
        return found;
    }
    std::vector<engine::Label*> shareCaptions() const {
        std::vector<engine::Label*> found;
        for (engine::Node* child : result->getChildren()) {
            // The caption carries no tag the test could use, so it is recognised by its text.
            if (auto* label = dynamic_cast<engine::Label*>(child);
                label && label->getString() == "ツイート") {
                found.push_back(label);
            }
        }
        return found;
    }

    size_t effectCount(const std::string& file) const {
        std::vector<std::string> effects = audio->playedEffects();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), file));
    }

    std::vector<uint8_t> markOpacities() const {
        std::vector<uint8_t> opacities;
        for (int row = 0; row < SceneResult::ROW_COUNT; ++row) {
            opacities.push_back(mark(row)->getOpacity());
        }
        return opacities;
    }

    void press(engine::Node* node) { tap(worldPositionOf(node)); }

    std::string savedBaseUrl;
    SceneResult* result = nullptr;
    engine::Node* root = nullptr;
};

// Saving the records -------------------------------------------------------------------------

struct RecordCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // in the table and hold only letters, digits and underscores.
    const char* name;
    Bests before;
    int coinBalance;
    int battles;
    // Grows by the battle's whole kill count, not by the difference, and only when that count
    // beats the stored best: 81 kills against a best of 80 turn 300 into 381, while 80 kills leave
    // it at 300.
    int killTally;
    Records battle;
    Bests after;
    // The battle's coins are added whether or not they are a record: 500 + 40 = 540 although the
    // best stays at 100.
    int coinBalanceAfter;
    int killTallyAfter;
    /// Opacity of the five marks at the end: 255 on every row not below its best.
    std::vector<uint8_t> marks;
};

// GoogleTest finds this overload by its parameter type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneResultRecordTest : public SceneResultTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(SceneResultRecordTest, StoresTheBestsAtOnceAndMarksEveryRowNotBelowThem) {
    const RecordCase& c = GetParam();
    storeBests(c.before);
    SaveKeys::coinBalance.write(c.coinBalance);
    SaveKeys::battlesFinished.write(c.battles);
    SaveKeys::killTally.write(c.killTally);

    ASSERT_NE(open(c.battle), nullptr);
    // Read before any tick, so the records must already be saved when the screen appears; leaving
    // during the count-up cannot lose them.
    EXPECT_EQ(readBests(), c.after);
    EXPECT_EQ(SaveKeys::coinBalance.read(), c.coinBalanceAfter);
    EXPECT_EQ(SaveKeys::battlesFinished.read(), c.battles + 1);
    EXPECT_EQ(SaveKeys::killTally.read(), c.killTallyAfter);

    finish();
    EXPECT_EQ(markOpacities(), c.marks);
    // Without a skip each record row plays its own sound, so the number of sounds equals the
    // number of visible marks.
    size_t records = static_cast<size_t>(std::count(c.marks.begin(), c.marks.end(), 255));
    EXPECT_EQ(effectCount("sound/highscore.mp3"), records);
    for (int row = 0; row < SceneResult::ROW_COUNT; ++row) {
        EXPECT_FLOAT_EQ(mark(row)->getScaleX(), 1.0f) << row;
    }
    // The label ends on this battle's score, even where the stored high score is larger.
    EXPECT_EQ(value(1)->getString(), Utility::putComma(c.battle.scoreCount));
}

// A mark means "not below the best as it was before the battle", so equality counts: a score of
// 1234 against 1234 is marked though the stored value does not change, and zero coins are marked
// against a best of zero. In the third case 79 kills miss the best of 80 by one, so the row stays
// unmarked and the tally stays at 300.
const RecordCase RECORD_CASES[] = {
    {"FirstBattleEver",
     {0, 0, 0, 0, 0},
     0,
     0,
     0,
     {3, 1234, 12, 0, 45},
     {3, 1234, 12, 0, 45},
     0,
     45,
     {255, 255, 255, 255, 255}},
    {"ScoreEqualToTheHighScore",
     {5, 1234, 20, 100, 80},
     500,
     7,
     300,
     {2, 1234, 9, 40, 30},
     {5, 1234, 20, 100, 80},
     540,
     300,
     {0, 255, 0, 0, 0}},
    {"FewerKillsThanTheBestKeepTheTally",
     {5, 9000, 20, 100, 80},
     500,
     7,
     300,
     {6, 100, 21, 101, 79},
     {6, 9000, 21, 101, 80},
     601,
     300,
     {255, 0, 255, 255, 0}},
    {"ANewBestKillCountAddsToTheTally",
     {5, 9000, 20, 100, 80},
     500,
     7,
     300,
     {1, 10, 1, 1, 81},
     {5, 9000, 20, 100, 81},
     501,
     381,
     {0, 0, 0, 0, 255}},
    {"EqualKillsKeepTheTally",
     {5, 9000, 20, 100, 80},
     0,
     7,
     300,
     {0, 0, 0, 0, 80},
     {5, 9000, 20, 100, 80},
     0,
     300,
     {0, 0, 0, 0, 255}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneResultRecordTest, testing::ValuesIn(RECORD_CASES),
                         [](const testing::TestParamInfo<RecordCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

// The battle's 1200 points are below the saved 5000, so the body tells which of the two values is
// sent.
TEST_F(SceneResultTest, UploadsTheStoredHighScoreNotThisBattles) {
    LocalHttpServer server{[](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer{200, "ok"};
    }};
    RankingServer::setBaseUrl(server.getBaseUrl());
    SaveKeys::userId.write("4817263590");
    SaveKeys::highScore.write(5000);
    zerbtest::LogCapture log(engine::log::Level::Debug);

    ASSERT_NE(open({1, 1200, 3, 4, 5}), nullptr);
    ASSERT_TRUE(server.waitForRequests(1));
    std::vector<LocalHttpServer::Request> requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/Zerb/sendscore.php");
    EXPECT_EQ(requests[0].body, "userid=4817263590&high=5000");
    EXPECT_EQ(log.count("DataManagerGame::sendScore() URL:" + server.getBaseUrl() + "/Zerb/sendscore.php"),
              1u);
    // The server having seen the request is not enough: the main loop has to be pumped until the
    // client hands over the answer and it is logged.
    EXPECT_TRUE(pumpUntil([&] { return log.count("DataManagerGame::sendScore() responseStr:ok") == 1; }));
}

TEST_F(SceneResultTest, ANewHighScoreIsUploaded) {
    LocalHttpServer server{[](const LocalHttpServer::Request&) { return LocalHttpServer::Answer{200, ""}; }};
    RankingServer::setBaseUrl(server.getBaseUrl());
    SaveKeys::highScore.write(5000);
    ASSERT_NE(open({1, 7300, 3, 4, 5}), nullptr);
    ASSERT_TRUE(server.waitForRequests(1));
    // No user id was saved in this test, so the id is sent as 0. The score is the new one, which
    // shows that the best is stored before the upload reads it.
    EXPECT_EQ(server.getRequests()[0].body, "userid=0&high=7300");
}

TEST_F(SceneResultTest, TheUploadReachesTheServerAfterTheBattleHasGone) {
    LocalHttpServer server{[](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer{200, "ok"};
    }};
    RankingServer::setBaseUrl(server.getBaseUrl());
    SaveKeys::helpFinished.write(1);
    SaveKeys::highScore.write(5000);
    // A slow link: the upload is still connecting when the player has left the battle.
    server.stallConnections();
    SceneGame* battle = SceneGame::create();
    ASSERT_NE(battle, nullptr);
    scene->addChild(battle);
    // Here the battle itself opens the result screen and adds it as its own child, so the test has
    // to search for it and pass it to take() instead of calling open().
    battle->showResult();
    SceneResult* shown = nullptr;
    for (engine::Node* child : battle->getChildren()) {
        shown = shown != nullptr ? shown : dynamic_cast<SceneResult*>(child);
    }
    ASSERT_NE(shown, nullptr);
    take(shown);
    press(button(SceneResult::TAG_SKIP));
    // Gives OK the time to finish fading in and moving before it is pressed.
    tick(21);
    press(button(SceneResult::TAG_OK));
    step(61);
    ASSERT_NE(engine::Director::instance().getRunningScene(), scene);
    // Frees what the pool still holds from the old scene while the connection is stalled, so the
    // upload has to get through without the battle that started it.
    engine::AutoreleasePool::instance().drain();

    server.resumeConnections();
    // Filters by path, so that other requests to the same server cannot disturb the comparison.
    // The full list is compared later, which also rules out a second upload.
    auto uploads = [&server] {
        std::vector<std::string> bodies;
        for (const LocalHttpServer::Request& request : server.getRequests()) {
            if (request.path == "/Zerb/sendscore.php") {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    };
    ASSERT_TRUE(pumpUntil([&] { return !uploads().empty(); }));
    EXPECT_EQ(uploads(), (std::vector<std::string>{"userid=0&high=5000"}));
    // The answer comes back to nobody and is dropped.
    EXPECT_TRUE(pumpUntil([] { return engine::HttpClient::instance().getPendingCount() == 0; }));
}

TEST_F(SceneResultTest, WithoutItsLayoutTheBattleGoesHomeOnceTheRecordsAreSaved) {
    // An empty layout file makes the result screen fail to open, while the battle goes on with
    // showResult().
    overlayResources({{"image/Result_1.json", ""}});
    SaveKeys::helpFinished.write(1);
    SceneGame* battle = SceneGame::create();
    ASSERT_NE(battle, nullptr);
    scene->addChild(battle);
    DataManagerGame* data = DataManagerGame::sharedDataManager();
    data->setScoreCount(1200);
    data->setKillCount(8);
    data->setCoinCount(30);
    zerbtest::LogCapture log(engine::log::Level::Error);

    battle->showResult();
    // Checked before any frame is stepped: the saving must not depend on the screen having been
    // built. The balance starts empty, so it ends at the battle's 30 coins.
    EXPECT_EQ(SaveKeys::highScore.read(), 1200);
    EXPECT_EQ(SaveKeys::bestKillCount.read(), 8);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 30);
    EXPECT_EQ(SaveKeys::battlesFinished.read(), 1);
    EXPECT_EQ(log.count("the result screen could not be opened; the records are saved, going home"), 1u);
    step(61);
    engine::Scene* running = engine::Director::instance().getRunningScene();
    ASSERT_NE(running, scene);
    // The new scene's first child must be the home screen, which a mere change of scene would not
    // prove.
    EXPECT_NE(dynamic_cast<SceneHome*>(*running->getChildren().begin()), nullptr);
}

// The view ------------------------------------------------------------------------------------

TEST_F(SceneResultTest, StartsWithHiddenMarksAndOkAndTheSkipButtonReady) {
    ASSERT_NE(open({1, 2, 3, 4, 5}), nullptr);
    ASSERT_NE(root, nullptr);
    // The dimming layer has to be the first child, so that the layout is drawn over it.
    auto* background = dynamic_cast<engine::LayerColor*>(*result->getChildren().begin());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(background->getOpacity(), 100);
    EXPECT_EQ(background->getContentSize(), engine::Director::instance().getWinSize());
    for (int row = 0; row < SceneResult::ROW_COUNT; ++row) {
        EXPECT_EQ(mark(row)->getOpacity(), 0) << row;
        EXPECT_EQ(mark(row)->getLocalZOrder(), 2) << row;
    }
    // OK is both transparent and disabled. Opacity alone would leave a button that cannot be seen
    // but still takes touches.
    EXPECT_EQ(button(SceneResult::TAG_OK)->getOpacity(), 0);
    EXPECT_FALSE(button(SceneResult::TAG_OK)->isEnabled());
    EXPECT_EQ(root->getChildByTag(SceneResult::TAG_OK_COMPANION)->getOpacity(), 0);
    EXPECT_TRUE(button(SceneResult::TAG_SKIP)->isEnabled());
    EXPECT_TRUE(button(SceneResult::TAG_SKIP)->isVisible());
    EXPECT_EQ(button(SceneResult::TAG_SKIP)->getOpacity(), 255);
    EXPECT_TRUE(shareButtons().empty());
}

TEST_F(SceneResultTest, SwallowsEveryTouch) {
    bool reachedBelow = false;
    auto* below = engine::TouchOneByOneListener::create();
    below->onTouchBegan = [&](engine::Touch*) {
        reachedBelow = true;
        return true;
    };
    engine::Director::instance().getEventDispatcher().addListener(below, scene);
    ASSERT_NE(open({1, 2, 3, 4, 5}), nullptr);
    // The two taps fall at different ends of the screen, since the whole area has to be blocked
    // and not just the panel.
    tap({100, 100});
    tap({1000, 800});
    EXPECT_FALSE(reachedBelow);
}

struct LiftCase {
    const char* name;
    engine::Size frame;
    // In design points. A window 540 high shows the area from y (852 - 540) / 2 = 156, so the edge
    // must be at 256, 45 above its 211. At 639 the visible part begins at 106.5 and 206.5 would
    // do, so the panel stays where it is.
    float lift;
};

void PrintTo(const LiftCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneResultLiftTest : public SceneResultTest, public testing::WithParamInterface<LiftCase> {};

TEST_P(SceneResultLiftTest, PanelStaysAHundredPointsAboveTheVisibleBottom) {
    // The window size has to be set before open(), because the lift is checked as soon as the
    // screen exists.
    engine::Director::instance().setFrameSize(GetParam().frame);
    ASSERT_NE(open({0, 0, 0, 0, 0}), nullptr);
    EXPECT_FLOAT_EQ(result->getLayoutLift(), GetParam().lift);
    // The panel's lower edge, in the middle, is where the lift puts it.
    EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 211}).x, 568);
    EXPECT_FLOAT_EQ(root->convertToWorldSpace({568, 211}).y, 211 + GetParam().lift);

    // The share button lies on the result layer, so it is placed and sized like the layout by hand.
    finish();
    engine::Button* ok = button(SceneResult::TAG_OK);
    ASSERT_EQ(shareButtons().size(), 1u);
    const ScreenFit& fit = result->getLayoutFit();
    engine::Vec2 sharePosition = shareButtons()[0]->getPosition();
    // In layout coordinates the share button is centred one button width left of 568, while OK
    // moves the same distance to the right. toScreen() carries that point over to the result
    // layer, which does not share the root's position and scale.
    EXPECT_EQ(sharePosition, fit.toScreen({568 - ok->getContentSize().width, 300}));
    EXPECT_FLOAT_EQ(shareButtons()[0]->getScale(), root->getScale());
    ASSERT_EQ(shareCaptions().size(), 1u);
    EXPECT_EQ(shareCaptions()[0]->getPosition(), sharePosition);
    EXPECT_FLOAT_EQ(shareCaptions()[0]->getScale(), root->getScale());
}

// The 530-point panel stands at y 476, so its lower edge is at 211. A 1136 × 500 window shows the
// design area from y 176: the edge must be at 276, 65 points higher.
const LiftCase LIFT_CASES[] = {
    {"Wide", {1136, 639}, 0},
    {"FourByThree", {1136, 852}, 0},
    {"Short", {1136, 500}, 65},
    {"SlightlyShort", {1136, 540}, 45},
};

INSTANTIATE_TEST_SUITE_P(Frames, SceneResultLiftTest, testing::ValuesIn(LIFT_CASES),
                         [](const testing::TestParamInfo<LiftCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

// Counting up ---------------------------------------------------------------------------------

struct CountCase {
    const char* name;
    int row;
    Records battle;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneResultCountTest : public SceneResultTest, public testing::WithParamInterface<CountCase> {};

TEST_P(SceneResultCountTest, SevenRisesInFifteenTicksAndTicksOnlyOnChanges) {
    const CountCase& c = GetParam();
    // Bests above every value: no row is a record, so each row takes exactly 16 ticks.
    storeBests({100, 100, 100, 100, 100});
    ASSERT_NE(open(c.battle), nullptr);
    // Earlier rows are no records and add no stamp time, so row 2, for example, starts after
    // exactly 32 ticks.
    tick(TICKS_PER_ROW * c.row);
    ASSERT_EQ(result->getState(), 2 * c.row);
    // The previous tick finished the row before without counting this one, so its label still
    // shows the starting zero.
    ASSERT_EQ(value(c.row)->getString(), "0");

    std::vector<std::string> shown;
    std::vector<int> tickedAt;
    for (int i = 1; i <= TICKS_PER_ROW; ++i) {
        size_t before = effectCount("sound/pi.mp3");
        tick();
        shown.push_back(value(c.row)->getString());
        if (effectCount("sound/pi.mp3") > before) {
            tickedAt.push_back(i);
        }
    }
    // The value after tick i is 7 × i ÷ 15, truncated: tick 2 gives 14 ÷ 15 = 0, tick 3 gives 21 ÷
    // 15 = 1. Tick 16 repeats the 7.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0", "1", "1", "2", "2", "3", "3", "4", "4", "5", "5",
                                               "6", "6", "7", "7"}));
    // The sound belongs to a change of the shown number, not to the tick: sixteen ticks give seven
    // sounds, and the repeated 7 on tick 16 is silent.
    EXPECT_EQ(tickedAt, (std::vector<int>{3, 5, 7, 9, 11, 13, 15}));
    // Not a record: the next row starts at once.
    EXPECT_EQ(result->getState(), c.row < 4 ? 2 * c.row + 2 : SceneResult::STATE_FINISHED);
    EXPECT_EQ(effectCount("sound/highscore.mp3"), 0u);
}

// The row index is also the position of the 7 in the battle's values. The other values are 0, so
// they never change while counting and add no sound.
const CountCase COUNT_CASES[] = {
    {"Stages", 0, {7, 0, 0, 0, 0}},
    {"Combo", 2, {0, 0, 7, 0, 0}},
    {"Kills", 4, {0, 0, 0, 0, 7}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SceneResultCountTest, testing::ValuesIn(COUNT_CASES),
                         [](const testing::TestParamInfo<CountCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

TEST_F(SceneResultTest, ASevenDigitScoreShowsThousandsSeparatorsOnEveryTick) {
    // The huge best keeps the score from being a record, so no stamp interrupts the sixteen ticks
    // compared below.
    storeBests({100, 9999999, 100, 100, 100});
    ASSERT_NE(open({0, 1234567, 0, 0, 0}), nullptr);
    tick(TICKS_PER_ROW);
    ASSERT_EQ(result->getState(), 2);
    std::vector<std::string> shown;
    for (int i = 0; i < TICKS_PER_ROW; ++i) {
        tick();
        shown.push_back(value(1)->getString());
    }
    // 1234567 × step ÷ 15, truncated.
    const std::vector<std::string> expected{
        "82,304",  "164,608", "246,913", "329,217", "411,522",   "493,826",   "576,131",   "658,435",
        "740,740", "823,044", "905,349", "987,653", "1,069,958", "1,152,262", "1,234,567", "1,234,567"};
    EXPECT_EQ(shown, expected);
}

TEST_F(SceneResultTest, TheLargestScoreCountsUpWithoutOverflow) {
    storeBests({100, 0, 100, 100, 100});
    ASSERT_NE(open({0, 2147483647, 0, 0, 0}), nullptr);
    // 16 ticks for the first row and one for the score: 2147483647 ÷ 15 = 143165576 after
    // truncation. The product of value and step no longer fits 32 bits from step 2 on, so the
    // count needs a wider type.
    tick(TICKS_PER_ROW + 1);
    EXPECT_EQ(value(1)->getString(), "143,165,576");
    tick(14);
    EXPECT_EQ(value(1)->getString(), "2,147,483,647");
}

TEST_F(SceneResultTest, ARecordIsStampedOverThreeTenthsOfASecond) {
    // The 5 stages equal the best of 5, which is enough for a record; the other rows are below
    // theirs.
    storeBests({5, 100, 100, 100, 100});
    ASSERT_NE(open({5, 0, 0, 0, 0}), nullptr);
    tick(TICKS_PER_ROW);
    EXPECT_EQ(result->getState(), 1);
    EXPECT_EQ(value(0)->getString(), "5");
    // The stamp starts at ten times its size and invisible, then becomes opaque while it shrinks
    // to normal.
    EXPECT_FLOAT_EQ(mark(0)->getScaleX(), 10.0f);
    EXPECT_EQ(mark(0)->getOpacity(), 0);

    tick(2);
    EXPECT_EQ(mark(0)->getOpacity(), 255);
    EXPECT_EQ(result->getState(), 1);
    // 2 + 4 ticks of 0.05 s make the 0.3 s. The sound and the change to the next row come as the
    // stamp lands, not when it starts.
    tick(4);
    EXPECT_FLOAT_EQ(mark(0)->getScaleX(), 1.0f);
    EXPECT_EQ(result->getState(), 2);
    EXPECT_EQ(effectCount("sound/highscore.mp3"), 1u);

    // The tick of the frame in which the stamp lands already counts the next row; the remaining
    // four rows are no records, so the end comes 63 ticks later.
    tick(4 * TICKS_PER_ROW - 2);
    EXPECT_EQ(result->getState(), 8);
    tick();
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
    EXPECT_EQ(shareButtons().size(), 1u);
}

// The end: OK, share and skip -----------------------------------------------------------------

TEST_F(SceneResultTest, TheEndShowsShareAndMovesOkBesideIt) {
    storeBests({100, 100, 100, 100, 100});
    ASSERT_NE(open({1, 2, 3, 4, 5}), nullptr);
    engine::Button* ok = button(SceneResult::TAG_OK);
    engine::Node* companion = root->getChildByTag(SceneResult::TAG_OK_COMPANION);
    engine::Button* skip = button(SceneResult::TAG_SKIP);
    float width = ok->getContentSize().width;
    ASSERT_TRUE(tickUntilState(SceneResult::STATE_FINISHED));
    // The buttons swap roles the moment the count-up ends, before any fading: OK can be pressed
    // while still transparent, and skip is dead while still visible.
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(skip->isEnabled());
    ASSERT_EQ(shareButtons().size(), 1u);
    engine::Button* share = shareButtons()[0];
    EXPECT_EQ(share->getOpacity(), 0);

    // The first half second: OK and its companion fade in, skip fades out. Share stays hidden and
    // OK stays in place until this is done.
    tick(10);
    EXPECT_EQ(ok->getOpacity(), 255);
    EXPECT_EQ(companion->getOpacity(), 255);
    EXPECT_EQ(skip->getOpacity(), 0);
    EXPECT_EQ(share->getOpacity(), 0);
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{568, 300}));

    // Brings the total to 1.05 s. In the second half OK moves right by its own width, the
    // companion moves with it, and share fades in with its caption.
    tick(11);
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{568 + width, 300}));
    EXPECT_EQ(companion->getPosition(), (engine::Vec2{568 + width, 300}));
    EXPECT_EQ(share->getOpacity(), 255);
    EXPECT_EQ(shareCaptions().at(0)->getOpacity(), 255);
    EXPECT_EQ(shareCaptions().at(0)->getBMFontFilePath(), "image/zerb_white.fnt");
    EXPECT_EQ(share->getCurrentPicture()->getSpriteFrameName(), "btn_start.png");
}

TEST_F(SceneResultTest, SkipJumpsToTheEndAndStopsTheTick) {
    // Two rows will be records: 3 stages against 0 and 70 points against 50.
    storeBests({0, 50, 100, 100, 100});
    ASSERT_NE(open({3, 70, 9, 4, 5}), nullptr);
    // The skip comes while the first row is still counting, so no stamp has run yet.
    tick(3);
    press(button(SceneResult::TAG_SKIP));
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
    // A skip plays the record sound once for all the rows it marks, here two, unlike the count-up
    // with its sound per row.
    EXPECT_EQ(effectCount("sound/highscore.mp3"), 1u);
    const std::array<const char*, 5> values{"3", "70", "9", "4", "5"};
    for (int row = 0; row < SceneResult::ROW_COUNT; ++row) {
        EXPECT_EQ(value(row)->getString(), values[row]);
    }
    EXPECT_EQ(markOpacities(), (std::vector<uint8_t>{255, 255, 0, 0, 0}));
    EXPECT_FLOAT_EQ(mark(1)->getScaleX(), 1.0f);
    EXPECT_EQ(shareButtons().size(), 1u);
    EXPECT_TRUE(button(SceneResult::TAG_OK)->isEnabled());
    EXPECT_FALSE(button(SceneResult::TAG_SKIP)->isEnabled());

    size_t ticks = effectCount("sound/pi.mp3");
    // Far more ticks than a whole count-up takes. If the tick were still scheduled, sounds or
    // label changes would show here.
    tick(200);
    EXPECT_EQ(effectCount("sound/pi.mp3"), ticks);
    EXPECT_EQ(value(0)->getString(), "3");
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
}

struct SkipCase {
    const char* name;
    /// The row whose stamp is running at the skip.
    int row;
    /// Ticks after that row's 16th before the skip.
    int ticksIntoStamp;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneResultSkipTest : public SceneResultTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SceneResultSkipTest, SkipDuringAStampEndsWithOneShareButtonAndOneOkMove) {
    const SkipCase& c = GetParam();
    ASSERT_NE(open({2, 20, 3, 4, 5}), nullptr); // a first battle: every row is a record
    // Stops on the tick in which the row's stamp begins, so ticksIntoStamp counts from the stamp's
    // start.
    ASSERT_TRUE(tickUntilState(2 * c.row + 1));
    tick(c.ticksIntoStamp);
    ASSERT_EQ(result->getState(), 2 * c.row + 1);
    // Makes sure the stamp is really under way; otherwise the case would only repeat the plain
    // skip.
    ASSERT_GT(mark(c.row)->getNumberOfRunningActions(), 0u);

    engine::Button* ok = button(SceneResult::TAG_OK);
    press(button(SceneResult::TAG_SKIP));
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
    // One action means the closing animation was started once. The landing stamp must not start it
    // again, or OK would move twice and a second share button would appear.
    EXPECT_EQ(ok->getNumberOfRunningActions(), 1u);

    // The stamp lands with its sound but changes neither the state nor the buttons.
    tick(7);
    EXPECT_EQ(mark(c.row)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(mark(c.row)->getScaleX(), 1.0f);
    // Each earlier row gave one sound, the skip one and the landing stamp one: row 1 gives 1 + 2 =
    // 3, row 4 gives 4 + 2 = 6.
    EXPECT_EQ(effectCount("sound/highscore.mp3"), static_cast<size_t>(c.row) + 2);
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
    EXPECT_EQ(ok->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(shareButtons().size(), 1u);
    EXPECT_EQ(shareCaptions().size(), 1u);

    // With the 7 ticks above this makes 1.35 s since the skip, enough for the one-second animation
    // but judged by OK's final place: one width to the right, not two.
    tick(20);
    EXPECT_EQ(ok->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ok->getPosition(), (engine::Vec2{568 + ok->getContentSize().width, 300}));
    EXPECT_EQ(markOpacities(), (std::vector<uint8_t>{255, 255, 255, 255, 255}));
}

// A stamp lasts 6 ticks. 0 skips as it starts, 5 is the last tick before it lands, and 2 is the
// point where the mark has just become opaque. The kills row matters most, because its stamp would
// end the count-up by itself.
const SkipCase SKIP_CASES[] = {
    {"KillsRowJustStamped", 4, 0},
    {"KillsRowBeforeItsSound", 4, 5},
    {"ScoreRowHalfway", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Stamps, SceneResultSkipTest, testing::ValuesIn(SKIP_CASES),
                         [](const testing::TestParamInfo<SkipCase>& paramInfo) {
                             return paramInfo.param.name;
                         });

TEST_F(SceneResultTest, OkLeadsHomeOnceEvenWhenTappedAgainDuringTheCrossFade) {
    ASSERT_NE(open({1, 2, 3, 4, 5}), nullptr);
    press(button(SceneResult::TAG_SKIP));
    tick(21);
    engine::Button* ok = button(SceneResult::TAG_OK);
    engine::Director& director = engine::Director::instance();

    press(ok);
    EXPECT_FALSE(result->isActive());
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(effectCount("sound/zerb.mp3"), 1u);

    // Stops in the middle of the cross-fade, which is over after 61 frames in all.
    step(30);
    press(ok);
    // Calling the handler directly gets past the touch handling, so it is the screen's own
    // inactive state that has to reject both buttons.
    result->tapBtn(ok);
    result->tapBtn(button(SceneResult::TAG_SKIP));
    EXPECT_EQ(effectCount("sound/zerb.mp3"), 1u);
    EXPECT_EQ(effectCount("sound/highscore.mp3"), 1u);
    // A second switch would have ended the first cross-fade at once.
    EXPECT_EQ(director.getRunningScene(), scene);
    EXPECT_TRUE(director.isInTransition());

    step(31);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_NE(director.getRunningScene(), scene);
}

TEST_F(SceneResultTest, BeforeTheEndATapOnOkIsASkip) {
    ASSERT_NE(open({1, 2, 3, 4, 5}), nullptr);
    engine::Button* ok = button(SceneResult::TAG_OK);
    // The hidden, disabled OK button lies under the skip button.
    press(ok);
    EXPECT_EQ(result->getState(), SceneResult::STATE_FINISHED);
    EXPECT_TRUE(result->isActive());
    EXPECT_EQ(effectCount("sound/zerb.mp3"), 0u);
    EXPECT_FALSE(engine::Director::instance().isInTransition());

    // Other senders do nothing.
    result->tapBtn(nullptr);
    result->tapBtn(root->getChildByTag(SceneResult::TAG_OK_COMPANION));
    EXPECT_TRUE(result->isActive());
    EXPECT_EQ(shareButtons().size(), 1u);

    tick(21);
    press(ok);
    EXPECT_FALSE(result->isActive());
    EXPECT_EQ(effectCount("sound/zerb.mp3"), 1u);
}

TEST_F(SceneResultTest, ShareSendsTheStoredBestsEvenWithoutARecord) {
    // This battle is below every best, so the shared numbers can come only from the stored values.
    storeBests({10, 9000, 40, 500, 300});
    ASSERT_NE(open({2, 100, 3, 4, 5}), nullptr);
    finish();
    ASSERT_EQ(shareButtons().size(), 1u);
    // The share button uses the same sound as OK, so the test compares with the count before the
    // press instead of a fixed number.
    size_t buttonSounds = effectCount("sound/zerb.mp3");
    press(shareButtons()[0]);
    // The host receives the high score and the best kill count, in that order, as plain digits
    // without thousands separators.
    EXPECT_EQ(host.callsOf("tweetDialog"), (std::vector<HostCall>{{"tweetDialog", {"9000", "300"}}}));
    EXPECT_EQ(effectCount("sound/zerb.mp3"), buttonSounds + 1);
    EXPECT_TRUE(result->isActive());

    // The stored values are read at the tap.
    SaveKeys::highScore.write(9100);
    press(shareButtons()[0]);
    EXPECT_EQ(host.callsOf("tweetDialog").back(), (HostCall{"tweetDialog", {"9100", "300"}}));
}

TEST_F(SceneResultTest, ShareAfterASkipSendsTheNewBests) {
    storeBests({10, 9000, 40, 500, 300});
    // Two new bests, 9500 over 9000 and 301 over 300. They were stored on opening, so cutting the
    // count-up short does not keep them from being shared.
    ASSERT_NE(open({2, 9500, 3, 4, 301}), nullptr);
    press(button(SceneResult::TAG_SKIP));
    tick(21);
    press(shareButtons().at(0));
    EXPECT_EQ(host.callsOf("tweetDialog"), (std::vector<HostCall>{{"tweetDialog", {"9500", "301"}}}));
}

} // namespace
