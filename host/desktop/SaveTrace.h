#pragma once

#include "engine/data/Json.h"

#include <cstdint>
#include <fstream>
#include <string>

/// Follows the saved state through a headless run, for crash tests: which states may a killed run
/// leave behind? One JSON line per state, the first at the start, then one after every frame that
/// changed it:
///     {"frame": N, "saved": {"<key>": "<stored bytes in hexadecimal>", ...}}
/// Game events run within one frame, so a state between two lines is an event half-written.
class SaveTrace {
public:
    /// Every key of the store with its stored bytes (numbers as their decimal text), in hexadecimal
    /// so that any byte survives; the keys in byte order.
    static engine::Json storedState();

    /// Appends to `path`; a file that cannot be opened is logged and nothing is traced.
    explicit SaveTrace(const std::string& path);
    /// Writes a line when the store differs from the last line written (always for the first).
    void recordIfChanged(uint64_t frame);

private:
    std::ofstream m_file;
    std::string m_last;
    bool m_started = false;
};
