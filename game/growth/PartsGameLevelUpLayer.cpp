/*
 * A modal layer in which the player spreads unspent points over six statuses. Opening it copies
 * the saved points, levels and ranks into pending ones, and each plus or minus tap changes only
 * those and redraws that status. The rank follows from the level through the need table, and the
 * battle value from the rank through the status table. Only confirmedPowerUp() writes the choices
 * to the save, after a yes or when the question cannot be shown; finish() then tells the delegate
 * and removes the layer.
 */
#include "game/growth/PartsGameLevelUpLayer.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/data/PlistReader.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/label/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "game/growth/PartsGameLevelUpLayerDelegate.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/ScreenFit.h"
#include "game/store/SaveKeys.h"
#include "game/store/SoundEffect.h"
#include "game/store/UserDefaults.h"

#include <vector>

namespace {

constexpr const char* LOG_TAG = "levelup";
constexpr const char* LAYOUT_FILE = "image/LevelUp_1.json";
constexpr const char* NEED_TABLE_FILE = "data/needPoint.plist";
constexpr const char* STATUS_TABLE_FILE = "data/status.plist";
constexpr const char* SOUND_CONFIRM = "sound/zerb.mp3";
constexpr const char* SOUND_STEP = "sound/pi.mp3";
constexpr const char* TOP_RANK = "s";

constexpr const char* EXPLANATION_MESSAGE = "レベルアップするとポイントがもらえます。\nステータスにポイントを"
                                            "わりふることで\nすきな能力を強化できます。"
                                            "\n+ボタンでわりふろう!";
constexpr const char* CONFIRM_MESSAGE = "確定してよろしいですか?";
constexpr const char* CONFIRMED_MESSAGE = "強化しました";

constexpr int TAG_LIFT_REFERENCE = 1;
constexpr int TAG_LEVEL_UP_HEADING = 2;
constexpr int TAG_REMAINING_LABEL = 3;
constexpr int TAG_CONFIRM_BUTTON = 4;
// The first of six tags, one per status in the order of STATUSES.
constexpr int TAG_RANK_PICTURE = 11;
// In this block and those after it too, a status's tag is the first tag plus its index in
// STATUSES: the saved bar of "speed", index 3, has tag 20.
constexpr int TAG_SAVED_BAR = 17;
constexpr int TAG_LEVEL_LABEL = 23;
constexpr int TAG_MINUS_BUTTON = 29;
// Must follow the minus tags without a gap, 29 to 34 and then 35 to 40, because init() gives both
// blocks their click handler in one loop.
constexpr int TAG_PLUS_BUTTON = 35;
constexpr int TAG_FIRST_PENDING_BAR = 41;
constexpr int TAG_SECOND_PENDING_BAR = 47;

/// Dims everything beneath the layer.
constexpr engine::Color4B DIM_COLOR{0, 0, 0, 200};
/// A rank picture showing a rank above the saved one stands out a little.
constexpr float RAISED_RANK_SCALE = 1.1f;

/// The six statuses in their fixed order: the name in the status table and the key of the
/// battle value (an integer for health and mana, a float for the others). Their level and rank
/// keys are SaveKeys::statusLevels and SaveKeys::statusRanks, in the same order.
struct StatusValueKey {
    const char* name;
    // Exactly one of the two pointers is set. confirmedPowerUp() tests this one and, when it is
    // null, uses the other without a test.
    const IntKey* intValue;
    const FloatKey* floatValue;
};
constexpr std::array<StatusValueKey, PartsGameLevelUpLayer::STATUS_COUNT> STATUSES{{
    {"hp", &SaveKeys::hpValue, nullptr},
    {"mp", &SaveKeys::mpValue, nullptr},
    {"power", nullptr, &SaveKeys::powerValue},
    {"speed", nullptr, &SaveKeys::speedValue},
    {"recover", nullptr, &SaveKeys::recoverValue},
    {"charge", nullptr, &SaveKeys::chargeValue},
}};

std::string rankFrameName(const std::string& rank) {
    return engine::format("status_{}.png", rank);
}

// Reads the save, which keeps the level from before the layer opened until confirmedPowerUp()
// writes; tapMinus() uses it as its floor.
int savedLevel(int index) {
    return SaveKeys::statusLevels[index]->read();
}

std::string savedRank(int index) {
    return SaveKeys::statusRanks[index]->read();
}

bool isNumber(const engine::Value& value) {
    return value.getType() == engine::Value::Type::Integer || value.getType() == engine::Value::Type::Real;
}

/// True when every status has a number for every rank letter; logs each gap.
bool isCompleteStatusTable(const engine::ValueMap& table) {
    bool complete = true;
    for (const StatusValueKey& status : STATUSES) {
        const engine::ValueMap& values = engine::valueAt(table, status.name).asValueMap();
        for (const char* rank : StatusRankTable::RANKS) {
            if (!isNumber(engine::valueAt(values, rank))) {
                engine::log::error(LOG_TAG, "%s: status \"%s\" has no number for rank \"%s\"",
                                   STATUS_TABLE_FILE, status.name, rank);
                complete = false;
            }
        }
    }
    return complete;
}

} // namespace

