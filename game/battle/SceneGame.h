#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "game/battle/PartsGameControllerSpriteDelegate.h"
#include "game/battle/PartsGameEnemyLongAttackDelegate.h"
#include "game/battle/PartsGameEnemySpriteDelegate.h"
#include "game/battle/PartsGameItemSpriteDelegate.h"
#include "game/growth/PartsGameLevelUpLayerDelegate.h"
#include "game/screens/PopUpLayerDelegate.h"
#include "game/screens/SceneHelpDelegate.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class Label;
class LoadingBar;
class Node;
class ParticleBatchNode;
class Scene;
class SpriteBatchNode;
} // namespace engine

class PartsGameCharacterSprite;
class PartsGameFeedbackLayer;

/// The battle screen: a layer that owns the arena (a tiled map holding the wall blocks, the robot,
/// the enemies, the rocks, the items and the effects), the header with the bars and counters, the
/// pause, bomb and skip-wave buttons and the two sticks. It fills the battle state from the saved
/// upgrades, runs the per-frame movement and recast callbacks, and receives every report of the
/// battle's components through the interfaces below.
///
/// The class is split by responsibility over several sources: SceneGame.cpp (life cycle, HUD,
/// pause, sticks), SceneGameMovement.cpp (movement and arena collision), SceneGameAttack.cpp
/// (rocks), SceneGameWaves.cpp (stages and spawning), SceneGameScoring.cpp (damage, kills, combo,
/// death) and SceneGameItems.cpp (items and bombs).
class SceneGame : public engine::Layer,
                  public PartsGameControllerSpriteDelegate,
                  public PartsGameEnemySpriteDelegate,
                  public PartsGameItemSpriteDelegate,
                  public PartsGameEnemyLongAttackDelegate,
                  public PopUpLayerDelegate,
                  public PartsGameLevelUpLayerDelegate,
                  public SceneHelpDelegate {
public:
    /// Tags of the pop-ups laid over the battle.
    static constexpr int TAG_POPUP_PAUSE = 4;
    static constexpr int TAG_POPUP_QUIT = 5;
    static constexpr int TAG_POPUP_SKIP_NOTICE = 6;
    /// The settings pop-up, opened from the pause pop-up.
    static constexpr int TAG_SETTINGS = 9;
    /// The button on the pause pop-up that opens the settings.
    static constexpr int TAG_SETTINGS_BUTTON = 10;
    /// Tags of the level-up layer and of its "lvup.png" banner, children of the scene.
    static constexpr int TAG_LEVEL_UP_LAYER = 7;
    static constexpr int TAG_LEVEL_UP_BANNER = 8;

    /// Tags of the sticks, children of the scene.
    static constexpr int TAG_STICK_LEFT = 0;
    static constexpr int TAG_STICK_RIGHT = 1;
    /// The pictures of the keys or gamepad controls beside the sticks (PartsGameControlHints).
    static constexpr int TAG_CONTROL_HINTS = 11;

    /// Z-orders of the scene's children.
    /// Over the arena, the header and the sticks: the battle's feedback (PartsGameFeedbackLayer).
    static constexpr int Z_FEEDBACK = 1;
    static constexpr int Z_PAUSE_BUTTON = 2;
    static constexpr int Z_POPUP = 3;
    static constexpr int Z_LEVEL_UP_LAYER = 4;
    static constexpr int Z_OVERLAY = 5;

    /// A new engine scene holding one battle layer; nullptr when the layer cannot be built.
    static engine::Scene* scene();
    /// Constructs and initialises the battle; autoreleased, or nullptr when it fails.
    static SceneGame* create();

    SceneGame();
    ~SceneGame() override;
    bool init() override;

    virtual PartsGameCharacterSprite* getCharacter();
    virtual void setCharacter(PartsGameCharacterSprite* character);

    // PartsGameControllerSpriteDelegate
    void touching(PartsGameControllerSprite* stick, float angle) override;
    void touchEnd(PartsGameControllerSprite* stick, float angle) override;

    // PartsGameEnemySpriteDelegate and PartsGameEnemyLongAttackDelegate
    void enemyAttacksPlayer(float damage) override;
    void enemyDead(engine::Node* enemy) override;
    void enemyEliminated() override;
    void enemyLongRangeAttack(engine::Vec2 position, engine::Vec2 velocity, int power) override;
    void birthChild(engine::Vec2 position) override;
    void checkItemDrop(engine::Vec2 position) override;

    // PartsGameItemSpriteDelegate
    void getItem(int type) override;

    // PopUpLayerDelegate
    void tapPositiveButton(engine::Layer* layer) override;
    void tapNegativeButton(engine::Layer* layer) override;

    // PartsGameLevelUpLayerDelegate
    void completePowerUp() override;

    // SceneHelpDelegate
    void onFinishHelp() override;

    // Life cycle and HUD (SceneGame.cpp) --------------------------------------------------

    /// Resets the battle state from the saved statuses and upgrades.
    void initData();
    /// Builds the arena, the header, the buttons and the sticks.
    void initView();
    /// Stretches the HP and MP bars and their frames to the maximum values.
    void reloadHpMp();
    /// Shows the experience towards the next level.
    void reloadExpBar();
    /// Pauses the battle and asks whether to go on.
    void tapPause();
    /// The player left the game (the window lost the focus, the phone went to the background):
    /// a running battle pauses as with the pause button, unless something holds it already.
    void pauseWhileAway();
    /// Opens the settings pop-up over the pause pop-up.
    void openSettings();
    /// Lays the result over the arena once the death sequence has ended.
    void showResult();
    /// Adds the layer that shows hits, blasts, bugs out of view, coins and the end.
    void initFeedback();

    // Movement and arena collision (SceneGameMovement.cpp) --------------------------------

    /// Per-frame callback: one movement step with the movement stick's angle.
    void updateCharacterMove(float dt);
    /// Regenerates HP and MP, refreshes the bars, moves the robot and scrolls the map.
    void moveCharacter(float angle, float dt);
    /// `v` (the map's scroll for this frame) with the part that would run into a wall removed.
    engine::Vec2 checkCollisionWall(engine::Vec2 v);
    /// `v` slowed on the axis along which the robot pushes into an enemy.
    engine::Vec2 checkCollisionEnemy(engine::Vec2 v);
    /// Scrolls the map by `v` and moves the robot by −v, clamped at the arena's edges.
    void checkEdge(engine::Vec2 v);

    // Rocks (SceneGameAttack.cpp) ---------------------------------------------------------

    void moveAttack(float angle);
    void updateRecastCount(float dt);
    /// The attack stick's direction that sends a rock from the robot through a pointer at
    /// `pointer` (world point); nothing without a robot on the map.
    std::optional<engine::Vec2> rockDirectionTowards(engine::Vec2 pointer) const;

    // Stages and spawning (SceneGameWaves.cpp) --------------------------------------------

    void startWave();
    void startAppearEnemy();
    void appearEnemy(int kind);
    void enemyUpdateNormal(float dt);
    void enemyUpdateEscape(float dt);
    void enemyUpdateSpeed(float dt);
    void enemyUpdatePower(float dt);
    void enemyUpdateMother(float dt);
    void enemyUpdateChild(float dt);
    void enemyUpdateShoot(float dt);
    void enemyUpdateBoss(float dt);
    void skipWave();

    // Damage, kills and death (SceneGameScoring.cpp) --------------------------------------

    void characterDead();
    void updateComboTime(float dt);
    /// Keeps the combo display at its laid-out place above the attack stick, or, on a band too
    /// short for it between the stick and the buttons over it, moves it beside the stick. Boxes
    /// are in the screen's design points; without a stick the display keeps its place.
    void placeComboDisplay(const std::optional<engine::Rect>& attackStick,
                           const std::vector<engine::Rect>& buttons);

    // Items and bombs (SceneGameItems.cpp) ------------------------------------------------

    void useBomb();
    void updateBomb(float dt);

private:
    /// The robot; owned by the arena map like every arena node.
    PartsGameCharacterSprite* m_character = nullptr;
    /// The tiled map of the arena, parent of every arena object.
    engine::Node* m_map = nullptr;
    /// Highest combo reached in this battle.
    int m_maxCombo = 0;

    engine::Node* m_header = nullptr;
    engine::LoadingBar* m_hpBar = nullptr;
    engine::LoadingBar* m_mpBar = nullptr;
    engine::LoadingBar* m_expBar = nullptr;
    engine::Label* m_enemyCountLabel = nullptr;
    engine::Label* m_coinLabel = nullptr;
    engine::Label* m_bombLabel = nullptr;
    engine::Label* m_scoreLabel = nullptr;
    /// Header node holding the combo-count label (tag 1) and the multiplier label (tag 2).
    engine::Node* m_comboDisplay = nullptr;
    /// The stretch of the screen's x the combo count may take when it pops.
    struct Span {
        float left = 0;
        float right = 0;
    };
    Span m_comboRoom;

    /// Particle batch of the enemies' death effects.
    engine::ParticleBatchNode* m_deadEffectBatch = nullptr;
    engine::SpriteBatchNode* m_enemyBatch = nullptr;
    engine::SpriteBatchNode* m_battleBatch = nullptr;
    engine::SpriteBatchNode* m_ballBatch = nullptr;

    /// False from the start of a stage until its enemies begin to appear.
    bool m_enemiesAppearing = false;
    /// Hit, blast, coin and end feedback over the arena; nullptr when its pictures are missing.
    PartsGameFeedbackLayer* m_feedback = nullptr;
    engine::Button* m_skipWaveButton = nullptr;
};
