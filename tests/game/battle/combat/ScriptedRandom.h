#pragma once

#include "engine/base/Random.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace zerbtest {

/// Replaces the engine's random source for one test: draws come from a script first, then one
/// value for ever. The default source is back when the object goes.
class ScriptedRandom {
public:
    ScriptedRandom() { script({}); }
    ~ScriptedRandom() { engine::Random::setSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void script(std::vector<uint32_t> draws, uint32_t afterwards = 1) {
        m_queue.assign(draws.begin(), draws.end());
        m_afterwards = afterwards;
        engine::Random::setSource([this] {
            ++m_draws;
            if (m_queue.empty()) {
                return m_afterwards;
            }
            uint32_t draw = m_queue.front();
            m_queue.pop_front();
            return draw;
        });
    }

    /// Draws taken since construction.
    int draws() const { return m_draws; }

private:
    std::deque<uint32_t> m_queue;
    uint32_t m_afterwards = 1;
    int m_draws = 0;
};

} // namespace zerbtest
