#include "host/desktop/SaveTrace.h"

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

} // namespace

engine::Json SaveTrace::storedState() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    engine::Json state = engine::Json::object();
    for (const std::string& key : store.getKeys()) {
        // Keys are hexadecimal too: a damaged store may hold any bytes in them.
        state[hexOf(key)] = hexOf(store.getString(key).value_or(""));
    }
    return state;
}

SaveTrace::SaveTrace(const std::string& path) : m_file(path, std::ios::binary | std::ios::app) {
    if (!m_file) {
        engine::log::error("trace", "cannot write the save trace %s", path.c_str());
    }
}

void SaveTrace::recordIfChanged(uint64_t frame) {
    if (!m_file) {
        return;
    }
    std::string state = storedState().dump();
    if (m_started && state == m_last) {
        return;
    }
    m_started = true;
    m_last = state;
    // The line is flushed at once: the trace must hold every state even if the run is killed.
    m_file << "{\"frame\":" << frame << ",\"saved\":" << state << "}\n" << std::flush;
}
