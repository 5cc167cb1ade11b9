#pragma once

#include "engine/data/Value.h"
#include "engine/scene/Scene.h"
#include "game/growth/StatusRankTable.h"
#include "game/screens/PopUpLayerDelegate.h"

#include <array>
#include <string>

class PartsGameLevelUpLayerDelegate;

namespace engine {
class Label;
class LoadingBar;
class Node;
class Ref;
class Sprite;
} // namespace engine

/// The status allocation layer: the six statuses with their ranks, levels and progress bars, a
/// plus and a minus button each, the unspent points and a confirm button. Points are spent on a
/// pending copy of the saved statuses; only the confirmation writes them (levels, ranks, the
/// points left and the battle values of the ranks), then the layer tells `delegate` and removes
/// itself. It is modal: it swallows every touch while it is in the scene.
///
/// Opened by the battle on a level-up (tag 7, z-order 4) and by the home screen's level-up button
/// (hideLevelUp first, tag 4). The creator sets `delegate` and the tag, then adds the layer.
class PartsGameLevelUpLayer : public engine::Layer, public PopUpLayerDelegate {
public:
    static constexpr int STATUS_COUNT = 6;
    /// Tags of the layer's own pop-ups.
    static constexpr int TAG_POPUP_CONFIRM = 0;
    static constexpr int TAG_POPUP_CONFIRMED = 1;
    static constexpr int TAG_POPUP_EXPLANATION = 2;
    static constexpr int Z_POPUP = 3;

    /// Autoreleased; nullptr (logged) when the layout "image/LevelUp_1.json" cannot be read or
    /// lacks its confirm button (the player could not leave the layer), or when
    /// "data/needPoint.plist" or "data/status.plist" is incomplete (confirming would save
    /// nonsense).
    static PartsGameLevelUpLayer* create();

    bool init() override;

    /// Copies the saved statuses and the unspent points into the pending members and reads the
    /// two tables; false (logged) when a table is incomplete.
    bool initParam();
    void setTouchEvent();
    /// Rank pictures from the saved ranks.
    void setStatusRank();
    /// Level labels: "MAX" at rank "s", else the pending level over the saved rank's threshold.
    void setExpLabel();
    /// Saved-progress bars within the saved ranks; full and white at rank "s".
    void setStatusBar();
    /// Hides the "LEVEL UP!" heading; the home screen opens the layer without a level-up.
    void hideLevelUp();
    /// The threshold of the rank below `rank`; 0 for "g".
    int getBeforePoint(const std::string& rank) const;

    /// The buttons' handler, told apart by the sender's tag: confirm (4), minus (29 to 34) and
    /// plus (35 to 40).
    void tapBtn(engine::Ref* sender);
    /// Writes the pending allocation and the battle values of the pending ranks.
    void confirmedPowerUp();

    // PopUpLayerDelegate
    void tapPositiveButton(engine::Layer* layer) override;
    void tapNegativeButton(engine::Layer* layer) override;

    /// Told when the player has confirmed and closed the layer; not owned.
    PartsGameLevelUpLayerDelegate* delegate = nullptr;

private:
    void tapMinus(int index);
    void tapPlus(int index);
    /// Label, picture and bars of status `index` after a tap; `plus` picks the bar rule.
    void redrawStatus(int index, bool plus);
    void applyPlusBarRule(int index);
    void applyMinusBarRule(int index);
    void refreshRemainingLabel();
    /// Raises one of the layer's pop-ups; nullptr (logged) when it cannot be shown.
    engine::Layer* raisePopUp(const std::string& message, const std::string& positive,
                              const std::string& negative, int tag);
    /// Tells the delegate and removes the layer with its pop-ups.
    void finish();
    /// Logs every child the layout lacks, once at opening.
    void reportMissingChildren() const;

    engine::Node* getChild(int tag) const;
    engine::Sprite* getRankPicture(int index) const;
    engine::LoadingBar* getBar(int tag) const;

    StatusRankTable m_needTable;
    /// Status name → rank letter → the status's battle value at that rank.
    engine::ValueMap m_statusTable;
    engine::Node* m_layoutRoot = nullptr;
    int m_remainingPoints = 0;
    std::array<int, STATUS_COUNT> m_pendingLevels{};
    std::array<std::string, STATUS_COUNT> m_pendingRanks;
    /// The pending level at which each status's second pending bar was last filled.
    std::array<int, STATUS_COUNT> m_secondBarMarks{1000, 1000, 1000, 1000, 1000, 1000};
    engine::Label* m_remainingLabel = nullptr;
    std::array<engine::Label*, STATUS_COUNT> m_levelLabels{};
};
