#pragma once

/// Told by DataManagerHome when something arrived from the ranking server or the host.
class DataManagerHomeDelegate {
public:
    /// A new ranking has been stored (DataManagerHome::getRankingJson).
    virtual void onGetRankingJson() = 0;
    /// The ranking could not be loaded: the server was out of reach, failed or gave an answer
    /// that holds no ranking. The stored ranking is unchanged.
    virtual void onRankingUnavailable() = 0;
    /// Reward coins have been added to the coin balance.
    virtual void onGetReward() = 0;

protected:
    virtual ~DataManagerHomeDelegate() = default;
};
