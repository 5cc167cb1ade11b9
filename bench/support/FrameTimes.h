#pragma once

#include <algorithm>
#include <vector>

/// Times of single frames in milliseconds, summarised by rank (medians resist the spikes of a
/// busy machine better than means).
class FrameTimes {
public:
    void add(double milliseconds) { m_times.push_back(milliseconds); }
    size_t count() const { return m_times.size(); }

    /// The value below which `percent` % of the times lie; 0 without times.
    double percentile(double percent) const {
        if (m_times.empty()) {
            return 0;
        }
        std::vector<double> sorted = m_times;
        std::sort(sorted.begin(), sorted.end());
        auto rank = static_cast<size_t>(percent / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(rank, sorted.size() - 1)];
    }
    double median() const { return percentile(50); }

private:
    std::vector<double> m_times;
};
