#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace ranking {

/// Every ranked player's best score in an order-statistic tree (GCC's policy-based red-black tree
/// with subtree sizes), so that the number of players with a better score is found in O(log n)
/// however many players there are. Players are known by a number of the caller's (a row id).
/// Not safe to share between threads without a lock of the owner's.
class ScoreIndex {
public:
    void add(int64_t score, int64_t player);
    /// Does nothing when the player is not listed with that score.
    void remove(int64_t score, int64_t player);
    /// Players with a strictly better score than `score`.
    int64_t countBetterThan(int64_t score) const;
    std::size_t size() const { return m_tree.size(); }

private:
    /// Best first: the negated score, then the player to tell equal scores apart.
    using Key = std::pair<int64_t, int64_t>;
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    Tree m_tree;
};

} // namespace ranking
