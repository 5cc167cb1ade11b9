#pragma once

#include "engine/core/View.h"

namespace engine {

/// The engine's view of the desktop window: its frame size is the window's drawable size in
/// pixels, kept up to date by SdlPlatform.
class SdlWindowView : public View {
public:
    SdlWindowView(const std::string& name, Size pixels) : View(name, pixels), m_pixels(pixels) {}

    Size getFrameSize() const override { return m_pixels; }
    void setFrameSize(Size pixels) { m_pixels = pixels; }

private:
    Size m_pixels;
};

} // namespace engine
