/*
 * Turns form-encoded bodies into answers, checking the fields before the store is touched.
 * Registrations and reward checks call the store directly and return their answer, while rankings
 * and scores hand the last step to a StoreLane and answer through `done`. Those two share the
 * cached top list: a raised score is reported to it, and a ranking request takes its ready-made
 * JSON and adds the player's own rank. A store failure becomes the same 503 answer whichever way
 * the request went.
 */
#include "server/RankingService.h"

#include "server/CompetitionRanks.h"
#include "server/FormFields.h"
#include "server/PlayerName.h"
#include "server/UserId.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <optional>

namespace ranking {
namespace {

/// How long a top list built from a store that other servers write to as well is sent again.
constexpr std::chrono::milliseconds kSharedTopListMaxAge{100};

/// Drawing a taken id is all but impossible with 19 random digits; a few tries cover it.
constexpr int kRegistrationAttempts = 4;
/// The game keeps its high score in a 32-bit signed integer.
constexpr int64_t kMaximumScore = std::numeric_limits<int32_t>::max();

Answer refusal(int status, std::string_view reason) {
    return {status, "error: " + std::string(reason)};
}

Answer storeFailure() {
    return refusal(503, "storage unavailable, try again later");
}

/// A score is plain decimal digits, nothing else (no sign, no spaces), within the game's range.
std::optional<int64_t> parseScore(std::string_view text) {
    // Ten characters are the length of 2147483647, so `value` reaches at most 9999999999 and
    // cannot overflow before the range check below. "0000000007" gives 7, an eleventh character is
    // refused, and "2147483648" fails only at the range check.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > kMaximumScore) {
        return std::nullopt;
    }
    return value;
}

/// The user id of a request, or nullopt (and `refused` filled) when it is missing or malformed.
const std::string* findUserId(const FormFields& fields, std::string_view field, Answer& refused) {
    const std::string* userId = fields.find(field);
    if (userId == nullptr) {
        refused = refusal(400, "missing field " + std::string(field));
        return nullptr;
    }
    if (!isWellFormedUserId(*userId)) {
        refused = refusal(400, "malformed user id");
        return nullptr;
    }
    return userId;
}

/// The ranking answer around the shared list: only the player's rank is this answer's own.
Answer rankingAnswer(const std::string& world, std::optional<int64_t> myRank) {
    std::string answer;
    // The fixed text takes 34 characters, which leaves 14 for the digits of the rank, so the
    // string is allocated once.
    answer.reserve(world.size() + 48);
    answer += "{\"world_normal\":";
    answer += world;
    answer += ",\"myrank_normal\":";
    // Real ranks start at 1, so 0 can stand for a player without a score or unknown to the store.
    answer += std::to_string(myRank.value_or(0));
    answer += '}';
    return {200, std::move(answer), "application/json; charset=utf-8"};
}

} // namespace

// The builder reads m_store and m_rankingSize, so both must stay declared before m_topList. Only a
// shared store gets a maximum age: other servers' changes are not reported through answerFor.
RankingService::RankingService(RankingStore& store, std::size_t rankingSize)
    : m_store(store), m_rankingSize(rankingSize),
      m_topList([this] { return buildTopList(); },
                store.isShared() ? std::optional(kSharedTopListMaxAge) : std::nullopt, store.isShared()) {}

TopListCache::Build RankingService::buildTopList() {
    const std::vector<ScoreEntry> top = m_store.topScores(m_rankingSize);
    const std::vector<int64_t> ranks = competitionRanks(top);
    // The game reads scores and ranks as texts.
    nlohmann::ordered_json world = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < top.size(); ++i) {
        world.push_back({{"name", top[i].name},
                         {"score", std::to_string(top[i].score)},
                         {"rank", std::to_string(ranks[i])}});
    }
    TopListCache::Build build;
    // Names are valid UTF-8 when stored; replacing bad bytes only guards against a store edited
    // by hand.
    build.json = world.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // A full list has a score to beat: with three places and scores 90, 70 and 50 it is 50. A
    // shorter list still has room for any score, so the field stays unset. The empty check matters
    // for a ranking size of 0, where back() would have no element to return.
    if (top.size() >= m_rankingSize && !top.empty()) {
        build.lowestListedScore = top.back().score;
    }
    return build;
}