PartsGameLevelUpLayer* PartsGameLevelUpLayer::create() {
    auto* layer = new PartsGameLevelUpLayer();
    return engine::autoreleaseOrDelete(layer, layer->init());
}

// The order matters: what is drawn depends on the tables, getChild() finds nothing before
// m_layoutRoot is set, and the labels must be cached before setExpLabel() fills them. Incomplete
// tables, an unreadable layout or a missing confirm button make it fail; other missing children
// are only logged.
bool PartsGameLevelUpLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    if (!initParam()) {
        engine::log::error(LOG_TAG, "the level-up layer is not opened: its tables are incomplete");
        return false;
    }
    setTouchEvent();

    addChild(engine::LayerColor::create(DIM_COLOR));

    m_layoutRoot = engine::LayoutLoader::load(LAYOUT_FILE);
    if (m_layoutRoot == nullptr) {
        engine::log::error(LOG_TAG, "the level-up layer is not opened: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    // Without the confirm button the player could never leave this modal layer.
    if (dynamic_cast<engine::Button*>(m_layoutRoot->getChildByTag(TAG_CONFIRM_BUTTON)) == nullptr) {
        engine::log::error(LOG_TAG, "the level-up layer is not opened: %s has no confirm button (tag %d)",
                           LAYOUT_FILE, TAG_CONFIRM_BUTTON);
        return false;
    }
    addChild(m_layoutRoot);
    reportMissingChildren();

    if (engine::Node* reference = getChild(TAG_LIFT_REFERENCE)) {
        ScreenFit::forLayout(*m_layoutRoot, *reference).applyTo(*m_layoutRoot);
    }

    m_remainingLabel = dynamic_cast<engine::Label*>(getChild(TAG_REMAINING_LABEL));
    refreshRemainingLabel();
    for (int i = 0; i < STATUS_COUNT; ++i) {
        m_levelLabels[i] = dynamic_cast<engine::Label*>(getChild(TAG_LEVEL_LABEL + i));
    }

    auto onClick = [this](engine::Ref* sender) { tapBtn(sender); };
    std::vector<int> buttonTags{TAG_CONFIRM_BUTTON};
    for (int tag = TAG_MINUS_BUTTON; tag < TAG_PLUS_BUTTON + STATUS_COUNT; ++tag) {
        buttonTags.push_back(tag);
    }
    for (int tag : buttonTags) {
        if (auto* button = dynamic_cast<engine::Button*>(getChild(tag))) {
            button->addClickEventListener(onClick);
        }
    }

    setStatusRank();
    setExpLabel();
    setStatusBar();

    // The flag is set only when the player taps OK, so a layer that goes away before that shows
    // the explanation again next time.
    if (SaveKeys::levelUpExplanationSeen.read() == 0) {
        raisePopUp(EXPLANATION_MESSAGE, "OK", "", TAG_POPUP_EXPLANATION);
    }
    return true;
}

// Copies the saved state into the pending fields and reads both tables. The results are combined
// only at the end, so a faulty first table does not keep gaps in the second from being logged.
bool PartsGameLevelUpLayer::initParam() {
    m_remainingPoints = SaveKeys::unspentStatusPoints.read();
    for (int i = 0; i < STATUS_COUNT; ++i) {
        m_pendingRanks[i] = savedRank(i);
    }
    for (int i = 0; i < STATUS_COUNT; ++i) {
        m_pendingLevels[i] = savedLevel(i);
    }
    bool needTableRead = m_needTable.load(engine::PlistReader::readMap(NEED_TABLE_FILE), NEED_TABLE_FILE);
    m_statusTable = engine::PlistReader::readMap(STATUS_TABLE_FILE);
    bool statusTableRead = isCompleteStatusTable(m_statusTable);
    return needTableRead && statusTableRead;
}

void PartsGameLevelUpLayer::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // Claiming each touch is what lets the listener swallow it; an unclaimed one would go on to
    // the nodes beneath the layer.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [](engine::Touch*) {};
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

void PartsGameLevelUpLayer::setStatusRank() {
    for (int i = 0; i < STATUS_COUNT; ++i) {
        if (engine::Sprite* picture = getRankPicture(i)) {
            picture->setSpriteFrame(rankFrameName(savedRank(i)));
        }
    }
}

// Shows level and target, such as "12/20". Taking the target from the saved rank works because
// init() calls this before a tap can change the pending rank; redrawStatus() uses the pending one.
void PartsGameLevelUpLayer::setExpLabel() {
    for (int i = 0; i < STATUS_COUNT; ++i) {
        if (m_levelLabels[i] == nullptr) {
            continue;
        }
        if (m_pendingRanks[i] == TOP_RANK) {
            m_levelLabels[i]->setString("MAX");
        } else {
            m_levelLabels[i]->setString(
                engine::format("{}/{}", m_pendingLevels[i], m_needTable.getNeedPoint(savedRank(i))));
        }
    }
}

// Fills the saved bars, which later taps leave alone. The top rank is shown full and in white,
// which adds no tint.
void PartsGameLevelUpLayer::setStatusBar() {
    for (int i = 0; i < STATUS_COUNT; ++i) {
        engine::LoadingBar* bar = getBar(TAG_SAVED_BAR + i);
        if (bar == nullptr) {
            continue;
        }
        std::string rank = savedRank(i);
        if (rank == TOP_RANK) {
            bar->setColor(engine::Color3B{255, 255, 255});
            bar->setPercent(100);
            continue;
        }
        int before = getBeforePoint(rank);
        int span = m_needTable.getNeedPoint(rank) - before;
        if (span <= 0) {
            // A saved letter that is no rank at all: show no progress rather than divide by 0.
            engine::log::warn(LOG_TAG, "status %d has the unknown saved rank \"%s\"", i, rank.c_str());
            bar->setPercent(0);
            continue;
        }
        // The covered share of the rank's span: for a rank from 10 to 30, level 15 gives 5 / 20,
        // or 25 percent.
        bar->setPercent(static_cast<float>(savedLevel(i) - before) / static_cast<float>(span) * 100);
    }
}

void PartsGameLevelUpLayer::hideLevelUp() {
    if (engine::Node* heading = getChild(TAG_LEVEL_UP_HEADING)) {
        heading->setVisible(false);
    }
}

int PartsGameLevelUpLayer::getBeforePoint(const std::string& rank) const {
    return m_needTable.getBeforePoint(rank);
}

void PartsGameLevelUpLayer::tapBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    int tag = node->getTag();
    if (tag == TAG_CONFIRM_BUTTON) {
        SoundEffect::play(SOUND_CONFIRM);
        if (raisePopUp(CONFIRM_MESSAGE, "はい", "いいえ", TAG_POPUP_CONFIRM) == nullptr) {
            // Without the question the player could never leave: take the tap as the answer.
            confirmedPowerUp();
            finish();
        }
        return;
    }
    if (tag >= TAG_MINUS_BUTTON && tag < TAG_MINUS_BUTTON + STATUS_COUNT) {
        // The offset within the block is the status index: tag 31 gives 31 - 29 = 2, "power".
        tapMinus(tag - TAG_MINUS_BUTTON);
    } else if (tag >= TAG_PLUS_BUTTON && tag < TAG_PLUS_BUTTON + STATUS_COUNT) {
        tapPlus(tag - TAG_PLUS_BUTTON);
    } else {
        return;
    }
    refreshRemainingLabel();
}

