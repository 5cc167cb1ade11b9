/*
 * Turns a particle property list into an `EmitterConfig` and keeps the result, so that repeated
 * requests for one path share one object. `get` looks in the cache and calls `read` on a miss;
 * `read` loads the dictionary and pulls each setting through `Settings`. An unusable value costs a
 * warning and falls back to its default, while a missing file or a root that is not a dictionary
 * gives nullptr. That nullptr is cached too, so the file is not tried again before `clearCache`.
 */
#include "engine/particles/EmitterConfig.h"

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

/// More particles than this in one effect are surely a broken file; the cap keeps memory sane.
constexpr int MAX_PARTICLES = 10000;

/// Reads the settings of one particle file; a value that makes no sense is logged with the
/// file's name and replaced by its default.
class Settings {
public:
    Settings(const ValueMap& map, const std::string& file) : m_map(map), m_file(file) {}

    /// A finite number; infinities and NaN would spread through every particle.
    float number(const char* key, float fallback) const {
        // A null value gives the default silently; only a value that is present but not finite is
        // logged.
        const Value& value = valueAt(m_map, key);
        if (value.isNull()) {
            return fallback;
        }
        float number = value.asFloat();
        if (!std::isfinite(number)) {
            log::warn("particle", "%s: \"%s\" is not a finite number; using its default", m_file.c_str(),
                      key);
            return fallback;
        }
        return number;
    }

    /// A length in points (a size or its variance), no longer than any picture can be.
    float length(const char* key, float fallback) const {
        // The lower bound is negative, so −1, the default of endSize, passes. The check also runs
        // on the fallback when `number` returns it.
        float length = number(key, fallback);
        if (!isWithin(length, -MAX_FILE_LENGTH, MAX_FILE_LENGTH)) {
            log::warn("particle", "%s: \"%s\" %g is longer than %g points; using its default", m_file.c_str(),
                      key, length, MAX_FILE_LENGTH);
            return fallback;
        }
        return length;
    }

    // Four finite components or the whole default: one bad component discards the other three. No
    // range is enforced, so 1.5 passes unchanged.
    Color4F color(const char* key, Color4F fallback) const {
        const Value& value = valueAt(m_map, key);
        if (value.isNull()) {
            return fallback;
        }
        const ValueVector& parts = value.asValueVector();
        // The size is tested first; it is what makes `parts[0]` to `parts[3]` valid below.
        bool finite = parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const Value& part) {
                          return std::isfinite(part.asFloat());
                      });
        if (!finite) {
            log::warn("particle", "%s: \"%s\" needs four reals r, g, b, a; using its default", m_file.c_str(),
                      key);
            return fallback;
        }
        return {parts[0].asFloat(), parts[1].asFloat(), parts[2].asFloat(), parts[3].asFloat()};
    }

    std::string text(const char* key, const std::string& fallback) const {
        const Value& value = valueAt(m_map, key);
        return value.isNull() ? fallback : value.asString();
    }

private:
    // Both are references, so the dictionary and the file name must outlive this object. In `read`
    // they do, because all three are used within that one call.
    const ValueMap& m_map;
    const std::string& m_file;
};

// A function-local static is built on first use, so a call made during static initialisation still
// finds a live map. An entry holding nullptr marks a file that could not be used.
std::map<std::string, std::shared_ptr<const EmitterConfig>>& cache() {
    static std::map<std::string, std::shared_ptr<const EmitterConfig>> configs;
    return configs;
}

