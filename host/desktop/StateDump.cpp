/*
 * Gathers the frame number, the running scene's node tree and the game's battle and saved state
 * into one JSON object, and writes it to a file as indented text.
 */
#include "host/desktop/StateDump.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/debug/NodeTreeJson.h"
#include "engine/scene/Scene.h"
#include "game/app/DebugDump.h"

#include <fstream>

engine::Json StateDump::build(uint64_t frame) {
    engine::Json dump = engine::Json::object();
    dump["frame"] = frame;
    dump["scene"] = engine::NodeTreeJson::toJson(engine::Director::instance().getRunningScene());
    dump["battle"] = DebugDump::battleState();
    dump["saved"] = DebugDump::savedState();
    return dump;
}

bool StateDump::write(const std::string& path, uint64_t frame) {
    // An earlier dump at this path is replaced; binary mode keeps each line end a single byte on
    // every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Saved texts are arbitrary bytes; invalid UTF-8 is replaced rather than failing the dump.
    file << build(frame).dump(2, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    // A failed open shows up here too, because the stream keeps its error state through the
    // writes.
    if (!file) {
        engine::log::error("dump", "cannot write the dump %s", path.c_str());
        return false;
    }
    return true;
}
