#pragma once

#include "engine/label/Label.h"

#include <string>

namespace engine {

/// The text widget of layouts: a bitmap-font label (see Label) whose lines are centred by
/// default. Screens find it by tag and change it with setString.
class Text : public Label {
public:
    /// Never nullptr: with an unreadable font the widget shows nothing (logged).
    static Text* create(const std::string& text, const std::string& fntFile,
                        TextHAlignment alignment = TextHAlignment::Center, float maxLineWidth = 0);
};

} // namespace engine
