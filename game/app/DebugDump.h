#pragma once

#include "engine/data/Json.h"

#include <functional>

class DataManagerGame;

/// The game's part of a debug dump: the battle state (filled in by the battle once it exists)
/// and the whole saved state. Tools and scenario tests read these.
class DebugDump {
public:
    using Writer = std::function<engine::Json()>;

    /// The battle registers a function that describes its state by accessor name (e.g.
    /// {"GameState": 1, "CharacterHP": 50.0, ...}); an empty function removes it.
    static void setBattleStateWriter(Writer writer);
    /// The battle state, or JSON null when no writer is registered.
    static engine::Json battleState();
    /// Every field of `battle` by its accessor name; the battle's writer returns it.
    static engine::Json describeBattle(const DataManagerGame& battle);
    /// Every saved-state key by its SaveKeys name, read through its own kind: numbers as numbers,
    /// scrambled texts unscrambled, the mission list as an array of texts.
    static engine::Json savedState();
};