// Moves one point back from the status to the remaining ones. tapPlus() is its mirror, so the six
// pending levels and the remaining points keep the same sum while the layer is open.
void PartsGameLevelUpLayer::tapMinus(int index) {
    // Only points added since the layer opened can be taken back.
    if (m_pendingLevels[index] <= savedLevel(index)) {
        return;
    }
    SoundEffect::play(SOUND_STEP);
    m_pendingLevels[index] -= 1;
    m_remainingPoints += 1;
    redrawStatus(index, false);
}

void PartsGameLevelUpLayer::tapPlus(int index) {
    // The saved rank decides: a status that reached "s" only since the layer opened still takes
    // points.
    if (m_remainingPoints < 1 || savedRank(index) == TOP_RANK) {
        return;
    }
    SoundEffect::play(SOUND_STEP);
    m_pendingLevels[index] += 1;
    m_remainingPoints -= 1;
    redrawStatus(index, true);
}

// Brings rank, label, picture and bars into line with a changed level. The rank is stored first
// because the bar rules read it, and the picture is scaled before applyPlusBarRule(), which takes
// a scale above 1 as the sign of a raised rank.
void PartsGameLevelUpLayer::redrawStatus(int index, bool plus) {
    int level = m_pendingLevels[index];
    std::string rank = m_needTable.getRankOf(level);
    m_pendingRanks[index] = rank;

    if (engine::Label* label = m_levelLabels[index]) {
        label->setString(rank == TOP_RANK ? std::string("MAX")
                                          : engine::format("{}/{}", level, m_needTable.getNeedPoint(rank)));
    }
    if (engine::Sprite* picture = getRankPicture(index)) {
        picture->setSpriteFrame(rankFrameName(rank));
        std::string saved = savedRank(index);
        // While points are taken back but the rank is still above the saved one, neither branch
        // applies and the picture stays enlarged.
        if (plus && rank != saved) {
            picture->setScale(RAISED_RANK_SCALE);
        } else if (!plus && rank == saved) {
            picture->setScale(1.0f);
        }
    }
    if (plus) {
        applyPlusBarRule(index);
    } else {
        applyMinusBarRule(index);
    }
}

