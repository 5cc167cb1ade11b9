#pragma once

#include "engine/base/Geometry.h"
#include "engine/data/Value.h"
#include "game/online/CoreAPIDelegate.h"

#include <string>

/// The numbers of the running battle that more than one component needs: the battle phase, the
/// counters that end on the result screen, the robot's position, velocity, HP and MP, the two
/// stick angles, the rock and bomb parameters derived from the player's upgrades, and the four
/// data tables of the battle.
///
/// A lazily created singleton: the battle scene fills it when a battle starts and deletes it when
/// the battle scene is destroyed, so every battle starts from a fresh object with freshly read
/// tables. Accessors store and return values and do nothing else. Main thread only.
///
/// Battle phase (`GameState`): 0 not started, 1 running, 2 HP has just reached 0, 3 robot dead,
/// 4 level-up layer open. Angles are degrees, 0 to the right, counter-clockwise, in [0, 360).
///
/// It also uploads the high score to the ranking server; an answer still in flight when the
/// instance is deleted is dropped.
class DataManagerGame : public CoreAPIDelegate {
public:
    /// The node tag of the score upload, by which its answer is recognised.
    static constexpr int TAG_SEND_SCORE = 1;

    /// The one instance; the first call after start or after deleteInstance builds it and reads
    /// the data tables.
    static DataManagerGame* sharedDataManager();
    /// Deletes the instance, if any; the next sharedDataManager builds a new one.
    static void deleteInstance();

    /// Reads "data/wave.plist", "data/experience.plist", "data/needPoint.plist" and
    /// "data/status.plist", in this order, each replacing its table; a missing or unreadable file
    /// gives an empty table (and a log line from the reader).
    void getPlist();

    /// Uploads `high` (the stored high score) with the stored user id; the answer is only logged.
    void sendScore(int high);
    void getResponse(engine::Node* sender, std::string body) override;
    void requestFailed(engine::Node* sender, std::string error) override;

    virtual int getGameState() const;
    virtual void setGameState(int value);
    virtual int getCoinCount() const;
    virtual void setCoinCount(int value);
    virtual int getKillCount() const;
    virtual void setKillCount(int value);
    virtual int getScoreCount() const;
    virtual void setScoreCount(int value);
    virtual int getComboCount() const;
    virtual void setComboCount(int value);
    virtual float getComboTime() const;
    virtual void setComboTime(float value);
    virtual int getEnemyCount() const;
    virtual void setEnemyCount(int value);
    virtual engine::Vec2 getCharacterPoint() const;
    virtual void setCharacterPoint(const engine::Vec2& value);
    virtual float getAngleLeft() const;
    virtual void setAngleLeft(float value);
    virtual float getAngleRight() const;
    virtual void setAngleRight(float value);
    virtual bool getIsTappedLeft() const;
    virtual void setIsTappedLeft(bool value);
    virtual bool getIsTappedRight() const;
    virtual void setIsTappedRight(bool value);
    virtual int getLastTapped() const;
    virtual void setLastTapped(int value);
    virtual engine::Vec2 getCharacterVelocity() const;
    virtual void setCharacterVelocity(const engine::Vec2& value);
    virtual float getRockRecastTimeCount() const;
    virtual void setRockRecastTimeCount(float value);
    virtual float getCharacterHP() const;
    virtual void setCharacterHP(float value);
    virtual float getCharacterMP() const;
    virtual void setCharacterMP(float value);
    virtual int getWave() const;
    virtual void setWave(int value);
    virtual int getWaveClearCount() const;
    virtual void setWaveClearCount(int value);
    virtual engine::ValueVector getWaveVec() const;
    virtual void setWaveVec(const engine::ValueVector& value);
    virtual engine::ValueMap getExpVec() const;
    virtual void setExpVec(const engine::ValueMap& value);
    virtual engine::ValueMap getStatusPointVec() const;
    virtual void setStatusPointVec(const engine::ValueMap& value);
    virtual engine::ValueMap getStatusVec() const;
    virtual void setStatusVec(const engine::ValueMap& value);
    virtual int getBomb() const;
    virtual void setBomb(int value);
    virtual float getBombTimeCount() const;
    virtual void setBombTimeCount(float value);
    virtual engine::Vec2 getBombCenter() const;
    virtual void setBombCenter(const engine::Vec2& value);
    virtual float getCharacterMaxHP() const;
    virtual void setCharacterMaxHP(float value);
    virtual float getCharacterMaxMP() const;
    virtual void setCharacterMaxMP(float value);
    virtual float getRecoveryHP() const;
    virtual void setRecoveryHP(float value);
    virtual float getRecoveryMP() const;
    virtual void setRecoveryMP(float value);
    virtual float getConsumeMP() const;
    virtual void setConsumeMP(float value);
    virtual float getCharacterMoveSpeed() const;
    virtual void setCharacterMoveSpeed(float value);
    virtual float getRockChargeSecNeed() const;
    virtual void setRockChargeSecNeed(float value);
    virtual float getRockRecastTime() const;
    virtual void setRockRecastTime(float value);
    virtual float getRockHPBase() const;
    virtual void setRockHPBase(float value);
    virtual int getRockMaxCharge() const;
    virtual void setRockMaxCharge(int value);
    virtual int getBombMax() const;
    virtual void setBombMax(int value);
    virtual int getMultiWayBullet() const;
    virtual void setMultiWayBullet(int value);
    virtual bool getReviveFlug() const;
    virtual void setReviveFlug(bool value);
    ~DataManagerGame() override;

private:
    DataManagerGame() = default;
    DataManagerGame(const DataManagerGame&) = delete;
    DataManagerGame& operator=(const DataManagerGame&) = delete;

    int m_gameState = 0;
    int m_coinCount = 0;
    int m_killCount = 0;
    int m_scoreCount = 0;
    int m_comboCount = 0;
    float m_comboTime = 0;
    int m_enemyCount = 0;
    engine::Vec2 m_characterPoint;
    float m_angleLeft = 270;
    float m_angleRight = 270;
    bool m_isTappedLeft = false;
    bool m_isTappedRight = false;
    int m_lastTapped = 1;
    engine::Vec2 m_characterVelocity;
    float m_rockRecastTimeCount = 0;
    float m_characterHP = 0;
    float m_characterMP = 0;
    int m_wave = 0;
    int m_waveClearCount = 0;
    engine::ValueVector m_waveVec;
    engine::ValueMap m_expVec;
    engine::ValueMap m_statusPointVec;
    engine::ValueMap m_statusVec;
    int m_bomb = 0;
    float m_bombTimeCount = 0;
    engine::Vec2 m_bombCenter;
    float m_characterMaxHP = 0;
    float m_characterMaxMP = 0;
    float m_recoveryHP = 0;
    float m_recoveryMP = 0;
    float m_consumeMP = 0;
    float m_characterMoveSpeed = 0;
    float m_rockChargeSecNeed = 0;
    float m_rockRecastTime = 0;
    float m_rockHPBase = 0;
    int m_rockMaxCharge = 0;
    int m_bombMax = 0;
    int m_multiWayBullet = 0;
    bool m_reviveFlug = false;
};
