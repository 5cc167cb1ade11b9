#pragma once

#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class OffscreenRenderer;
}

namespace zerbfuzz {

/// What every fuzz target shares: a quiet engine with a running scene, a small off-screen
/// picture drawn through the real software renderer, and a private folder for the input file.
///
/// The folder is created once per process (in $ZERB_FUZZ_SCRATCH, else in /dev/shm when it exists,
/// so that synced writes of the saved-state target cost nothing) and holds copies of the test fixtures'
/// pictures, so that files that name "tiles.png", "page0.png" or "spark.png" beside themselves find them.
class FuzzEnvironment {
public:
    /// Sets everything up on the first call.
    static FuzzEnvironment& instance();

    /// Writes the input to `name` in the private folder and returns its absolute path.
    std::string writeFile(const std::string& name, const uint8_t* data, size_t size);
    const std::string& getFolder() const { return m_folder; }

    /// Puts `node` into a fresh running scene, runs `frames` frames, draws the scene once, then
    /// ends the scene and drains the autorelease pool, so that nothing outlives one input.
    void show(engine::Node* node, int frames = 1);
    /// Ends the running scene and drains the pool without showing anything.
    void finish();

private:
    FuzzEnvironment();
    ~FuzzEnvironment();

    std::string m_folder;
    std::unique_ptr<engine::OffscreenRenderer> m_picture;
};

} // namespace zerbfuzz
