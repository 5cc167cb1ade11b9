/*
 * Saves the outcome of a battle, then counts its values up row by row, stamps the records and
 * finally offers the OK and share buttons. The path is driven by m_state: the even value 2 * row
 * means that row is counting, the odd value after it means its stamp is landing, and
 * STATE_FINISHED ends the sequence. A repeating tick runs updateCount, and finishRow moves on to
 * the next row. The skip button jumps to the end from any point. Saving comes first, and the
 * record check relies on that.
 */
#include "game/screens/SceneResult.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "game/app/NativeLauncher.h"
#include "game/app/SceneManager.h"
#include "game/battle/DataManagerGame.h"
#include "game/screens/ScreenFit.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"
#include "game/store/UserDefaults.h"
#include "game/store/Utility.h"

#include <string>

namespace {

constexpr const char* LOG_TAG = "result";
constexpr const char* LAYOUT_FILE = "image/Result_1.json";
constexpr const char* SHARE_FRAME = "btn_start.png";
constexpr const char* SHARE_CAPTION = "ツイート";
constexpr const char* SHARE_FONT = "image/zerb_white.fnt";
constexpr const char* SOUND_TICK = "sound/pi.mp3";
constexpr const char* SOUND_RECORD = "sound/highscore.mp3";
constexpr const char* SOUND_BUTTON = "sound/zerb.mp3";
constexpr const char* TICK_KEY = "updateCount";

constexpr engine::Color4B BACKGROUND_COLOR{100, 100, 100, 100};
constexpr int MARK_Z_ORDER = 2;
constexpr float MARK_START_SCALE = 10.0f;
constexpr float MARK_STEP_SECONDS = 0.1f;
constexpr float BUTTON_SECONDS = 0.5f;

// Gives -1 for a sender that is null or not a node.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node != nullptr ? node->getTag() : -1;
}

} // namespace

SceneResult* SceneResult::create(records battle) {
    auto* result = new SceneResult();
    return engine::autoreleaseOrDelete(result, result->initWithRecords(battle));
}

bool SceneResult::initWithRecords(records battle) {
    if (!Layer::init()) {
        return false;
    }
    m_records = battle;
    // Comes before the view, so the battle counts even if the layout then fails to load. isRecord
    // also needs the bests to include this battle already.
    saveRecords(m_records);
    if (!initView()) {
        return false;
    }
    setTouchEvent();
    // Started last, once the labels and marks that updateCount uses have been looked up. The key
    // lets the skip button stop it.
    schedule([this](float dt) { updateCount(dt); }, TICK_SECONDS, TICK_KEY);
    return true;
}

void SceneResult::saveRecords(const records& battle) {
    // A battle's count, coins and records are saved together.
    UserDefaults::Batch battleEnd;
    SaveKeys::battlesFinished.add(1);
    SaveKeys::coinBalance.add(battle.coinCount);
    auto keepBest = [](const IntKey& best, int value) {
        // An equal value is not written again.
        if (value > best.read()) {
            best.write(value);
        }
    };
    keepBest(SaveKeys::bestCoinsInBattle, battle.coinCount);
    keepBest(SaveKeys::bestStagesCleared, battle.waveClearCount);
    keepBest(SaveKeys::highScore, battle.scoreCount);
    keepBest(SaveKeys::bestCombo, battle.maxCombo);
    // The tally counts only the kills of battles that set a new best kill count.
    if (battle.killCount > SaveKeys::bestKillCount.read()) {
        SaveKeys::bestKillCount.write(battle.killCount);
        SaveKeys::killTally.add(battle.killCount);
    }
    // Sends the saved best and not this battle's score: 800 points against a best of 1000 send
    // 1000. It follows keepBest so that a new high score is the one sent.
    DataManagerGame::sharedDataManager()->sendScore(SaveKeys::highScore.read());
}

