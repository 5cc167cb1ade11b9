/*
 * Draws come from the replacement source when one is set, otherwise from a shared Mersenne Twister
 * created on first use.
 */
#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

Random::Source& replacement() {
    static Random::Source source;
    return source;
}

} // namespace

uint32_t Random::next() {
    if (replacement()) {
        return replacement()();
    }
    return static_cast<uint32_t>(generator()());
}

void Random::seed(uint32_t value) {
    // Affects only the built-in generator; a replacement source keeps its own sequence.
    generator().seed(value);
}

void Random::setSource(Source source) {
    replacement() = std::move(source);
}

} // namespace engine
