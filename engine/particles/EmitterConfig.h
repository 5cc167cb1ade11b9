#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace engine {

/// A colour with real components in 0 … 1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

/// The emitter settings of a particle file (docs/formats.md, "Particle effects"), with the
/// documented defaults for every key the file leaves out.
struct EmitterConfig {
    /// The particle picture, resource-relative ("" = the built-in white disc).
    std::string texture;
    int maxParticles = 100;
    float duration = -1;
    float emissionRate = 100;
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float speed = 100, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    Vec2 sourceVariance;
    float startSize = 16, startSizeVariance = 0;
    /// −1 keeps the start size.
    float endSize = -1, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    BlendMode blend = BlendMode::Alpha;
    /// True for "free": particles stay where they were born when the emitter moves.
    bool freePosition = true;

    /// The settings of a particle file (resource-relative), read once and cached. nullptr with a
    /// log line when the file is missing or is not a property-list dictionary.
    static std::shared_ptr<const EmitterConfig> get(const std::string& plistFile);
    static void clearCache();
};

} // namespace engine
