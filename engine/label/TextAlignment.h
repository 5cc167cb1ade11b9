#pragma once

namespace engine {

/// Where the lines of a text block sit across its width.
enum class TextHAlignment { Left, Center, Right };

/// Where a text block sits in a taller box (labels with fixed dimensions).
enum class TextVAlignment { Top, Center, Bottom };

} // namespace engine
