/*
 * Talks to the ranking server for the home screen and keeps the last ranking in memory. Each
 * request method builds a form-encoded parameter string and hands it to send, which posts it
 * through a CoreAPI object carrying a tag. The outcome comes back later, and getResponse uses that
 * tag to route the body to the user id, ranking or reward handling. These handlers check the
 * answer before they change the saved id, the stored ranking or the coin balance; the ranking and
 * reward handlers then inform the delegate, if one is set.
 */
#include "game/online/DataManagerHome.h"

#include "engine/base/Log.h"
#include "game/online/AnswerLogText.h"
#include "game/online/CoreAPI.h"
#include "game/online/DataManagerHomeDelegate.h"
#include "game/online/FormEncoding.h"
#include "game/online/RankingServer.h"
#include "game/online/UserIdMask.h"
#include "game/store/LeadingDigits.h"
#include "game/store/SaveKeys.h"
#include "game/store/Utility.h"

#include <algorithm>

namespace {

constexpr const char* LOG_TAG = "online";

DataManagerHome* instance = nullptr;

/// A user id the game can use: decimal digits only that the title's check reads as a registered
/// player (not 0).
bool isUsableUserId(const std::string& text) {
    // The empty test is needed because all_of is true for an empty range. "1024" passes; "0",
    // "000" and "12a" do not.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           LeadingDigits::toInt(text) != 0;
}

/// The registration answer with its user id (the first field) masked.
std::string maskRegistrationAnswer(const std::string& body) {
    // "12345678,Ann" is logged as "1234****,Ann"; the comma survives because the second substr
    // starts at it.
    size_t comma = body.find(',');
    if (comma == std::string::npos) {
        // Without a comma the whole body could be the id, so all of it goes through the mask.
        return UserIdMask::mask(body);
    }
    return UserIdMask::mask(body.substr(0, comma)) + body.substr(comma);
}

} // namespace

DataManagerHome* DataManagerHome::sharedDataManager() {
    if (instance == nullptr) {
        instance = new DataManagerHome();
    }
    return instance;
}

// Pointers obtained earlier from sharedDataManager dangle after this. The next instance starts
// with no delegate, a null ranking and rank 0, so the delegate must be set again.
void DataManagerHome::deleteInstance() {
    delete instance;
    instance = nullptr;
}

DataManagerHome::~DataManagerHome() = default;

void DataManagerHome::send(int tag, const char* path, const std::string& params,
                           const std::string& paramsForLog, const char* caller) {
    CoreAPI* api = CoreAPI::create(this);
    if (api == nullptr) {
        engine::log::warn(LOG_TAG, "%s could not create its request", caller);
        return;
    }
    // Set before sending, since getResponse and requestFailed have only the tag to tell which
    // request they are hearing about.
    api->setTag(tag);
    std::string url = RankingServer::url(path);
    // Returns before the answer arrives. The request's callback holds the CoreAPI object, so no
    // pointer to it is kept here.
    api->sendRequest(url, params);
    engine::log::debug(LOG_TAG, "%s URL:%s params:%s", caller, url.c_str(), paramsForLog.c_str());
}

void DataManagerHome::firstRegistration(const std::string& name) {
    std::string params = "name=" + FormEncoding::encode(name);
    send(TAG_REGISTRATION, RankingServer::REGISTRATION_PATH, params, params,
         "DataManagerHome::firstRegistration()");
}

void DataManagerHome::getRanking() {
    // Encoding leaves decimal digits unchanged, so for a numeric id the mask still shows its real
    // first four characters.
    std::string userId = FormEncoding::encode(SaveKeys::userId.read());
    send(TAG_RANKING, RankingServer::RANKING_PATH, "uid=" + userId, "uid=" + UserIdMask::mask(userId),
         "DataManagerHome::getRanking()");
}

void DataManagerHome::checkReward() {
    std::string userId = FormEncoding::encode(SaveKeys::userId.read());
    send(TAG_REWARD, RankingServer::REWARD_PATH, "uid=" + userId, "uid=" + UserIdMask::mask(userId),
         "DataManagerHome::checkReward()");
}

void DataManagerHome::onGetReward() {
    if (delegate != nullptr) {
        delegate->onGetReward();
    }
}

