#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// The one source of uniform 32-bit random numbers. By default a Mersenne Twister seeded from the
/// system; `seed` makes it repeatable and `setSource` replaces it (tests feed known draws).
class Random {
public:
    using Source = std::function<uint32_t()>;

    static uint32_t next();
    static void seed(uint32_t value);
    /// An empty function restores the default generator.
    static void setSource(Source source);
};

} // namespace engine
