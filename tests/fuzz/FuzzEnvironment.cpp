#include "FuzzEnvironment.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlServices.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace zerbfuzz {
namespace {

namespace fs = std::filesystem;

/// A quarter of the phone's picture: small enough to draw fast, large enough to cross edges.
constexpr int PICTURE_WIDTH = 284;
constexpr int PICTURE_HEIGHT = 160;

std::string makePrivateFolder() {
    std::error_code error;
    // tests/fuzz/run names a scratch folder that it removes at the end, even after a crash.
    const char* scratch = std::getenv("ZERB_FUZZ_SCRATCH");
    fs::path base = scratch                               ? fs::path(scratch)
                    : fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path();
    std::string pattern = (base / "zerb-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

/// Copies the fixtures' pictures (and the external tileset of the map fixtures) into `folder`,
/// where the files the targets write name them.
void copyFixturePictures(const fs::path& folder) {
    fs::path fixtures = ZERB_TEST_FIXTURES "/engine";
    fs::create_directories(folder / "sub");
    const std::pair<const char*, const char*> copies[] = {
        {"tiled/tiles.png", "tiles.png"},
        {"tiled/sub/other.png", "sub/other.png"},
        {"tiled/sub/other.tsx", "sub/other.tsx"},
        {"label/page0.png", "page0.png"},
        {"label/page1.png", "page1.png"},
        {"particles/spark.png", "spark.png"},
        {"ui/sheet.png", "sheet.png"},
    };
    for (const auto& [source, target] : copies) {
        fs::copy_file(fixtures / source, folder / target, fs::copy_options::overwrite_existing);
    }
}

} // namespace

FuzzEnvironment& FuzzEnvironment::instance() {
    static FuzzEnvironment environment;
    return environment;
}

FuzzEnvironment::FuzzEnvironment() : m_folder(makePrivateFolder()) {
    // The game's headless mode runs on the same backends: SDL pictures, SQLite saved state.
    engine::installSdlServices();
    engine::installDesktopServices();
    // Broken files are expected here; their log lines would only slow the search down.
    engine::log::setSink([](engine::log::Level, const std::string&, const std::string&) {});
    engine::log::setMinimumLevel(engine::log::Level::Error);
    copyFixturePictures(m_folder);
    // Layouts name the game's own sheets and fonts.
    engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
    engine::FileUtils::instance().setWritablePath(m_folder);
    engine::Director& director = engine::Director::instance();
    director.setDesignResolutionSize(1136, 852, engine::ResolutionPolicy::NoBorder);
    director.setFrameSize({PICTURE_WIDTH, PICTURE_HEIGHT});
    m_picture = engine::OffscreenRenderer::create(PICTURE_WIDTH, PICTURE_HEIGHT);
    if (!m_picture) {
        std::abort();
    }
}

FuzzEnvironment::~FuzzEnvironment() {
    m_picture.reset();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::string FuzzEnvironment::writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void FuzzEnvironment::show(engine::Node* node, int frames) {
    engine::Director& director = engine::Director::instance();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    if (node != nullptr) {
        scene->addChild(node);
    }
    for (int i = 0; i < frames; ++i) {
        director.mainLoop(1.0f / 60.0f);
    }
    m_picture->renderFrame();
    finish();
}

void FuzzEnvironment::finish() {
    engine::Director::instance().reset();
    engine::AutoreleasePool::instance().drain();
}

} // namespace zerbfuzz
