#pragma once

#include "../battle/BattleTestFixture.h"
#include "../online/LocalHttpServer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/label/Label.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Button.h"
#include "game/online/DataManagerHome.h"
#include "game/online/RankingServer.h"
#include "game/screens/PopUpLayer.h"
#include "game/screens/SceneHome.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zerbtest {

/// The battle fixture with what the home screen needs besides: the home sheet in the frame cache
/// (the title loads it in the game), a ranking address where nothing answers, random draws the
/// test chooses (1 by default, which shows no advertisement) and no ranking client left over.
class SceneHomeTestFixture : public BattleTestFixture {
protected:
    void SetUp() override {
        BattleTestFixture::SetUp();
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("image/common-hd.plist");
        previousBaseUrl = RankingServer::getBaseUrl();
        RankingServer::setBaseUrl(LocalHttpServer::unusedBaseUrl());
        engine::Random::setSource([this] {
            ++draws;
            if (plannedDraws.empty()) {
                return uint32_t{1};
            }
            uint32_t value = plannedDraws.front();
            plannedDraws.pop_front();
            return value;
        });
        DataManagerHome::deleteInstance();
    }

    void TearDown() override {
        if (home != nullptr) {
            home->removeFromParent();
            home = nullptr;
        }
        engine::AutoreleasePool::instance().drain();
        engine::HttpClient::instance().cancelAll();
        DataManagerHome::deleteInstance();
        engine::Random::setSource({});
        RankingServer::setBaseUrl(previousBaseUrl);
        BattleTestFixture::TearDown();
    }

    /// Opens a home screen in the test scene (as the scene switcher's scene would hold it).
    SceneHome* openHome() {
        home = SceneHome::create();
        if (home != nullptr) {
            scene->addChild(home);
        }
        return home;
    }

    /// Closes the open home screen and frees it, as leaving the screen does.
    void closeHome() {
        home->removeFromParent();
        home = nullptr;
        engine::AutoreleasePool::instance().drain();
    }

    engine::Node* layoutChild(int tag) const { return home->getLayoutRoot()->getChildByTag(tag); }
    std::string labelText(int tag) const {
        auto* label = dynamic_cast<engine::Label*>(layoutChild(tag));
        return label != nullptr ? label->getString() : "<no label>";
    }
    std::string frameOf(int tag) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(layoutChild(tag));
        return sprite != nullptr ? sprite->getSpriteFrameName() : "<no sprite>";
    }
    engine::Button* homeButton(int tag) const { return dynamic_cast<engine::Button*>(layoutChild(tag)); }
    void pressHomeButton(int tag) { tap(worldPositionOf(layoutChild(tag))); }

    /// The home screen's mission pop-up, or nullptr.
    PopUpLayer* missionPopUp() const {
        return dynamic_cast<PopUpLayer*>(home->getChildByTag(SceneHome::TAG_POPUP_MISSION));
    }
    /// Taps the lone OK button of `popUp` with a finger.
    void pressOk(PopUpLayer* popUp) {
        for (engine::Node* child : popUp->getChildren()) {
            if (engine::Node* ok = child->getChildByTag(2)) {
                tap(worldPositionOf(ok));
                return;
            }
        }
        ADD_FAILURE() << "the pop-up has no OK button";
    }

    size_t effectCount(const std::string& file) const {
        std::vector<std::string> effects = audio->playedEffects();
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), file));
    }

    SceneHome* home = nullptr;
    std::deque<uint32_t> plannedDraws;
    int draws = 0;
    std::string previousBaseUrl;
};

} // namespace zerbtest