Answer RankingService::registration(std::string_view body) {
    const std::optional<FormFields> fields = FormFields::parse(body);
    if (!fields) {
        return refusal(400, "malformed form body");
    }
    const std::string* submitted = fields->find("name");
    if (submitted == nullptr) {
        return refusal(400, "missing field name");
    }
    const std::optional<std::string> name = sanitizePlayerName(*submitted);
    if (!name) {
        return refusal(400, "the name is not valid UTF-8");
    }
    try {
        for (int attempt = 0; attempt < kRegistrationAttempts; ++attempt) {
            const std::string userId = newUserId();
            // False means that the id is taken and nothing was stored, so the next round draws
            // another. Running out of rounds is answered like a store failure.
            if (m_store.addPlayer(userId, *name)) {
                return {200, userId + ",registered"};
            }
        }
    } catch (const StoreError&) {
        return storeFailure();
    }
    return storeFailure();
}

void RankingService::rankingThen(std::string_view body, StoreLane& lane, std::function<void(Answer)> done) {
    const std::optional<FormFields> fields = FormFields::parse(body);
    if (!fields) {
        done(refusal(400, "malformed form body"));
        return;
    }
    Answer refused;
    const std::string* userId = findUserId(*fields, "uid", refused);
    if (userId == nullptr) {
        done(std::move(refused));
        return;
    }
    std::shared_ptr<const std::string> world;
    try {
        world = m_topList.current();
    } catch (const StoreError&) {
        done(storeFailure());
        return;
    }
    // The callback holds its own share of `world`, so the list's text lives until the rank
    // arrives, even if the cache has replaced it by then.
    lane.rankOf(*userId, [world, done = std::move(done)](std::optional<int64_t> myRank, bool failed) {
        done(failed ? storeFailure() : rankingAnswer(*world, myRank));
    });
}

// Taking the rewards also removes them from the store, so asking again answers 0 until new coins
// are granted.
Answer RankingService::checkReward(std::string_view body) {
    const std::optional<FormFields> fields = FormFields::parse(body);
    if (!fields) {
        return refusal(400, "malformed form body");
    }
    Answer refused;
    const std::string* userId = findUserId(*fields, "uid", refused);
    if (userId == nullptr) {
        return refused;
    }
    try {
        // An unknown player simply has nothing queued.
        return {200, std::to_string(m_store.takeRewards(*userId))};
    } catch (const StoreError&) {
        return storeFailure();
    }
}

std::variant<RankingService::ScoreUpload, Answer> RankingService::readScoreUpload(std::string_view body) {
    const std::optional<FormFields> fields = FormFields::parse(body);
    if (!fields) {
        return refusal(400, "malformed form body");
    }
    Answer refused;
    const std::string* userId = findUserId(*fields, "userid", refused);
    if (userId == nullptr) {
        return refused;
    }
    const std::string* high = fields->find("high");
    if (high == nullptr) {
        return refusal(400, "missing field high");
    }
    const std::optional<int64_t> score = parseScore(*high);
    if (!score) {
        return refusal(400, "the score must be a whole number from 0 to 2147483647");
    }
    // The id is copied because `fields`, where it was found, ends with this function.
    return ScoreUpload{*userId, *score};
}

Answer RankingService::answerFor(std::optional<ScoreUpdate> update, int64_t score) {
    if (!update) {
        return storeFailure();
    }
    if (*update == ScoreUpdate::UnknownPlayer) {
        return refusal(403, "unknown user id");
    }
    // Only a raised score can change the top list. It is reported before the caller sends the
    // answer, and a score that was merely kept gets the same "OK" without touching the cache.
    if (*update == ScoreUpdate::Raised) {
        m_topList.noteNewBest(score);
    }
    return {200, "OK"};
}

void RankingService::sendScoreThen(std::string_view body, StoreLane& lane, std::function<void(Answer)> done) {
    std::variant<ScoreUpload, Answer> upload = readScoreUpload(body);
    if (Answer* refused = std::get_if<Answer>(&upload)) {
        done(std::move(*refused));
        return;
    }
    const ScoreUpload& score = std::get<ScoreUpload>(upload);
    // `value` is copied into the callback because `upload` may be gone when the lane answers.
    lane.submitScore(score.userId, score.score,
                     [this, value = score.score, done = std::move(done)](std::optional<ScoreUpdate> update) {
                         done(answerFor(update, value));
                     });
}

} // namespace ranking
