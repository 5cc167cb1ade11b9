#pragma once

#include "engine/scene/Scene.h"

/// Stands in for the result screen until it exists: a modal layer over the arena that lists the
/// battle's five numbers and leads back to the home screen with its OK button. It saves no
/// records.
class PlaceholderResultLayer : public engine::Layer {
public:
    /// The battle's numbers, in the order the result screen takes them.
    struct Records {
        int waveClearCount = 0;
        int scoreCount = 0;
        int maxCombo = 0;
        int coinCount = 0;
        int killCount = 0;
    };

    static PlaceholderResultLayer* create(const Records& records);

    const Records& getRecords() const { return m_records; }

private:
    bool initWithRecords(const Records& records);

    Records m_records;
    bool m_active = true;
};