// Shows an added point on two bars in turn. Bar A follows the progress until the level reaches the
// start of a new rank, and is then set to 100. Bar B follows the progress through that rank until
// it is full too, after which plus taps move neither.
void PartsGameLevelUpLayer::applyPlusBarRule(int index) {
    engine::LoadingBar* barA = getBar(TAG_FIRST_PENDING_BAR + index);
    engine::LoadingBar* barB = getBar(TAG_SECOND_PENDING_BAR + index);
    if (barA == nullptr || barB == nullptr) {
        return;
    }
    int level = m_pendingLevels[index];
    const std::string& rank = m_pendingRanks[index];
    int before = getBeforePoint(rank);
    // Rank "s" has no span: its bars stand still, except that reaching it fills bar A.
    bool topRank = rank == TOP_RANK;
    float percent = topRank ? 0.0f
                            : static_cast<float>(level - before) /
                                  static_cast<float>(m_needTable.getNeedPoint(rank) - before) * 100;

    if (barA->getPercent() < 100 && barB->getPercent() < 100) {
        // A level equal to the rank's start means that the rank before has just been completed.
        // The percentage would be 0 here, so the bar is set to full instead: with a rank starting
        // at 30, the tap from 29 to 30 fills it.
        if (level == before) {
            barA->setPercent(100);
        } else if (!topRank) {
            barA->setPercent(percent);
        }
        return;
    }
    if (barB->getPercent() >= 100 || topRank) {
        return;
    }
    engine::Sprite* picture = getRankPicture(index);
    // redrawStatus() has already enlarged the picture if the rank rose. Without a picture that
    // sign is missing, and bar B stays as it is.
    if (picture == nullptr || picture->getScale() <= 1.0f) {
        return;
    }
    barB->setPercent(percent);
    engine::log::debug(LOG_TAG, "1r %f", barB->getPercent());
    if (level == before) {
        engine::log::debug(LOG_TAG, "2r %f", barB->getPercent());
        barB->setPercent(100);
        // Remembers the level at which bar B became full. Plus taps beyond it move no bar, so
        // applyMinusBarRule() must not move one either until the level is back at this mark.
        m_secondBarMarks[index] = level;
    }
}