bool SceneResult::initView() {
    // Without its layout the screen would have no way home, so it is not shown at all.
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error(LOG_TAG, "cannot show the result: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    addChild(engine::LayerColor::create(BACKGROUND_COLOR));
    m_layoutRoot = root;
    addChild(root);

    if (engine::Node* reference = root->getChildByTag(TAG_LIFT_REFERENCE)) {
        m_fit = ScreenFit::forLayout(*root, *reference);
        m_fit.applyTo(*root);
    } else {
        engine::log::warn(LOG_TAG, "%s has no lift reference (tag %d)", LAYOUT_FILE, TAG_LIFT_REFERENCE);
    }

    // Label and mark of a row are found by consecutive tags, so the layout must number them in the
    // order used by rowValue and bestKey. One that is not found stays null, and the later steps
    // test for that.
    for (int row = 0; row < ROW_COUNT; ++row) {
        m_valueLabels[row] = dynamic_cast<engine::Label*>(root->getChildByTag(FIRST_VALUE_TAG + row));
        if (m_valueLabels[row] == nullptr) {
            engine::log::warn(LOG_TAG, "%s has no value label with tag %d", LAYOUT_FILE,
                              FIRST_VALUE_TAG + row);
        }
        m_marks[row] = root->getChildByTag(FIRST_MARK_TAG + row);
        if (m_marks[row] != nullptr) {
            // Hidden by opacity until stampMark or initLabels shows it.
            m_marks[row]->setOpacity(0);
            m_marks[row]->setLocalZOrder(MARK_Z_ORDER);
        } else {
            engine::log::warn(LOG_TAG, "%s has no record mark with tag %d", LAYOUT_FILE,
                              FIRST_MARK_TAG + row);
        }
    }

    m_okButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_OK));
    m_okCompanion = root->getChildByTag(TAG_OK_COMPANION);
    m_skipButton = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_SKIP));
    for (engine::Button* button : {m_okButton, m_skipButton}) {
        if (button == nullptr) {
            continue;
        }
        button->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
        // The back key skips the count-up, then leaves: whichever of the two can be pressed.
        button->setBackButton(true);
    }
    if (m_okButton != nullptr) {
        m_okButton->setOpacity(0);
        // Disabled as well as transparent, so that it cannot be pressed unseen before showOk;
        // until then the back key is left to the skip button.
        m_okButton->setEnabled(false);
    } else {
        engine::log::warn(LOG_TAG, "%s has no OK button (tag %d)", LAYOUT_FILE, TAG_OK);
    }
    if (m_okCompanion != nullptr) {
        m_okCompanion->setOpacity(0);
    }
    if (m_skipButton == nullptr) {
        engine::log::warn(LOG_TAG, "%s has no skip button (tag %d)", LAYOUT_FILE, TAG_SKIP);
    }
    return true;
}

void SceneResult::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

// Performs one tick of the count-up. A row takes COUNT_STEPS ticks to reach its value and one more
// to close, after which it either finishes at once or waits for its stamp.
void SceneResult::updateCount(float /*dt*/) {
    // Ticks keep coming while a stamp lands and after the last row; this check lets them pass
    // without effect.
    if (m_state % 2 != 0 || m_state >= STATE_FINISHED) {
        return;
    }
    int row = m_state / 2;
    engine::Label* label = m_valueLabels[row];
    int value = rowValue(row);
    if (m_stepCounter < COUNT_STEPS) {
        ++m_stepCounter;
        // In 64 bits: a score near the top of the range times 15 does not fit in 32.
        auto shown = static_cast<int>(static_cast<int64_t>(value) * m_stepCounter / COUNT_STEPS);
        std::string text = Utility::putComma(shown);
        // The tick sounds when the visible text changes. A value of 3 in 15 steps changes to 1, 2
        // and 3 at steps 5, 10 and 15 and is silent in between. Without a label there is nothing
        // to compare, so every step sounds.
        if (label == nullptr || text != label->getString()) {
            SoundEffect::play(SOUND_TICK);
        }
        if (label != nullptr) {
            label->setString(text);
        }
        return;
    }
    // The next row starts counting from its first step.
    m_stepCounter = 0;
    if (label != nullptr) {
        label->setString(Utility::putComma(value));
    }
    // The odd state is set before the stamp starts, which keeps further ticks from starting the
    // same stamp again.
    m_state = 2 * row + 1;
    if (!isRecord(row)) {
        finishRow(row);
        return;
    }
    stampMark(row);
}

void SceneResult::stampMark(int row) {
    engine::Node* mark = m_marks[row];
    // The last step runs after a skip too (the skip does not cancel a stamp in progress): it then
    // lands the stamp with its sound but leaves the state at the end and the buttons to the skip,
    // which has shown them already.
    auto land = engine::CallFunc::create([this, row] {
        SoundEffect::play(SOUND_RECORD);
        if (m_state != STATE_FINISHED) {
            finishRow(row);
        }
    });
    // Without a mark the row still takes three steps, 0.3 seconds, as long as the animation below,
    // and ends with the same sound.
    if (mark == nullptr) {
        runAction(engine::Sequence::create({engine::DelayTime::create(MARK_STEP_SECONDS * 3), land}));
        return;
    }
    // The mark is enlarged while still transparent, becomes visible after the first step and
    // shrinks to normal size in the second.
    mark->setScale(MARK_START_SCALE);
    mark->runAction(engine::Sequence::create({
        engine::DelayTime::create(MARK_STEP_SECONDS),
        engine::CallFunc::create([mark] { mark->setOpacity(255); }),
        engine::ScaleTo::create(MARK_STEP_SECONDS, 1.0f),
        engine::DelayTime::create(MARK_STEP_SECONDS),
        land,
    }));
}

// Moves from row 0 to state 2, from row 1 to state 4 and so on; after the last row it ends the
// sequence and brings up the buttons.
void SceneResult::finishRow(int row) {
    if (row < ROW_COUNT - 1) {
        m_state = 2 * row + 2;
        return;
    }
    m_state = STATE_FINISHED;
    showOk();
}

