#pragma once

#include "engine/data/Json.h"
#include "game/online/CoreAPIDelegate.h"

#include <string>

class DataManagerHomeDelegate;

/// The ranking-server client of the home screen: registers a new player, fetches the world
/// ranking and checks for reward coins, and keeps the last ranking for the ranking board.
/// A singleton that lives while the home screen does; answers still in flight when it is
/// deleted are dropped. Network failures and malformed answers are logged and change nothing; of
/// the ranking's, the delegate is told.
class DataManagerHome : public CoreAPIDelegate {
public:
    /// The node tags of its requests, by which answers are told apart.
    static constexpr int TAG_REGISTRATION = 1;
    static constexpr int TAG_RANKING = 2;
    static constexpr int TAG_REWARD = 3;
    /// Players the ranking board shows at most; a ranking answer's further entries are dropped
    /// unread, so that a hostile answer of thousands of rows costs the frame nothing more.
    static constexpr size_t SHOWN_ENTRIES = 100;

    /// The singleton, created empty on first use.
    static DataManagerHome* sharedDataManager();
    /// Deletes the singleton (and drops its answers in flight); the next use starts afresh.
    static void deleteInstance();

    /// Registers the player under `name` (UTF-8); the answer's user id is saved.
    void firstRegistration(const std::string& name);
    void getRanking();
    void checkReward();
    /// Tells the delegate, if one is set, that reward coins arrived.
    void onGetReward();
    /// Stores the ranking and the player's rank of a ranking answer and tells the delegate. An
    /// answer that is not an object with a "world_normal" array is logged and changes nothing;
    /// the delegate hears that the ranking is unavailable.
    void jsonParse(const std::string& body);

    void getResponse(engine::Node* sender, std::string body) override;
    void requestFailed(engine::Node* sender, std::string error) override;

    /// The last ranking: an array, best first, of objects that each hold the texts "name",
    /// "score" and "rank" (member names lower case, other JSON types turned into text, entries
    /// that are not objects left out). JSON null until a ranking has arrived.
    virtual const engine::Json& getRankingJson() const { return m_ranking; }
    virtual void setRankingJson(engine::Json ranking) { m_ranking = std::move(ranking); }
    virtual int getMyRank() const { return m_myRank; }
    virtual void setMyRank(int rank) { m_myRank = rank; }

    /// The home screen sets itself here; not owned.
    void setDelegate(DataManagerHomeDelegate* newDelegate) { delegate = newDelegate; }
    DataManagerHomeDelegate* getDelegate() const { return delegate; }

    ~DataManagerHome() override;

private:
    DataManagerHome() = default;
    /// Sends `params` to `path` under `tag`; logs "<caller> URL:%s params:%s" with
    /// `paramsForLog`, which keeps the user id out of the log.
    void send(int tag, const char* path, const std::string& params, const std::string& paramsForLog,
              const char* caller);
    void storeUserId(const std::string& body);
    void addReward(const std::string& body);
    void reportRankingUnavailable();

    DataManagerHomeDelegate* delegate = nullptr;
    engine::Json m_ranking;
    int m_myRank = 0;
};
