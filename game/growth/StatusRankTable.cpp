/*
 * Turns a table of level thresholds into rank lookups. A successful load must come first, because
 * the other methods read the map it fills through getNeedPoint, where an absent letter counts as
 * 0. After a failed load the map is empty, so any level from 0 up would rank as "s".
 */
#include "game/growth/StatusRankTable.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* LOG_TAG = "status";
/// The letters with a threshold: every rank but the top one.
constexpr size_t THRESHOLD_COUNT = StatusRankTable::RANKS.size() - 1;

bool isNumber(const engine::Value& value) {
    return value.getType() == engine::Value::Type::Integer || value.getType() == engine::Value::Type::Real;
}

} // namespace

bool StatusRankTable::load(const engine::ValueMap& table, const std::string& nameForLog) {
    m_needPoints.clear();
    int previous = 0;
    for (size_t i = 0; i < THRESHOLD_COUNT; ++i) {
        const char* rank = RANKS[i];
        const engine::Value& value = engine::valueAt(table, rank);
        if (!isNumber(value)) {
            engine::log::error(LOG_TAG, "%s: rank \"%s\" has no number", nameForLog.c_str(), rank);
            m_needPoints.clear();
            return false;
        }
        int needPoint = value.asInt();
        // Starting from 0 forces "g" to need at least 1, and equal neighbours are refused too, so
        // no rank spans zero levels.
        if (needPoint <= previous) {
            engine::log::error(LOG_TAG, "%s: rank \"%s\" needs %d, not more than the rank below (%d)",
                               nameForLog.c_str(), rank, needPoint, previous);
            m_needPoints.clear();
            return false;
        }
        m_needPoints[rank] = needPoint;
        previous = needPoint;
    }
    return true;
}

std::string StatusRankTable::getRankOf(int level) const {
    for (size_t i = THRESHOLD_COUNT; i > 0; --i) {
        // With "g" at 10 and "f" at 20, level 10 fails the test for "f", passes the one for "g"
        // and returns the next letter, "f".
        if (level >= getNeedPoint(RANKS[i - 1])) {
            return RANKS[i];
        }
    }
    return RANKS[0];
}

int StatusRankTable::getBeforePoint(const std::string& rank) const {
    for (size_t i = 1; i < RANKS.size(); ++i) {
        if (rank == RANKS[i]) {
            return getNeedPoint(RANKS[i - 1]);
        }
    }
    return 0;
}

int StatusRankTable::getNeedPoint(const std::string& rank) const {
    auto found = m_needPoints.find(rank);
    return found != m_needPoints.end() ? found->second : 0;
}
