#pragma once

#include "engine/data/Value.h"

#include <string>

namespace engine {

/// Reads XML property lists into values. A missing or unreadable file, or a document that is
/// not a property list, gives an empty container and one log line.
class PlistReader {
public:
    /// The root value of the file (resource-relative or absolute); null when unreadable.
    static Value readFile(const std::string& file);
    static ValueMap readMap(const std::string& file);
    static ValueVector readVector(const std::string& file);
    /// Parses property-list text; null when it cannot be parsed.
    static Value parse(const std::string& text, const std::string& nameForLog);
};

} // namespace engine