void PartsGameLevelUpLayer::applyMinusBarRule(int index) {
    engine::LoadingBar* barA = getBar(TAG_FIRST_PENDING_BAR + index);
    engine::LoadingBar* barB = getBar(TAG_SECOND_PENDING_BAR + index);
    const std::string& rank = m_pendingRanks[index];
    // The top rank has to leave here, before the division below, because it has no span to divide
    // by.
    if (barA == nullptr || barB == nullptr || rank == TOP_RANK) {
        return;
    }
    int level = m_pendingLevels[index];
    int before = getBeforePoint(rank);
    float percent = static_cast<float>(level - before) /
                    static_cast<float>(m_needTable.getNeedPoint(rank) - before) * 100;

    if (barA->getPercent() < 100 && barB->getPercent() < 100) {
        barA->setPercent(percent);
        return;
    }
    // With a mark of 50, going back from 52 to 51 moves nothing; at 50 the rule goes on.
    if (barA->getPercent() < 100 || level > m_secondBarMarks[index]) {
        return;
    }
    if (barB->getPercent() != 0) {
        barB->setPercent(percent);
    } else {
        barA->setPercent(percent);
    }
}

void PartsGameLevelUpLayer::refreshRemainingLabel() {
    if (m_remainingLabel != nullptr) {
        m_remainingLabel->setString(engine::trFormat("残り {}", m_remainingPoints));
    }
}

void PartsGameLevelUpLayer::confirmedPowerUp() {
    // Points, values, levels and ranks of all six statuses are one confirmation.
    UserDefaults::Batch confirmation;
    SaveKeys::unspentStatusPoints.write(m_remainingPoints);
    for (int i = 0; i < STATUS_COUNT; ++i) {
        const StatusValueKey& status = STATUSES[i];
        // The battle value depends on the rank alone, so points that do not raise a rank change
        // only the saved level. initParam() has already checked that each rank letter has a number
        // for each status.
        const engine::Value& value =
            engine::valueAt(engine::valueAt(m_statusTable, status.name).asValueMap(), m_pendingRanks[i]);
        if (status.intValue != nullptr) {
            status.intValue->write(value.asInt());
        } else {
            status.floatValue->write(value.asFloat());
        }
        SaveKeys::statusLevels[i]->write(m_pendingLevels[i]);
        SaveKeys::statusRanks[i]->write(m_pendingRanks[i]);
    }
}

// Tells the three pop-ups apart by tag. A yes to the question saves, the OK after it closes the
// layer, and the OK of the explanation closes only that pop-up.
void PartsGameLevelUpLayer::tapPositiveButton(engine::Layer* layer) {
    switch (layer->getTag()) {
    case TAG_POPUP_CONFIRM: {
        engine::log::debug(LOG_TAG, "yes");
        // Raised before saving, but its result is looked at only afterwards, so the choices are
        // saved whether or not this message can be shown.
        engine::Layer* confirmed = raisePopUp(CONFIRMED_MESSAGE, "OK", "", TAG_POPUP_CONFIRMED);
        layer->setVisible(false);
        confirmedPowerUp();
        if (confirmed == nullptr) {
            // Nothing would be left to close the layer: it closes at once instead.
            finish();
        }
        break;
    }
    case TAG_POPUP_CONFIRMED:
        engine::log::debug(LOG_TAG, "yes");
        finish();
        break;
    case TAG_POPUP_EXPLANATION:
        engine::log::debug(LOG_TAG, "yes");
        SaveKeys::levelUpExplanationSeen.write(1);
        layer->removeFromParent();
        break;
    default:
        break;
    }
}

