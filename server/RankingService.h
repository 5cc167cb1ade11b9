#pragma once

#include "server/RankingStore.h"
#include "server/TopListCache.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ranking {

/// What the server sends back for one request.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

/// The game's four requests, from the form-encoded request body to the answer, independent of
/// HTTP. A refused request changes nothing. Refusals answer "error: <reason>" — no comma and no
/// leading digit, so that the game can never mistake one for a user id or for coins.
class RankingService {
public:
    /// `rankingSize`: how many players the ranking answer lists at most.
    RankingService(RankingStore& store, std::size_t rankingSize);

    /// "name=…" → "<new user id>,registered".
    Answer registration(std::string_view body);
    /// "uid=…" → {"world_normal": [{"name", "score", "rank"}, …], "myrank_normal": rank or 0}.
    /// The list is built once per change and shared; the player's rank is a look-up. Waits for
    /// the store no more than sendScoreThen.
    void rankingThen(std::string_view body, StoreLane& lane, std::function<void(Answer)> done);
    /// "uid=…" → the sum of the coins granted since the last check, in decimal.
    Answer checkReward(std::string_view body);
    /// "userid=…&high=…" → "OK"; keeps the player's best score. Does not wait for the store: the
    /// calling network thread's `lane` carries it out, and `done` gets the answer once the score
    /// is in the store, possibly on another thread.
    void sendScoreThen(std::string_view body, StoreLane& lane, std::function<void(Answer)> done);
    /// The store's lane for the network thread that runs `loop`.
    std::unique_ptr<StoreLane> openLane(boost::asio::io_context& loop) { return m_store.openLane(loop); }
    /// For health checks: whether the store answers.
    bool storeIsReachable() { return m_store.isReachable(); }
    /// Whether the store lives outside this process, shared with other servers.
    bool storeIsShared() const { return m_store.isShared(); }

private:
    struct ScoreUpload {
        std::string userId;
        int64_t score = 0;
    };
    /// The upload a body asks for, or the refusal of a malformed one.
    static std::variant<ScoreUpload, Answer> readScoreUpload(std::string_view body);
    Answer answerFor(std::optional<ScoreUpdate> update, int64_t score);
    TopListCache::Build buildTopList();

    RankingStore& m_store;
    const std::size_t m_rankingSize;
    TopListCache m_topList;
};

} // namespace ranking
