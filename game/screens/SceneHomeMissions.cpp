/*
 * Finds the first mission in plist order that has been reached but not yet marked cleared,
 * announces it and pays its award. checkMission picks the index and stores it in the saved list,
 * then hands over to showMissionCompPopUp, which reads the plist again for title and award, opens
 * the pop-up and credits the coins. Both saves fall inside the batch opened by checkMission.
 */
#include "game/screens/SceneHome.h"

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/text/Translations.h"
#include "game/screens/MissionConditions.h"
#include "game/screens/PopUpLayer.h"
#include "game/store/SaveKeys.h"
#include "game/store/UserDefaults.h"
#include "game/store/Utility.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* MISSION_FILE = "data/mission.plist";
constexpr const char* SOUND_CLEARED = "sound/de-n.mp3";
constexpr float SOUND_DELAY = 0.2f;

} // namespace

void SceneHome::checkMission() {
    const engine::ValueVector missions = engine::PlistReader::readVector(MISSION_FILE);
    const int count = static_cast<int>(missions.size());
    if (count == 0) {
        return;
    }
    std::vector<std::string> cleared = SaveKeys::clearedMissions.read();
    std::sort(cleared.begin(), cleared.end());
    for (int index = 0; index < count; ++index) {
        // Plist rows from MissionConditions::COUNT upward are passed over and never reach
        // isReached.
        if (MissionConditions::isCleared(cleared, index) || index >= MissionConditions::COUNT) {
            continue;
        }
        if (MissionConditions::isReached(index)) {
            cleared.push_back(std::to_string(index));
            // The mission marked cleared and its award are saved together.
            UserDefaults::Batch award;
            SaveKeys::clearedMissions.write(cleared);
            // Has to run while the batch is in scope, because the coins are credited in there.
            // Returning afterwards limits a call to one mission: if 2 and 5 are both reached, 2 is
            // announced now and 5 waits for a later call.
            showMissionCompPopUp(index);
            return;
        }
    }
}

void SceneHome::showMissionCompPopUp(int index) {
    runAction(engine::Sequence::create({engine::DelayTime::create(SOUND_DELAY), engine::CallFunc::create([] {
                                            engine::AudioEngine::instance().playEffect(SOUND_CLEARED, false,
                                                                                       1.0f, 0.0f, 1.0f);
                                        })}));

    const engine::ValueVector missions = engine::PlistReader::readVector(MISSION_FILE);
    engine::ValueMap mission;
    if (index >= 0 && index < static_cast<int>(missions.size())) {
        mission = missions[static_cast<size_t>(index)].asValueMap();
    } else {
        engine::log::warn("missions", "%s has no mission %d; it is announced without title or award",
                          MISSION_FILE, index);
    }
    const std::string title = engine::valueAt(mission, "title").asString();
    const int award = engine::valueAt(mission, "award").asInt();

    const std::string message = engine::trFormat("ミッションをクリアしました!\n\n+{}+\n\n{}コインGET!!",
                                                 engine::tr(title), Utility::putComma(award));
    if (PopUpLayer* popUp = PopUpLayer::create(message, "OK", "")) {
        popUp->setTag(TAG_POPUP_MISSION);
        popUp->delegate = this;
        addChild(popUp, Z_POPUP);
    }

    // The award is paid outside the pop-up branch, so a pop-up that cannot be created does not
    // cost the player the coins.
    SaveKeys::coinBalance.add(award);
    showCoinBalance();
}
