/*
 * Gathers the game's state as JSON from two sources: a replaceable function for the battle and the
 * table of save keys for stored values.
 */
#include "game/app/DebugDump.h"

#include "game/store/SaveKeys.h"

namespace {

DebugDump::Writer& battleWriter() {
    // Created on first use, so a writer can be registered during start-up whatever order other
    // statics are built in.
    static DebugDump::Writer writer;
    return writer;
}

} // namespace

void DebugDump::setBattleStateWriter(Writer writer) {
    battleWriter() = std::move(writer);
}

engine::Json DebugDump::battleState() {
    const Writer& writer = battleWriter();
    // Calling an empty std::function would throw, so a missing writer is answered with null.
    return writer ? writer() : engine::Json(nullptr);
}

engine::Json DebugDump::savedState() {
    engine::Json saved = engine::Json::object();
    for (const SaveKeys::NamedKey& entry : SaveKeys::all) {
        // The keys are of several types; the generic lambda is compiled for each, so a new kind of
        // key needs a read() whose result converts to JSON.
        std::visit([&](const auto* key) { saved[entry.name] = key->read(); }, entry.key);
    }
    return saved;
}
