/*
 * Holds the numbers of a battle in one shared object, together with the four tables read from
 * property lists when that object is created. The accessors are plain storage: a setter checks
 * nothing, tells nobody and leaves the other fields alone, so the rules that tie fields together
 * belong to the callers. The object also sends a score to the ranking server and logs the outcome,
 * which does not alter the battle's fields.
 */
#include "game/battle/DataManagerGame.h"

#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/scene/Node.h"
#include "game/online/AnswerLogText.h"
#include "game/online/CoreAPI.h"
#include "game/online/FormEncoding.h"
#include "game/online/RankingServer.h"
#include "game/online/UserIdMask.h"
#include "game/store/SaveKeys.h"

namespace {

constexpr const char* LOG_TAG = "online";

// Owned here: created by sharedDataManager and freed by deleteInstance.
DataManagerGame* sharedInstance = nullptr;

} // namespace

// Creates the object on first use and again on the first call after deleteInstance. The new object
// starts from its default values with freshly read tables, so nothing set on the old one carries
// over.
DataManagerGame* DataManagerGame::sharedDataManager() {
    if (sharedInstance == nullptr) {
        sharedInstance = new DataManagerGame();
        sharedInstance->getPlist();
    }
    return sharedInstance;
}

// Pointers obtained earlier from sharedDataManager dangle after this, so fetch the object again
// instead of keeping it. Calling this with no instance does nothing, since deleting a null pointer
// is allowed.
void DataManagerGame::deleteInstance() {
    delete sharedInstance;
    sharedInstance = nullptr;
}

DataManagerGame::~DataManagerGame() = default;

// The waves are read as an ordered list, the other three tables as maps looked up by key. Each
// assignment replaces the whole table, including one put there by a setter.
void DataManagerGame::getPlist() {
    m_waveVec = engine::PlistReader::readVector("data/wave.plist");
    m_expVec = engine::PlistReader::readMap("data/experience.plist");
    m_statusPointVec = engine::PlistReader::readMap("data/needPoint.plist");
    m_statusVec = engine::PlistReader::readMap("data/status.plist");
}

// Posts the user id and the score as form fields; a score of 1200 adds "&high=1200". If no request
// can be created, the score is dropped with a warning and is not kept for another attempt.
void DataManagerGame::sendScore(int high) {
    CoreAPI* api = CoreAPI::create(this);
    if (api == nullptr) {
        engine::log::warn(LOG_TAG, "DataManagerGame::sendScore() could not create its request");
        return;
    }
    // The tag is how getResponse and requestFailed recognise this request, so it is set before
    // sending.
    api->setTag(TAG_SEND_SCORE);
    // Encoded because a character such as & or = inside the id would otherwise be read as a field
    // boundary.
    std::string userId = FormEncoding::encode(SaveKeys::userId.read());
    std::string highText = "&high=" + std::to_string(high);
    std::string url = RankingServer::url(RankingServer::SCORE_PATH);
    api->sendRequest(url, "userid=" + userId + highText);
    // The user id is the player's credential: the log shows only its start.
    std::string paramsForLog = "userid=" + UserIdMask::mask(userId) + highText;
    engine::log::debug(LOG_TAG, "DataManagerGame::sendScore() URL:%s params:%s", url.c_str(),
                       paramsForLog.c_str());
}

// Reads the tag from the sender, which must not be null. Answers to requests with another tag are
// ignored, and the body is cut only for the log.
void DataManagerGame::getResponse(engine::Node* sender, std::string body) {
    if (sender->getTag() == TAG_SEND_SCORE) {
        engine::log::debug(LOG_TAG, "DataManagerGame::sendScore() responseStr:%s",
                           AnswerLogText::cut(body).c_str());
    }
}

void DataManagerGame::requestFailed(engine::Node* sender, std::string error) {
    if (sender->getTag() == TAG_SEND_SCORE) {
        engine::log::debug(LOG_TAG, "DataManagerGame::sendScore() errorBuffer:%s", error.c_str());
    }
    // Written for every failure, whatever the tag, so a failed score leaves two lines in the log.
    // Nothing is sent again from here.
    engine::log::debug(LOG_TAG, "DataManagerGame::requestFailed() errorBuffer:%s", error.c_str());
}

