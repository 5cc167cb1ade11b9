/*
 * Builds JSON snapshots of the game for a debug dump. The battle's state comes through a
 * registered writer function, so this code needs no pointer to a running battle, while the saved
 * state is read straight from the list of save keys. describeBattle does the field-by-field work
 * for such a writer and only calls getters.
 */
#include "game/app/DebugDump.h"

#include "game/battle/DataManagerGame.h"
#include "game/store/SaveKeys.h"

namespace {

// The one slot that the setter and battleState share. As a function-local static it is built on
// first use, so a registration made early in the program still finds it ready.
DebugDump::Writer& battleWriter() {
    static DebugDump::Writer writer;
    return writer;
}

// Gives an object with two members: the point (3, 4) becomes x 3 and y 4.
engine::Json vecJson(const engine::Vec2& v) {
    return {{"x", v.x}, {"y", v.y}};
}

} // namespace

void DebugDump::setBattleStateWriter(Writer writer) {
    battleWriter() = std::move(writer);
}

engine::Json DebugDump::battleState() {
    const Writer& writer = battleWriter();
    // The test comes first because calling an empty std::function throws.
    return writer ? writer() : engine::Json(nullptr);
}

// The names on the left are what readers of the dump look up, so renaming one changes the dump's
// format even though the battle itself is unaffected.
engine::Json DebugDump::describeBattle(const DataManagerGame& battle) {
    return {
        {"GameState", battle.getGameState()},
        {"CoinCount", battle.getCoinCount()},
        {"KillCount", battle.getKillCount()},
        {"ScoreCount", battle.getScoreCount()},
        {"ComboCount", battle.getComboCount()},
        {"ComboTime", battle.getComboTime()},
        {"EnemyCount", battle.getEnemyCount()},
        {"CharacterPoint", vecJson(battle.getCharacterPoint())},
        {"AngleLeft", battle.getAngleLeft()},
        {"AngleRight", battle.getAngleRight()},
        {"IsTappedLeft", battle.getIsTappedLeft()},
        {"IsTappedRight", battle.getIsTappedRight()},
        {"LastTapped", battle.getLastTapped()},
        {"CharacterVelocity", vecJson(battle.getCharacterVelocity())},
        {"RockRecastTimeCount", battle.getRockRecastTimeCount()},
        {"CharacterHP", battle.getCharacterHP()},
        {"CharacterMP", battle.getCharacterMP()},
        {"Wave", battle.getWave()},
        {"WaveClearCount", battle.getWaveClearCount()},
        {"WaveVec", engine::toJson(battle.getWaveVec())},
        {"ExpVec", engine::toJson(battle.getExpVec())},
        {"StatusPointVec", engine::toJson(battle.getStatusPointVec())},
        {"StatusVec", engine::toJson(battle.getStatusVec())},
        {"Bomb", battle.getBomb()},
        {"BombTimeCount", battle.getBombTimeCount()},
        {"BombCenter", vecJson(battle.getBombCenter())},
        {"CharacterMaxHP", battle.getCharacterMaxHP()},
        {"CharacterMaxMP", battle.getCharacterMaxMP()},
        {"RecoveryHP", battle.getRecoveryHP()},
        {"RecoveryMP", battle.getRecoveryMP()},
        {"ConsumeMP", battle.getConsumeMP()},
        {"CharacterMoveSpeed", battle.getCharacterMoveSpeed()},
        {"RockChargeSecNeed", battle.getRockChargeSecNeed()},
        {"RockRecastTime", battle.getRockRecastTime()},
        {"RockHPBase", battle.getRockHPBase()},
        {"RockMaxCharge", battle.getRockMaxCharge()},
        {"BombMax", battle.getBombMax()},
        {"MultiWayBullet", battle.getMultiWayBullet()},
        {"ReviveFlug", battle.getReviveFlug()},
    };
}

engine::Json DebugDump::savedState() {
    engine::Json saved = engine::Json::object();
    for (const SaveKeys::NamedKey& entry : SaveKeys::all) {
        // The key is a variant of pointers to different key kinds. The generic lambda is compiled
        // for each kind, so read() keeps its own result type and a new kind needs only a read()
        // whose result converts to JSON.
        std::visit([&](const auto* key) { saved[entry.name] = key->read(); }, entry.key);
    }
    return saved;
}
