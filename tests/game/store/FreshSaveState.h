#pragma once

#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>

/// Gives a test its own empty saved state in a temporary folder and a clean engine; removes the
/// folder afterwards.
class FreshSaveState {
public:
    FreshSaveState() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zerb-test-XXXXXX").string();
        m_folder = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::KeyValueStore::instance().open(getStorePath());
        engine::Director::instance().reset();
    }
    ~FreshSaveState() {
        engine::Director::instance().reset();
        engine::KeyValueStore::instance().close();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    FreshSaveState(const FreshSaveState&) = delete;
    FreshSaveState& operator=(const FreshSaveState&) = delete;

    const std::string& getFolder() const { return m_folder; }
    std::string getStorePath() const { return m_folder + "/save.db"; }

private:
    std::string m_folder;
};