int DataManagerGame::getGameState() const {
    return m_gameState;
}

// Any integer is accepted and no one is notified; other code notices a change only when it next
// calls getGameState.
void DataManagerGame::setGameState(int value) {
    m_gameState = value;
}

int DataManagerGame::getCoinCount() const {
    return m_coinCount;
}

void DataManagerGame::setCoinCount(int value) {
    m_coinCount = value;
}

int DataManagerGame::getKillCount() const {
    return m_killCount;
}

void DataManagerGame::setKillCount(int value) {
    m_killCount = value;
}

int DataManagerGame::getScoreCount() const {
    return m_scoreCount;
}

void DataManagerGame::setScoreCount(int value) {
    m_scoreCount = value;
}

int DataManagerGame::getComboCount() const {
    return m_comboCount;
}

// The combo's time is a separate field, so a caller that ends or extends a combo has to update
// both.
void DataManagerGame::setComboCount(int value) {
    m_comboCount = value;
}

float DataManagerGame::getComboTime() const {
    return m_comboTime;
}

void DataManagerGame::setComboTime(float value) {
    m_comboTime = value;
}

int DataManagerGame::getEnemyCount() const {
    return m_enemyCount;
}

void DataManagerGame::setEnemyCount(int value) {
    m_enemyCount = value;
}

// Returns a copy: changing its x or y moves nothing until the point is passed to
// setCharacterPoint.
engine::Vec2 DataManagerGame::getCharacterPoint() const {
    return m_characterPoint;
}

void DataManagerGame::setCharacterPoint(const engine::Vec2& value) {
    m_characterPoint = value;
}

float DataManagerGame::getAngleLeft() const {
    return m_angleLeft;
}

void DataManagerGame::setAngleLeft(float value) {
    m_angleLeft = value;
}

float DataManagerGame::getAngleRight() const {
    return m_angleRight;
}

void DataManagerGame::setAngleRight(float value) {
    m_angleRight = value;
}

bool DataManagerGame::getIsTappedLeft() const {
    return m_isTappedLeft;
}

void DataManagerGame::setIsTappedLeft(bool value) {
    m_isTappedLeft = value;
}

bool DataManagerGame::getIsTappedRight() const {
    return m_isTappedRight;
}

void DataManagerGame::setIsTappedRight(bool value) {
    m_isTappedRight = value;
}

int DataManagerGame::getLastTapped() const {
    return m_lastTapped;
}

// Independent of the two tapped flags: setting either flag does not update this value, nor does
// this value change the flags.
void DataManagerGame::setLastTapped(int value) {
    m_lastTapped = value;
}

engine::Vec2 DataManagerGame::getCharacterVelocity() const {
    return m_characterVelocity;
}

void DataManagerGame::setCharacterVelocity(const engine::Vec2& value) {
    m_characterVelocity = value;
}

float DataManagerGame::getRockRecastTimeCount() const {
    return m_rockRecastTimeCount;
}

void DataManagerGame::setRockRecastTimeCount(float value) {
    m_rockRecastTimeCount = value;
}

float DataManagerGame::getCharacterHP() const {
    return m_characterHP;
}

// Not limited to the maximum or to zero: with a maximum of 100, storing 120 reads back as 120. The
// caller clamps where a limit matters.
void DataManagerGame::setCharacterHP(float value) {
    m_characterHP = value;
}

float DataManagerGame::getCharacterMP() const {
    return m_characterMP;
}

void DataManagerGame::setCharacterMP(float value) {
    m_characterMP = value;
}

int DataManagerGame::getWave() const {
    return m_wave;
}

void DataManagerGame::setWave(int value) {
    m_wave = value;
}

int DataManagerGame::getWaveClearCount() const {
    return m_waveClearCount;
}

void DataManagerGame::setWaveClearCount(int value) {
    m_waveClearCount = value;
}

// Copies the whole list on each call, so fetch it once before a loop. The copy stays valid, and
// unchanged, if setWaveVec replaces the list meanwhile.
engine::ValueVector DataManagerGame::getWaveVec() const {
    return m_waveVec;
}

void DataManagerGame::setWaveVec(const engine::ValueVector& value) {
    m_waveVec = value;
}

