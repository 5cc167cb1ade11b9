/*
 * Simulates and draws the particles of one emitter. update() first gives birth to particles at the
 * emission rate, then ages and moves them all, dropping the dead, and finally removes the node if
 * auto-remove is on and nothing is left. Particle positions are offsets from the emitter;
 * appendQuads() turns them into quads, either for draw() or for a ParticleBatchNode that merges
 * several systems. The configuration is shared and read-only, so everything that changes lives in
 * the node and its particles.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;

/// A uniform value in [−1, 1] from the engine's random source.
float randomMinus1To1() {
    // Worked out in double, since a float cannot hold every 32-bit value: 0 gives −1 and
    // 4294967295 gives 1.
    return static_cast<float>(Random::next() / 4294967295.0 * 2.0 - 1.0);
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Color4F varied(const Color4F& value, const Color4F& variance) {
    // Drawn in the order r, g, b, a, so a known random source gives known colours.
    float r = clamp01(value.r + variance.r * randomMinus1To1());
    float g = clamp01(value.g + variance.g * randomMinus1To1());
    float b = clamp01(value.b + variance.b * randomMinus1To1());
    float a = clamp01(value.a + variance.a * randomMinus1To1());
    return {r, g, b, a};
}

/// NaN (from a broken file's extreme values) reads as 0.
uint8_t toByte(float value) {
    // Adding a half rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    return value > 0 ? static_cast<uint8_t>(std::min(value, 1.0f) * 255.0f + 0.5f) : 0;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::shared_ptr<const EmitterConfig> config = EmitterConfig::get(plistFile);
    return config ? createWithConfig(std::move(config)) : nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(std::shared_ptr<const EmitterConfig> config) {
    auto* system = new ParticleSystem();
    return autoreleaseOrDelete(system, system->initWithConfig(std::move(config)));
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithConfig(std::shared_ptr<const EmitterConfig> config) {
    if (!config || !Node::init()) {
        return false;
    }
    m_config = std::move(config);
    m_duration = m_config->duration;
    m_emissionRate = m_config->emissionRate;
    m_blendMode = m_config->blend;
    m_positionType = m_config->freePosition ? PositionType::Free : PositionType::Relative;
    // update() stops births at this count, so its particle list does not reallocate while running.
    // The count must not be negative, as the cast would make it huge; EmitterConfig::get() ensures
    // this, and other makers of a configuration must too.
    m_particles.reserve(static_cast<size_t>(m_config->maxParticles));
    Texture* texture = nullptr;
    if (!m_config->texture.empty()) {
        texture = TextureCache::instance().addImage(m_config->texture);
        if (texture == nullptr) {
            log::warn("particle", "particle picture %s unreadable; using a white disc",
                      m_config->texture.c_str());
        }
    }
    m_texture = texture ? texture : defaultTexture();
    return true;
}

Texture* ParticleSystem::defaultTexture() {
    // Built on first use and then shared by all systems without a picture. Every pixel is white
    // and only the alpha varies, so the particle colour shows unchanged.
    static RefPtr<Texture> disc = [] {
        constexpr int SIZE = 16;
        std::vector<uint8_t> pixels(SIZE * SIZE * 4, 255);
        float radius = SIZE * 0.5f;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Measured from the pixel's centre to the disc's. Pixel (15, 8) is about 7.52
                // away, so its coverage is 8 − 7.52 = 0.48 and its alpha 123; corner (15, 15) is
                // 10.6 away and gets 0.
                float dx = static_cast<float>(x) + 0.5f - radius;
                float dy = static_cast<float>(y) + 0.5f - radius;
                // One pixel of soft edge keeps the disc round when it is scaled.
                float coverage = clamp01(radius - std::sqrt(dx * dx + dy * dy));
                pixels[static_cast<size_t>(y * SIZE + x) * 4 + 3] = toByte(coverage);
            }
        }
        return RefPtr<Texture>(Texture::createFromPixels(SIZE, SIZE, std::move(pixels)));
    }();
    return disc.get();
}

void ParticleSystem::setTexture(Texture* texture) {
    m_texture = texture ? texture : defaultTexture();
}

// Ends births only. Living particles go on moving in update() until their time is up.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::emitParticle() {
    const EmitterConfig& c = *m_config;
    Particle p;
    p.timeToLive = c.life + c.lifeVariance * randomMinus1To1();
    p.position = {c.sourceVariance.x * randomMinus1To1(), c.sourceVariance.y * randomMinus1To1()};
    // The emitter's origin in its parent's space at the moment of birth. Free particles are drawn
    // relative to this point, so they stay behind when the emitter moves.
    p.birthPlace = getNodeToParentTransform().apply({0, 0});
    p.color = varied(c.startColor, c.startColorVariance);
    Color4F end = varied(c.endColor, c.endColorVariance);
    p.size = std::max(c.startSize + c.startSizeVariance * randomMinus1To1(), 0.0f);
    // Exactly −1 means "keep the start size": the end equals this particle's own varied size, so
    // its size never changes.
    float endSize =
        c.endSize == -1 ? p.size : std::max(c.endSize + c.endSizeVariance * randomMinus1To1(), 0.0f);
    p.rotation = c.startSpin + c.startSpinVariance * randomMinus1To1();
    float endRotation = c.endSpin + c.endSpinVariance * randomMinus1To1();
    float angle = (c.angle + c.angleVariance * randomMinus1To1()) * DEGREES_TO_RADIANS;
    float speed = c.speed + c.speedVariance * randomMinus1To1();
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVariance * randomMinus1To1();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * randomMinus1To1();
    // Variance can use up the whole life: 1 + 2 · (−0.75) = −0.5. Such a particle is dropped,
    // which also keeps the divisions below from dividing by zero.
    if (p.timeToLive <= 0) {
        return;
    }
    float life = p.timeToLive;
    // Changes per second, so that each value reaches its end just as the life runs out: size 16
    // shrinking to 0 over 2 seconds gives −8.
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.sizeDelta = (endSize - p.size) / life;
    p.rotationDelta = (endRotation - p.rotation) / life;
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    size_t capacity = static_cast<size_t>(m_config->maxParticles);
    if (m_active && m_emissionRate > 0) {
        float interval = 1.0f / m_emissionRate;
        if (m_particles.size() < capacity) {
            m_emitCounter += dt;
        }
        // Time left over is carried to the next update. At 100 births a second and a dt of 0.025,
        // two particles are born and 0.005 seconds remain. The counter drops even when
        // emitParticle() discards its particle, so the loop ends.
        while (m_particles.size() < capacity && m_emitCounter >= interval) {
            emitParticle();
            m_emitCounter -= interval;
        }
        // A full system does not save up births for later.
        if (m_particles.size() >= capacity) {
            m_emitCounter = 0;
        }
        m_elapsed += dt;
        // A duration of −1 never ends. Births of this step have already happened by now, so the
        // last step still emits.
        if (m_duration != -1 && m_elapsed >= m_duration) {
            stopSystem();
        }
    }

    Vec2 gravity = m_config->gravity;
    size_t alive = 0;
    for (Particle& p : m_particles) {
        // Particles born in this update are aged and moved by the whole dt too, so one whose life
        // is no longer than dt is never drawn.
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            continue;
        }
        Vec2 radial = p.position.normalized();
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + gravity;
        // The velocity changes first and the position then uses the new velocity; swapping the two
        // lines would alter the paths.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        p.size = std::max(p.size + p.sizeDelta * dt, 0.0f);
        p.rotation += p.rotationDelta * dt;
        // Closes the gaps in place. `alive` never passes the particle being read, so nothing
        // unread is overwritten, and the order is kept: if the second of three dies, the third
        // moves to slot 1 and the list shrinks to two.
        m_particles[alive++] = p;
    }
    m_particles.resize(alive);

    // Must stay the last step, since leaving the parent may release the last reference to this
    // node.
    if (m_autoRemove && !m_active && m_particles.empty() && getParent() != nullptr) {
        removeFromParentAndCleanup(true);
    }
}

// Only appends, so that a batch can gather several systems in one list. Quads come out in world
// space, with the node's displayed colour and opacity already applied.
void ParticleSystem::appendQuads(const AffineTransform& nodeToWorld, std::vector<Quad>& quads) const {
    if (m_particles.empty()) {
        return;
    }
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    bool free = m_positionType == PositionType::Free;
    // Free particles keep their place in the parent: from there back into the emitter's space.
    AffineTransform toParent = getNodeToParentTransform();
    // The caller's nodeToWorld includes the emitter's present place, which the inverse cancels.
    // Born at x = 10 with offset 0, a particle whose unscaled, unrotated emitter has moved to 30
    // gets centre −20 and still appears at 10 in the parent.
    AffineTransform toNode = free ? toParent.inverted() : AffineTransform();
    // The offset is only turned and scaled, not shifted, because birthPlace already contains the
    // emitter's position.
    AffineTransform linear = toParent;
    linear.tx = 0;
    linear.ty = 0;
    quads.reserve(quads.size() + m_particles.size());
    for (const Particle& p : m_particles) {
        Vec2 center = free ? toNode.apply(p.birthPlace + linear.apply(p.position)) : p.position;
        float half = p.size * 0.5f;
        // Spin is clockwise.
        float radians = -p.rotation * DEGREES_TO_RADIANS;
        float cosR = std::cos(radians) * half;
        float sinR = std::sin(radians) * half;
        // `right` and `up` reach from the centre to the middle of two edges, as they already
        // include half the size; their sums and differences give the corners.
        Vec2 right{cosR, sinR};
        Vec2 up{-sinR, cosR};
        // The tint affects red, green and blue only, and the opacity alpha only. Tint components
        // run to 255, hence the division, while `opacity` was scaled above.
        Color4B color(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                      toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        Quad quad;
        quad.corners[0] = {nodeToWorld.apply(center - right - up), {0, 1}, color};
        quad.corners[1] = {nodeToWorld.apply(center + right - up), {1, 1}, color};
        quad.corners[2] = {nodeToWorld.apply(center - right + up), {0, 0}, color};
        quad.corners[3] = {nodeToWorld.apply(center + right + up), {1, 0}, color};
        quads.push_back(quad);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Clearing keeps the buffer's memory, so drawing a similar number of particles each frame
    // needs no new allocation.
    m_scratch.clear();
    appendQuads(nodeToWorld, m_scratch);
    if (!m_scratch.empty()) {
        renderer.drawQuads(m_texture.get(), m_scratch.data(), m_scratch.size(), m_blendMode);
    }
}

} // namespace engine
