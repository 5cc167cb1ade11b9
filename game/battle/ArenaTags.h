#pragma once

/// Node tags of the arena's actors, children of the arena map (or of its batches): the battle
/// puts its actors there under these tags, and the actors find each other by them.
struct ArenaTags {
    static constexpr int TAG_ENEMY = 1000000;
    static constexpr int TAG_ENEMY_DYING = 1000001;
    static constexpr int TAG_CHARACTER = 1000002;
    static constexpr int TAG_ROCK_CHARGING = 1000003;
    static constexpr int TAG_ROCK_LAUNCHED = 1000004;
    static constexpr int TAG_BLOCK = 1000005;
    static constexpr int TAG_ENEMY_BATCH = 1000010;
    static constexpr int TAG_BATTLE_BATCH = 1000011;
    static constexpr int TAG_BALL_BATCH = 1000012;
};