engine::ValueMap DataManagerGame::getExpVec() const {
    return m_expVec;
}

void DataManagerGame::setExpVec(const engine::ValueMap& value) {
    m_expVec = value;
}

engine::ValueMap DataManagerGame::getStatusPointVec() const {
    return m_statusPointVec;
}

void DataManagerGame::setStatusPointVec(const engine::ValueMap& value) {
    m_statusPointVec = value;
}

engine::ValueMap DataManagerGame::getStatusVec() const {
    return m_statusVec;
}

// Replaces the table that getPlist loaded for as long as this object lives; the property list file
// is not touched.
void DataManagerGame::setStatusVec(const engine::ValueMap& value) {
    m_statusVec = value;
}

int DataManagerGame::getBomb() const {
    return m_bomb;
}

// The limit from getBombMax is not applied here, so a caller adding bombs compares the two itself.
void DataManagerGame::setBomb(int value) {
    m_bomb = value;
}

float DataManagerGame::getBombTimeCount() const {
    return m_bombTimeCount;
}

void DataManagerGame::setBombTimeCount(float value) {
    m_bombTimeCount = value;
}

engine::Vec2 DataManagerGame::getBombCenter() const {
    return m_bombCenter;
}

void DataManagerGame::setBombCenter(const engine::Vec2& value) {
    m_bombCenter = value;
}

float DataManagerGame::getCharacterMaxHP() const {
    return m_characterMaxHP;
}

// Leaves the current HP as it is: at 50 of 50, raising the maximum to 80 gives 50 of 80, and
// lowering it to 40 leaves 50 stored.
void DataManagerGame::setCharacterMaxHP(float value) {
    m_characterMaxHP = value;
}

float DataManagerGame::getCharacterMaxMP() const {
    return m_characterMaxMP;
}

void DataManagerGame::setCharacterMaxMP(float value) {
    m_characterMaxMP = value;
}

float DataManagerGame::getRecoveryHP() const {
    return m_recoveryHP;
}

void DataManagerGame::setRecoveryHP(float value) {
    m_recoveryHP = value;
}

float DataManagerGame::getRecoveryMP() const {
    return m_recoveryMP;
}

void DataManagerGame::setRecoveryMP(float value) {
    m_recoveryMP = value;
}

float DataManagerGame::getConsumeMP() const {
    return m_consumeMP;
}

void DataManagerGame::setConsumeMP(float value) {
    m_consumeMP = value;
}

float DataManagerGame::getCharacterMoveSpeed() const {
    return m_characterMoveSpeed;
}

void DataManagerGame::setCharacterMoveSpeed(float value) {
    m_characterMoveSpeed = value;
}

float DataManagerGame::getRockChargeSecNeed() const {
    return m_rockChargeSecNeed;
}

void DataManagerGame::setRockChargeSecNeed(float value) {
    m_rockChargeSecNeed = value;
}

float DataManagerGame::getRockRecastTime() const {
    return m_rockRecastTime;
}

// Sets only this value; a count already held in m_rockRecastTimeCount is neither restarted nor
// rescaled.
void DataManagerGame::setRockRecastTime(float value) {
    m_rockRecastTime = value;
}

float DataManagerGame::getRockHPBase() const {
    return m_rockHPBase;
}

void DataManagerGame::setRockHPBase(float value) {
    m_rockHPBase = value;
}

int DataManagerGame::getRockMaxCharge() const {
    return m_rockMaxCharge;
}

void DataManagerGame::setRockMaxCharge(int value) {
    m_rockMaxCharge = value;
}

int DataManagerGame::getBombMax() const {
    return m_bombMax;
}

void DataManagerGame::setBombMax(int value) {
    m_bombMax = value;
}

int DataManagerGame::getMultiWayBullet() const {
    return m_multiWayBullet;
}

void DataManagerGame::setMultiWayBullet(int value) {
    m_multiWayBullet = value;
}

bool DataManagerGame::getReviveFlug() const {
    return m_reviveFlug;
}

// Stays as set until the next call or until the object is deleted; reading it does not reset it.
void DataManagerGame::setReviveFlug(bool value) {
    m_reviveFlug = value;
}
