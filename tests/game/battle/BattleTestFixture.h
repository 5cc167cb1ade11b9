#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/NativeLauncher.h"
#include "game/battle/DataManagerGame.h"
#include "host/recording/RecordingHost.h"
#include "support/EngineTest.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zerbtest {

/// EngineTest with what the battle and its screens need: the game's resources, a fresh saved
/// state in a temporary file, the recording host and the recording audio backend, and no battle
/// state left over from an earlier test.
class BattleTestFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        static std::atomic<int> counter{0};
        storePath =
            "/tmp/zerb-battle-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".db";
        std::remove(storePath.c_str());
        engine::KeyValueStore::instance().open(storePath);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::instance().setBackend(std::move(backend));
        NativeLauncher::setHost(&host);
        DataManagerGame::deleteInstance();
    }

    void TearDown() override {
        EngineTest::TearDown();
        DataManagerGame::deleteInstance();
        NativeLauncher::setHost(nullptr);
        engine::KeyValueStore::instance().close();
        std::remove(storePath.c_str());
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        std::error_code ignored;
        for (const std::filesystem::path& folder : overlayFolders) {
            std::filesystem::remove_all(folder, ignored);
        }
    }

    /// From now on the game loads its resources from a new folder that shows the game's own
    /// resources except for `replaced` (resource-relative path → content; "" for a missing file).
    void overlayResources(const std::vector<std::pair<std::string, std::string>>& replaced) {
        namespace fs = std::filesystem;
        const fs::path original = ZERB_RESOURCE_ROOT;
        std::string pattern = (fs::temp_directory_path() / "zerb-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path root = pattern;
        overlayFolders.push_back(root);
        for (const fs::directory_entry& folder : fs::directory_iterator(original)) {
            fs::create_directory(root / folder.path().filename());
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
                fs::create_symlink(file.path(), root / folder.path().filename() / file.path().filename());
            }
        }
        for (const auto& [path, content] : replaced) {
            fs::remove(root / path);
            if (!content.empty()) {
                std::ofstream(root / path) << content;
            }
        }
        engine::FileUtils::instance().setResourceRoot(root.string());
    }

    /// The world position of a node, where a finger must go to touch it.
    static engine::Vec2 worldPositionOf(const engine::Node* node) {
        return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition())
                                            : node->getPosition();
    }

    RecordingHost host;
    engine::RecordingAudioBackend* audio = nullptr;
    std::string storePath;
    std::vector<std::filesystem::path> overlayFolders;
};

} // namespace zerbtest