// Parses one file without touching the cache. Only two faults give nullptr, a missing file and a
// wrong root type; past those checks a config is always returned.
std::shared_ptr<const EmitterConfig> read(const std::string& plistFile) {
    if (!FileUtils::instance().isFileExist(plistFile)) {
        log::error("particle", "no particle file %s", plistFile.c_str());
        return nullptr;
    }
    Value root = PlistReader::readFile(plistFile);
    // This must come before `asValueMap`, since `Settings` works on a dictionary only.
    if (root.getType() != Value::Type::Map) {
        log::error("particle", "%s is not a particle file (no property-list dictionary)", plistFile.c_str());
        return nullptr;
    }
    Settings settings(root.asValueMap(), plistFile);
    auto config = std::make_shared<EmitterConfig>();
    std::string texture = settings.text("texture", "");
    // The picture is named relative to the particle file: "effects/fire.plist" with texture
    // "spark.png" gives "effects/spark.png". An empty name must stay empty and get no folder,
    // because "" selects the built-in disc.
    config->texture = texture.empty() ? "" : FileUtils::directoryOf(plistFile) + texture;
    float maxParticles = settings.number("maxParticles", 100);
    // The cap is applied while the value is still a float, because converting a float beyond the
    // range of int is undefined. A file asking for 20000 gets 10000.
    if (!(maxParticles <= MAX_PARTICLES)) {
        log::warn("particle", "%s: maxParticles %g is more than %d; using %d", plistFile.c_str(),
                  maxParticles, MAX_PARTICLES, MAX_PARTICLES);
        maxParticles = MAX_PARTICLES;
    }
    // The fraction is dropped, so 12.7 becomes 12; zero and negative values become 0.
    config->maxParticles = maxParticles > 0 ? static_cast<int>(maxParticles) : 0;
    config->duration = settings.number("duration", -1);
    config->life = settings.number("life", 1);
    config->lifeVariance = settings.number("lifeVariance", 0);
    // Without a rate in the file, emission is set to give birth to the full count over one
    // lifetime: 100 particles with a life of 2 seconds give 50 per second. It uses the capped
    // count, so it has to follow the lines above. A life of 0 or less counts as 1 here, which
    // avoids dividing by zero.
    float defaultRate = static_cast<float>(config->maxParticles) / (config->life > 0 ? config->life : 1.0f);
    // A negative rate from the file becomes 0.
    config->emissionRate = std::max(settings.number("emissionRate", defaultRate), 0.0f);
    config->angle = settings.number("angle", 90);
    config->angleVariance = settings.number("angleVariance", 0);
    config->speed = settings.number("speed", 100);
    config->speedVariance = settings.number("speedVariance", 0);
    config->gravity = {settings.number("gravityX", 0), settings.number("gravityY", 0)};
    config->radialAccel = settings.number("radialAccel", 0);
    config->radialAccelVariance = settings.number("radialAccelVariance", 0);
    config->tangentialAccel = settings.number("tangentialAccel", 0);
    config->tangentialAccelVariance = settings.number("tangentialAccelVariance", 0);
    config->sourceVariance = {settings.length("sourceVarianceX", 0), settings.length("sourceVarianceY", 0)};
    config->startSize = settings.length("startSize", 16);
    config->startSizeVariance = settings.length("startSizeVariance", 0);
    config->endSize = settings.length("endSize", -1);
    config->endSizeVariance = settings.length("endSizeVariance", 0);
    config->startSpin = settings.number("startSpin", 0);
    config->startSpinVariance = settings.number("startSpinVariance", 0);
    config->endSpin = settings.number("endSpin", 0);
    config->endSpinVariance = settings.number("endSpinVariance", 0);
    config->startColor = settings.color("startColor", {1, 1, 1, 1});
    config->startColorVariance = settings.color("startColorVariance", {0, 0, 0, 0});
    config->endColor = settings.color("endColor", {1, 1, 1, 0});
    config->endColorVariance = settings.color("endColorVariance", {0, 0, 0, 0});
    std::string blend = settings.text("blend", "alpha");
    // Whatever is not "additive" becomes alpha, so the warning below only reports a choice already
    // made.
    config->blend = blend == "additive" ? BlendMode::Additive : BlendMode::Alpha;
    if (blend != "additive" && blend != "alpha") {
        log::warn("particle", "%s: unknown blend \"%s\"; using alpha", plistFile.c_str(), blend.c_str());
    }
    std::string positionType = settings.text("positionType", "free");
    // Comparing with "relative" rather than "free" makes an unknown word end up as free, as the
    // warning says.
    config->freePosition = positionType != "relative";
    if (positionType != "free" && positionType != "relative") {
        log::warn("particle", "%s: unknown positionType \"%s\"; using free", plistFile.c_str(),
                  positionType.c_str());
    }
    return config;
}

} // namespace

std::shared_ptr<const EmitterConfig> EmitterConfig::get(const std::string& plistFile) {
    auto& configs = cache();
    if (auto it = configs.find(plistFile); it != configs.end()) {
        // A null entry is a failure remembered from an earlier call. It is logged again, briefly,
        // because the detailed reason was given only the first time.
        if (!it->second) {
            log::error("particle", "particle file %s is unusable (see the first message)", plistFile.c_str());
        }
        return it->second;
    }
    std::shared_ptr<const EmitterConfig> config = read(plistFile);
    // Stored even when null: a file that appears or is repaired later is not noticed until
    // `clearCache`.
    configs[plistFile] = config;
    return config;
}

// Configs still held elsewhere through a shared_ptr stay alive and unchanged; the next `get` reads
// the file again and makes a new object.
void EmitterConfig::clearCache() {
    cache().clear();
}

} // namespace engine