// Puts all rows into their final form at once, for the skip. Rows already counted are just written
// again with the same value.
void SceneResult::initLabels() {
    for (int row = 0; row < ROW_COUNT; ++row) {
        if (m_valueLabels[row] != nullptr) {
            m_valueLabels[row]->setString(Utility::putComma(rowValue(row)));
        }
        if (m_marks[row] != nullptr && isRecord(row)) {
            m_marks[row]->setOpacity(255);
        }
    }
}

// Must run once per screen: it creates the share button and takes OK's current position as its
// base, so another call would add a second share button and push OK further to the right.
void SceneResult::showOk() {
    // OK moves one button width to the right and the share button appears one width to the left:
    // from x 400 with width 200 they end at 600 and 200. Without an OK button both work from the
    // origin with width 0.
    engine::Vec2 okPosition = m_okButton != nullptr ? m_okButton->getPosition() : engine::Vec2{};
    float okWidth = m_okButton != nullptr ? m_okButton->getContentSize().width : 0;
    engine::Vec2 okTarget{okPosition.x + okWidth, okPosition.y};

    // The share button lies on the result layer itself, beside the fitted layout.
    engine::Button* share = engine::Button::create(SHARE_FRAME);
    share->setPosition(m_fit.toScreen({okPosition.x - okWidth, okPosition.y}));
    share->setScale(m_fit.getScale());
    share->setOpacity(0);
    share->addClickEventListener([](engine::Ref*) {
        SoundEffect::play(SOUND_BUTTON);
        // Shares the saved bests, which may come from earlier battles.
        NativeLauncher::tweetDialog(SaveKeys::highScore.read(), SaveKeys::bestKillCount.read());
    });
    engine::Label* caption = engine::Label::createWithBMFont(SHARE_FONT, engine::tr(SHARE_CAPTION));
    caption->setPosition(share->getPosition());
    caption->setScale(m_fit.getScale());
    caption->setOpacity(0);
    addChild(share);
    addChild(caption);

    // The companion moves to OK's target whatever its own position was, so the two end on the same
    // spot.
    for (engine::Node* node : {static_cast<engine::Node*>(m_okButton), m_okCompanion}) {
        if (node != nullptr) {
            node->runAction(engine::Sequence::create(
                {engine::FadeIn::create(BUTTON_SECONDS), engine::MoveTo::create(BUTTON_SECONDS, okTarget)}));
        }
    }
    // The wait equals OK's fade, so these two appear while OK moves aside, and all are in place
    // after one second.
    for (engine::Node* node : {static_cast<engine::Node*>(share), static_cast<engine::Node*>(caption)}) {
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(BUTTON_SECONDS), engine::FadeIn::create(BUTTON_SECONDS)}));
    }
    if (m_skipButton != nullptr) {
        m_skipButton->runAction(engine::FadeOut::create(BUTTON_SECONDS));
        // Takes effect at once, not after the fade, so a late tap cannot run showOk a second time.
        // OK is enabled in the same call and may be pressed while it is still moving.
        m_skipButton->setEnabled(false);
    }
    if (m_okButton != nullptr) {
        m_okButton->setEnabled(true);
    }
}

void SceneResult::tapBtn(engine::Ref* sender) {
    // Once OK has asked for the home screen, further taps are ignored.
    if (!m_active) {
        return;
    }
    switch (tagOf(sender)) {
    case TAG_SKIP:
        unschedule(TICK_KEY);
        SoundEffect::play(SOUND_RECORD);
        // Set before showOk so that a stamp still landing finds the sequence ended; it would
        // otherwise call finishRow, which could restart the states or show the buttons twice.
        m_state = STATE_FINISHED;
        initLabels();
        showOk();
        break;
    case TAG_OK:
        SoundEffect::play(SOUND_BUTTON);
        SceneManager::moveScene(SceneManager::HOME);
        m_active = false;
        break;
    default:
        break;
    }
}

// Kills are the default branch, so a row number outside the list also yields the kill count.
int SceneResult::rowValue(int row) const {
    switch (row) {
    case 0:
        return m_records.waveClearCount;
    case 1:
        return m_records.scoreCount;
    case 2:
        return m_records.maxCombo;
    case 3:
        return m_records.coinCount;
    default:
        return m_records.killCount;
    }
}

const IntKey& SceneResult::bestKey(int row) {
    // The order must match rowValue, or a row would be compared with another row's best. The index
    // is not checked, so callers pass rows below ROW_COUNT.
    static constexpr std::array<const IntKey*, ROW_COUNT> keys{
        &SaveKeys::bestStagesCleared, &SaveKeys::highScore, &SaveKeys::bestCombo,
        &SaveKeys::bestCoinsInBattle, &SaveKeys::bestKillCount};
    return *keys[row];
}

bool SceneResult::isRecord(int row) const {
    // The comparison includes equality because saveRecords has already stored the new best: after
    // 120 against an old best of 100, both sides are 120. Matching an old best therefore counts as
    // a record too, while 80 against 100 does not.
    return rowValue(row) >= bestKey(row).read();
}