// A no removes only the question; the pending points stay and can still be moved.
void PartsGameLevelUpLayer::tapNegativeButton(engine::Layer* layer) {
    if (layer->getTag() == TAG_POPUP_CONFIRM) {
        engine::log::debug(LOG_TAG, "no");
        layer->removeFromParent();
    }
}

// The tag identifies the pop-up when its answer comes back. On null no answer will come, so a
// caller that waits for one must go on by itself, as both confirming paths do by finishing at
// once.
engine::Layer* PartsGameLevelUpLayer::raisePopUp(const std::string& message, const std::string& positive,
                                                 const std::string& negative, int tag) {
    PopUpLayer* popUp = PopUpLayer::create(engine::tr(message), engine::tr(positive), engine::tr(negative));
    if (popUp == nullptr) {
        engine::log::error(LOG_TAG, "the pop-up %d of the level-up layer cannot be shown", tag);
        return nullptr;
    }
    popUp->setTag(tag);
    popUp->delegate = this;
    addChild(popUp, Z_POPUP);
    return popUp;
}

// Each path to this call has already run confirmedPowerUp(), so the delegate is told after the new
// values were written.
void PartsGameLevelUpLayer::finish() {
    // The delegate or the removal may drop the last other reference to this layer.
    engine::RefPtr<PartsGameLevelUpLayer> keepAlive(this);
    if (delegate != nullptr) {
        delegate->completePowerUp();
    }
    removeFromParent();
}

// Only warns, because the code using these children tests them for null. The confirm button is not
// listed, since init() has already refused a layout without it. Before m_layoutRoot is set,
// everything would be reported missing.
void PartsGameLevelUpLayer::reportMissingChildren() const {
    auto require = [this](int tag, bool present, const char* kind) {
        if (!present) {
            engine::log::warn(LOG_TAG, "%s has no %s with tag %d; it is left out", LAYOUT_FILE, kind, tag);
        }
    };
    require(TAG_LIFT_REFERENCE, getChild(TAG_LIFT_REFERENCE) != nullptr, "node");
    require(TAG_LEVEL_UP_HEADING, getChild(TAG_LEVEL_UP_HEADING) != nullptr, "node");
    require(TAG_REMAINING_LABEL, dynamic_cast<engine::Label*>(getChild(TAG_REMAINING_LABEL)) != nullptr,
            "text");
    for (int i = 0; i < STATUS_COUNT; ++i) {
        require(TAG_RANK_PICTURE + i, getRankPicture(i) != nullptr, "sprite");
        require(TAG_SAVED_BAR + i, getBar(TAG_SAVED_BAR + i) != nullptr, "progress bar");
        require(TAG_LEVEL_LABEL + i, dynamic_cast<engine::Label*>(getChild(TAG_LEVEL_LABEL + i)) != nullptr,
                "text");
        require(TAG_MINUS_BUTTON + i,
                dynamic_cast<engine::Button*>(getChild(TAG_MINUS_BUTTON + i)) != nullptr, "button");
        require(TAG_PLUS_BUTTON + i, dynamic_cast<engine::Button*>(getChild(TAG_PLUS_BUTTON + i)) != nullptr,
                "button");
        require(TAG_FIRST_PENDING_BAR + i, getBar(TAG_FIRST_PENDING_BAR + i) != nullptr, "progress bar");
        require(TAG_SECOND_PENDING_BAR + i, getBar(TAG_SECOND_PENDING_BAR + i) != nullptr, "progress bar");
    }
}

engine::Node* PartsGameLevelUpLayer::getChild(int tag) const {
    return m_layoutRoot != nullptr ? m_layoutRoot->getChildByTag(tag) : nullptr;
}

// A child of another type gives null just like a missing one, so callers need a single test.
engine::Sprite* PartsGameLevelUpLayer::getRankPicture(int index) const {
    return dynamic_cast<engine::Sprite*>(getChild(TAG_RANK_PICTURE + index));
}

engine::LoadingBar* PartsGameLevelUpLayer::getBar(int tag) const {
    return dynamic_cast<engine::LoadingBar*>(getChild(tag));
}