void DataManagerHome::getResponse(engine::Node* sender, std::string body) {
    switch (sender->getTag()) {
    case TAG_REGISTRATION:
        engine::log::debug(LOG_TAG, "DataManagerHome::firstRegistration() responseStr:%s",
                           AnswerLogText::cut(maskRegistrationAnswer(body)).c_str());
        // The handler gets the unmasked body; masking and cutting apply only to the logged copy.
        storeUserId(body);
        break;
    case TAG_RANKING:
        engine::log::debug(LOG_TAG, "DataManagerHome::getRanking() responseStr:%s",
                           AnswerLogText::cut(body).c_str());
        jsonParse(body);
        break;
    case TAG_REWARD:
        engine::log::debug(LOG_TAG, "DataManagerHome::checkReward() responseStr:%s",
                           AnswerLogText::cut(body).c_str());
        addReward(body);
        break;
    default:
        break;
    }
}

void DataManagerHome::requestFailed(engine::Node* sender, std::string error) {
    engine::log::debug(LOG_TAG, "%s", error.c_str());
    // Only a failed ranking request is passed on to the delegate; a failed registration or reward
    // check ends with the log line.
    if (sender->getTag() == TAG_RANKING) {
        engine::log::warn(LOG_TAG, "the ranking could not be loaded: %s", error.c_str());
        reportRankingUnavailable();
    }
}

void DataManagerHome::reportRankingUnavailable() {
    if (delegate != nullptr) {
        delegate->onRankingUnavailable();
    }
}

void DataManagerHome::storeUserId(const std::string& body) {
    std::vector<std::string> fields = Utility::split(body, ",");
    // Exactly one comma is expected: "1024,Ann" gives two fields and stores "1024", while "1024"
    // or "1024,Ann,x" stores nothing.
    if (fields.size() != 2) {
        engine::log::warn(LOG_TAG, "registration answer has %zu fields instead of 2; nothing stored",
                          fields.size());
        return;
    }
    // A stored id is never replaced by something the game cannot use as one.
    if (!isUsableUserId(fields[0])) {
        engine::log::warn(LOG_TAG, "registration answer holds no usable user id; nothing stored");
        return;
    }
    SaveKeys::userId.write(fields[0]);
}

void DataManagerHome::addReward(const std::string& body) {
    int coins = LeadingDigits::toInt(body);
    if (coins < 0) {
        engine::log::warn(LOG_TAG, "reward answer %d is negative; no coins taken", coins);
        // A negative amount would lower the balance, so -5 is taken as 0. The delegate is still
        // told, so its callback can follow a reward of no coins.
        coins = 0;
    }
    // Added before the delegate is told, so a balance read in its callback already includes the
    // coins.
    SaveKeys::coinBalance.add(coins);
    onGetReward();
}

void DataManagerHome::jsonParse(const std::string& body) {
    std::optional<engine::Json> document = engine::parseJson(body, "ranking answer");
    if (!document || !document->is_object()) {
        engine::log::warn(LOG_TAG, "ranking answer is not a JSON object; ranking unchanged");
        reportRankingUnavailable();
        return;
    }
    const engine::Json* world = engine::findMember(*document, "world_normal");
    if (world == nullptr || !world->is_array()) {
        engine::log::warn(LOG_TAG, "ranking answer has no \"world_normal\" array; ranking unchanged");
        reportRankingUnavailable();
        return;
    }
    // Rows are collected in a local array, and both early returns lie above, so a rejected answer
    // leaves the previous ranking and rank untouched.
    engine::Json ranking = engine::Json::array();
    if (world->size() > SHOWN_ENTRIES) {
        engine::log::warn(LOG_TAG, "ranking answer lists %zu players; only the first %zu are kept",
                          world->size(), SHOWN_ENTRIES);
    }
    for (const engine::Json& entry : *world) {
        // Counts rows kept, not rows read: entries skipped below use up no place. With 102 entries
        // of which the first two are not objects, the other 100 are all kept.
        if (ranking.size() == SHOWN_ENTRIES) {
            break;
        }
        if (!entry.is_object()) {
            engine::log::warn(LOG_TAG, "ranking entry is not an object; left out");
            continue;
        }
        ranking.push_back({{"name", engine::memberText(entry, "name")},
                           {"score", engine::memberText(entry, "score")},
                           {"rank", engine::memberText(entry, "rank")}});
    }
    if (engine::findMember(*document, "myrank_normal") == nullptr) {
        engine::log::warn(LOG_TAG, "ranking answer has no \"myrank_normal\"; the player's rank reads 0");
    }
    // Ranking and rank are both stored before the callback, so the delegate can read a matching
    // pair from it.
    setRankingJson(std::move(ranking));
    setMyRank(engine::memberInt(*document, "myrank_normal"));
    if (delegate != nullptr) {
        delegate->onGetRankingJson();
    }
}
