#pragma once

#include "engine/base/RefPtr.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A particle effect: an emitter that gives birth to textured particles which move, grow, turn
/// and change colour over their lives, as its particle file says (docs/formats.md).
///
/// Particles are born at the node's origin (its position in the parent) and are simulated in the
/// per-frame update while the node is in the running scene, so they stop with the engine's pause.
/// With the free position type a particle stays where it was born when the emitter moves
/// afterwards; with the relative type it moves with the emitter. The node's scale, rotation,
/// position and z-order apply like any node's, and its colour and opacity tint the particles.
/// All particles are drawn with one drawQuads call (one texture, the system's blend mode).
/// Random draws come from engine::Random, so a known random source gives a known effect.
///
/// Emission lasts `duration` seconds (−1: until stopSystem). With auto-remove on, the system
/// removes itself from its parent (with cleanup) once emission has ended and the last particle
/// has died.
class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative };

    /// The effect of a particle file (resource-relative); nullptr with a log line when the file is
    /// missing or unreadable. A particle picture that cannot be read is logged and replaced by the
    /// built-in white disc. Emission starts at once.
    static ParticleSystem* create(const std::string& plistFile);
    /// From settings already read (tests and tools).
    static ParticleSystem* createWithConfig(std::shared_ptr<const EmitterConfig> config);

    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithConfig(std::shared_ptr<const EmitterConfig> config);

    /// Seconds of emission from the last reset; −1 emits until stopSystem. Changing it after
    /// creation counts from the start of the current emission.
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    /// Ends emission; living particles live on.
    void stopSystem();
    /// Kills every particle and starts emitting afresh.
    void resetSystem();
    /// True while emitting.
    bool isActive() const { return m_active; }
    /// Particles alive now.
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_config->maxParticles; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }

    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    Texture* getTexture() const { return m_texture.get(); }
    /// The picture of every particle (a particle batch gives its systems its own texture).
    void setTexture(Texture* texture);
    BlendMode getBlendMode() const { return m_blendMode; }
    void setBlendMode(BlendMode blend) { m_blendMode = blend; }
    const EmitterConfig& getConfig() const { return *m_config; }

    /// Appends the quads of the living particles, in world space, to `quads`.
    void appendQuads(const AffineTransform& nodeToWorld, std::vector<Quad>& quads) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// The built-in particle picture: a small white disc with a soft edge, made in memory.
    static Texture* defaultTexture();

private:
    struct Particle {
        Vec2 position;
        Vec2 direction;
        /// Where the emitter stood in the parent's space at the particle's birth (free type).
        Vec2 birthPlace;
        float radialAccel = 0;
        float tangentialAccel = 0;
        Color4F color;
        Color4F colorDelta;
        float size = 0;
        float sizeDelta = 0;
        float rotation = 0;
        float rotationDelta = 0;
        float timeToLive = 0;
    };

    void emitParticle();

    std::shared_ptr<const EmitterConfig> m_config;
    std::vector<Particle> m_particles;
    RefPtr<Texture> m_texture;
    BlendMode m_blendMode = BlendMode::Alpha;
    PositionType m_positionType = PositionType::Free;
    float m_duration = -1;
    float m_emissionRate = 0;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemove = false;
    mutable std::vector<Quad> m_scratch;
};

} // namespace engine
