/*
 * Builds the mission list as an overlay that takes the touches, and removes it when the close
 * button is tapped. init registers the touch listener, then initView loads the layout, works out
 * its fit, connects the close button and has setScrollView add the rows. The fit must be known
 * before the list is built, because the list lies in a holder of its own beside the layout and has
 * to be scaled and lifted alike. Titles and awards come from the plist, the cleared marks from the
 * save.
 */
#include "game/screens/SceneMission.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/PlistReader.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/text/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "game/screens/MissionConditions.h"
#include "game/screens/PartsMissionCellLayer.h"
#include "game/screens/ScreenFit.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"

#include <cmath>

namespace {

constexpr const char* LOG_TAG = "missions";
constexpr const char* LAYOUT_FILE = "image/Mission_1.json";
constexpr const char* MISSION_FILE = "data/mission.plist";
constexpr const char* SOUND_CLOSE = "sound/btn_ng.mp3";

constexpr int TAG_LIFT_REFERENCE = 1;
constexpr int TAG_CLOSE = 3;
constexpr int TAG_LIST_FRAME = 4;

constexpr engine::Color4B BACKGROUND_COLOR{100, 100, 100, 100};

constexpr float ROW_WIDTH = 800;
constexpr float ROW_PITCH = 60;
/// The scrolling area is a little lower than the frame, so that rows do not touch its edges.
constexpr float VIEW_HEIGHT_SHARE = 0.98f;

} // namespace

SceneMission* SceneMission::create() {
    auto* missions = new SceneMission();
    return engine::autoreleaseOrDelete(missions, missions->init());
}

bool SceneMission::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEvent();
    return initView();
}

void SceneMission::setTouchEvent() {
    auto* listener = engine::TouchOneByOneListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then keeps it from listeners further back,
    // such as the buttons of the screen beneath.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [](engine::Touch*) {};
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

bool SceneMission::initView() {
    engine::Node* root = engine::LayoutLoader::load(LAYOUT_FILE);
    if (root == nullptr) {
        engine::log::error(LOG_TAG, "cannot open the mission list: layout %s is unreadable", LAYOUT_FILE);
        return false;
    }
    // Added before the layout, so that it is drawn behind it and tints the screen below.
    addChild(engine::LayerColor::create(BACKGROUND_COLOR));
    m_layoutRoot = root;
    addChild(root);

    // Without the reference m_fit keeps its default value, which the list holder still receives in
    // setScrollView.
    if (engine::Node* reference = root->getChildByTag(TAG_LIFT_REFERENCE)) {
        m_fit = ScreenFit::forLayout(*root, *reference);
        m_fit.applyTo(*root);
    } else {
        engine::log::warn(LOG_TAG, "%s has no lift reference (tag %d)", LAYOUT_FILE, TAG_LIFT_REFERENCE);
    }

    // The cast also fails when the tag belongs to something that is not a button; either way the
    // list opens and the log tells.
    if (auto* close = dynamic_cast<engine::Button*>(root->getChildByTag(TAG_CLOSE))) {
        close->addClickEventListener([this](engine::Ref* sender) { tapBtn(sender); });
        close->setBackButton(true);
    } else {
        engine::log::warn(LOG_TAG, "%s has no close button (tag %d)", LAYOUT_FILE, TAG_CLOSE);
    }

    setScrollView();
    return true;
}

void SceneMission::setScrollView() {
    engine::Node* frame = m_layoutRoot->getChildByTag(TAG_LIST_FRAME);
    if (frame == nullptr) {
        engine::log::warn(LOG_TAG, "%s has no list frame (tag %d); the list stays empty", LAYOUT_FILE,
                          TAG_LIST_FRAME);
        return;
    }
    engine::LayerColor* holder = engine::LayerColor::create({0, 0, 0, 0});
    m_fit.applyTo(*holder);
    addChild(holder);

    engine::ValueVector missions = engine::PlistReader::readVector(MISSION_FILE);
    const int count = static_cast<int>(missions.size());
    m_listContainer = engine::Layer::create();
    // With 20 missions the height is 1210, the first row lies at 1140 and the last at 1140 - 19 *
    // 60 = 0. The 10 here and the 30 and 40 in firstRowY cancel out so that the last row ends at 0
    // for any count; change them together.
    const float containerHeight = count * ROW_PITCH + 10;
    m_listContainer->setContentSize({ROW_WIDTH, containerHeight});

    const float rowX = std::trunc(frame->getPositionX()) - ROW_WIDTH / 2;
    const float firstRowY = std::trunc(containerHeight - 30) - 40;
    for (int i = 0; i < count; ++i) {
        PartsMissionCellLayer* row = PartsMissionCellLayer::create();
        if (row == nullptr) {
            // The slot stays empty, because the rows below are placed by their index.
            continue;
        }
        const engine::ValueMap& mission = missions[static_cast<size_t>(i)].asValueMap();
        row->setTitle(engine::tr(engine::valueAt(mission, "title").asString()));
        row->setPrice(Utility::putComma(engine::valueAt(mission, "award").asInt()));
        // The plist position is the mission's identity in the save, so reordering the plist would
        // move the cleared marks to other missions. The saved list is read again for every row.
        row->setClear(checkClear(i));
        row->setPosition(rowX, firstRowY - ROW_PITCH * i);
        m_listContainer->addChild(row);
    }

    const engine::Size frameSize = frame->getContentSize();
    const float width = frameSize.width * frame->getScaleX();
    const float height = frameSize.height * frame->getScaleY();
    engine::ScrollView* scroll =
        engine::ScrollView::create({width, height * VIEW_HEIGHT_SHARE}, m_listContainer);
    scroll->setPosition(frame->getPositionX() - 0.5f * width,
                        frame->getPositionY() - 0.5f * VIEW_HEIGHT_SHARE * height);
    scroll->setContainerSize({scroll->getContainerSize().width, containerHeight});
    // Shows the first missions on opening. For a view 490 high, a 1210 high container is shifted
    // by -720; with five missions it is 310 high and gets +180, which keeps the rows at the top.
    scroll->setContentOffset({0, -(containerHeight - VIEW_HEIGHT_SHARE * height)}, false);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    holder->addChild(scroll, 1);
}

bool SceneMission::checkClear(int index) const {
    return MissionConditions::isCleared(SaveKeys::clearedMissions.read(), index);
}

void SceneMission::tapBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr || node->getTag() != TAG_CLOSE) {
        return;
    }
    engine::AudioEngine::instance().playEffect(SOUND_CLOSE, false, 1.0f, 0.0f, 1.0f);
    // Stays last: the parent may hold the final reference, so no member should be touched after
    // it.
    removeFromParent();
}
