#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Scene.h"
#include "game/growth/PartsGameLevelUpLayerDelegate.h"
#include "game/online/DataManagerHomeDelegate.h"
#include "game/screens/PopUpLayerDelegate.h"
#include "game/screens/SceneShopDelegate.h"
#include "game/screens/ScreenFit.h"

namespace engine {
class Label;
class Node;
class Ref;
class Scene;
} // namespace engine

/// The main menu between battles, laid out by "image/Home_1.json": the robot, the rank letters of
/// the six statuses, the coin balance, five records and the world ranking board. Its buttons
/// start a battle or open the shop, the mission list, the help pages and the level-up layer as
/// overlays on top of it. When it opens it starts the advertisements, asks for a review after
/// enough visits, fetches the ranking and, half a second later, announces a cleared mission.
///
/// The class is split by responsibility over three sources: SceneHome.cpp (life cycle, view,
/// buttons, callbacks), SceneHomeMissions.cpp (mission check and pop-up) and
/// SceneHomeRanking.cpp (the ranking board).
class SceneHome : public engine::Layer,
                  public PopUpLayerDelegate,
                  public DataManagerHomeDelegate,
                  public SceneShopDelegate,
                  public PartsGameLevelUpLayerDelegate {
public:
    /// Tags of the children the home screen adds to itself and finds again.
    static constexpr int TAG_SHOP = 1;
    static constexpr int TAG_MISSION = 2;
    static constexpr int TAG_HELP = 3;
    static constexpr int TAG_LEVEL_UP = 4;
    static constexpr int TAG_POPUP_MISSION = 5;
    static constexpr int TAG_RANKING_BOARD = 6;
    static constexpr int TAG_SETTINGS = 7;
    /// The word "offline" in the ranking frame while the ranking cannot be loaded.
    static constexpr int TAG_RANKING_OFFLINE = 8;
    /// The settings button, which the home screen puts on its layout.
    static constexpr int TAG_SETTINGS_BUTTON = 90;
    static constexpr int Z_POPUP = 5;
    /// The screen itself (background, layout and ranking board) lies beneath the overlays and
    /// pop-ups, which are added at z-order 0 and above, whenever the ranking answer arrives.
    static constexpr int Z_SCREEN = -1;

    /// A new engine scene holding one home screen.
    static engine::Scene* scene();
    /// Autoreleased; nullptr when the layer or its layout cannot be built (logged).
    static SceneHome* create();

    /// Deletes the ranking client with the ranking it holds; the next home screen fetches anew.
    ~SceneHome() override;
    bool init() override;

    /// Advertisements and the review prompt; counts the visit.
    void initAd();
    /// Background, layout, lift, buttons, robot, ranks and records; false without the layout.
    bool initView();
    /// The settings button, in the free corner below the menu buttons.
    void initSettingsButton();
    /// Opens the settings pop-up, unless an overlay is open.
    void openSettings();
    /// The six rank pictures from the saved rank letters.
    void initRank();
    /// The coin balance and the five records.
    void initRecord();
    /// The handler of the five buttons, told apart by the sender's tag.
    void tapBtn(engine::Ref* sender);

    /// Announces the first newly cleared mission, if any, and pays its award
    /// (SceneHomeMissions.cpp).
    void checkMission();
    void showMissionCompPopUp(int index);

    /// Builds the ranking board from the ranking client, once per home screen
    /// (SceneHomeRanking.cpp).
    void setScrollView();
    /// Says in the empty ranking frame that the ranking could not be loaded
    /// (SceneHomeRanking.cpp).
    void showRankingOffline();

    /// Any released key asks the host whether to quit.
    virtual void onKeyReleased(engine::KeyCode key);

    // PopUpLayerDelegate
    void tapPositiveButton(engine::Layer* layer) override;
    void tapNegativeButton(engine::Layer* layer) override;

    // DataManagerHomeDelegate
    void onGetRankingJson() override;
    void onRankingUnavailable() override;
    void onGetReward() override;

    // SceneShopDelegate
    void onBuyShopItem(int item) override;

    // PartsGameLevelUpLayerDelegate
    void completePowerUp() override;

    engine::Node* getLayoutRoot() const { return m_layoutRoot; }
    bool areButtonsEnabled() const { return m_buttonsEnabled; }
    engine::Layer* getRankingContainer() const { return m_rankingContainer; }
    float getLayoutLift() const { return m_fit.getLift(); }
    const ScreenFit& getLayoutFit() const { return m_fit; }

private:
    /// The layout's child with `tag`, or nullptr (logged).
    engine::Node* getLayoutChild(int tag) const;
    engine::Label* getLayoutLabel(int tag) const;
    /// The coin label shows the saved balance.
    void showCoinBalance();
    /// The robot turns red once limiter release 1 has been bought.
    void showRobotColor();
    /// With one chance in `odds`, the host shows an advertisement 0.8 s later.
    void drawAidAd(unsigned odds);
    /// True when none of the children with these tags is present.
    bool isFreeOf(std::initializer_list<int> tags);

    engine::Node* m_layoutRoot = nullptr;
    bool m_buttonsEnabled = true;
    engine::Layer* m_rankingContainer = nullptr;
    ScreenFit m_fit;
};
