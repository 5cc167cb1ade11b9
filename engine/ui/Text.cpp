/*
 * Builds a bitmap-font label ready for use as a text widget, passing its arguments on to the
 * label's own initialisation.
 */
#include "engine/ui/Text.h"

namespace engine {

Text* Text::create(const std::string& text, const std::string& fntFile, TextHAlignment alignment,
                   float maxLineWidth) {
    auto* widget = new Text();
    return autoreleaseOrDelete(widget, widget->initWithBMFont(fntFile, text, alignment, maxLineWidth));
}

} // namespace engine
