#pragma once

#include <cmath>

/// The sixteen 22.5° sectors that the battle's pictures are chosen by: sector 0 is centred on 0°
/// (348.75° up to 11.25°), sector k on k × 22.5°, counter-clockwise. Each sector includes its lower
/// bound; 360° and more count with sector 0.
inline int angleSector16(float degrees) {
    int sector = static_cast<int>(std::floor((degrees + 11.25f) / 22.5f)) % 16;
    return sector < 0 ? sector + 16 : sector;
}
