#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ranking {

/// Every ranked player's best score in ranking order, in an order-statistic tree (GCC's
/// policy-based red-black tree with subtree sizes): the best score first and, among equal scores,
/// the greater user id (compared as text) first. The number of players with a better score is
/// found in O(log n) and the top of the list in a step per player listed, however many players
/// there are. Not safe to share between threads without a lock of the owner's.
class ScoreIndex {
public:
    void add(int64_t score, const std::string& userId);
    /// Does nothing when the player is not listed with that score.
    void remove(int64_t score, const std::string& userId);
    /// Players with a strictly better score than `score`.
    int64_t countBetterThan(int64_t score) const;
    /// The first `limit` players in ranking order: user id and best score.
    std::vector<std::pair<std::string, int64_t>> top(std::size_t limit) const;
    std::size_t size() const { return m_tree.size(); }

private:
    struct Key {
        int64_t score = 0;
        /// Empty only in a key that comes before every player of its score (user ids never are).
        std::string userId;
    };
    struct RankingOrder {
        bool operator()(const Key& a, const Key& b) const;
    };
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, RankingOrder, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    Tree m_tree;
};

} // namespace ranking
