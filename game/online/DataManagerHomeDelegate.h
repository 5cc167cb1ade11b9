#pragma once

/// Told by DataManagerHome when something arrived from the ranking server or the host.
class DataManagerHomeDelegate {
public:
    /// A new ranking has been stored (DataManagerHome::getRankingJson).
    virtual void onGetRankingJson() = 0;
    /// Reward coins have been added to the coin balance.
    virtual void onGetReward() = 0;

protected:
    virtual ~DataManagerHomeDelegate() = default;
};
