#pragma once

#include <cstdint>
#include <string>

class SceneGame;
class PartsGameControllerSprite;

namespace engine {
class SpriteBatchNode;
}

/// A late battle built the same way from the same seed every time, for the benchmarks: a stage
/// far into the game, a crowd of bugs of every kind kept at a fixed size, and a robot that walks
/// in a circle and throws a three-way volley of rocks every 50 frames. The robot cannot die and
/// never levels up (so no pop-up stops the battle).
///
/// With `bugsDie`, rocks crush bugs as in a real battle (death effects, floating scores, dropped
/// items and their pick-up effects) and fresh bugs come in at the arena's edges to keep the crowd
/// at its size; without, the bugs cannot be hurt and the crowd stays exactly as it was placed.
///
/// The backend's services (pictures, fonts, saved state) must be installed and the director's
/// frame size set before construction; the battle is the running
/// scene until the object is destroyed. Warm-up frames (the crowd forming around the robot) run
/// in the constructor.
class LateBattle {
public:
    struct Options {
        int bugs = 1000;
        int stage = 45;
        uint32_t seed = 45;
        bool bugsDie = true;
        int warmUpFrames = 240;
    };

    explicit LateBattle(const Options& options);
    ~LateBattle();
    LateBattle(const LateBattle&) = delete;
    LateBattle& operator=(const LateBattle&) = delete;

    /// The player's hands for this frame, then one frame of 1/60 s (drawn when the director
    /// has a renderer).
    void frame();

    int livingBugs() const;
    /// Bugs crushed so far (warm-up included).
    int kills() const;
    int getFrame() const { return m_frame; }

private:
    void placeBugs();
    void keepCrowd();

    Options m_options;
    SceneGame* m_game = nullptr;
    PartsGameControllerSprite* m_stickRight = nullptr;
    PartsGameControllerSprite* m_stickLeft = nullptr;
    engine::SpriteBatchNode* m_enemyBatch = nullptr;
    int m_frame = 0;
    int m_nextKind = 0;
    std::string m_store;
};
