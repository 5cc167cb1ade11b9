// The saved state: the input is the save file as the game finds it at start. Whatever it holds,
// the store opens, every key reads, a write lands, and the file opens again afterwards.
#include "FuzzEnvironment.h"

#include "engine/storage/KeyValueStore.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment& environment = zerbfuzz::FuzzEnvironment::instance();
    std::filesystem::path folder = environment.getFolder() + "/save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::string path = (folder / "save.db").string();
    environment.writeFile("save/save.db", data, size);

    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.open(path);
    for (const std::string& key : store.getKeys()) {
        store.getInt(key);
        store.getFloat(key);
        store.getString(key);
    }
    store.setInt("vhoesgksdmrgvjsdklrgnlsk", 100);
    store.close();
    store.open(path);
    // After the first opening the file is healthy: the value written survives.
    if (store.getInt("vhoesgksdmrgvjsdklrgnlsk") != 100) {
        __builtin_trap();
    }
    store.close();
    return 0;
}
