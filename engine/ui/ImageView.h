#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// The picture node of layouts. It is a Sprite, so screens can show another frame on it with
/// Sprite::setSpriteFrame.
class ImageView : public Sprite {
public:
    /// Never nullptr: an unknown frame or file is logged and leaves the image empty. An empty
    /// name makes an empty image.
    static ImageView* create(const std::string& name = "", TextureSource source = TextureSource::Frame);

    /// Shows a frame or a file; an unknown one is logged and keeps the current picture.
    void loadTexture(const std::string& name, TextureSource source = TextureSource::Frame);
};

} // namespace engine
