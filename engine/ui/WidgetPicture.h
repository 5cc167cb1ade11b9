#pragma once

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

/// The picture of a widget (button state, loading bar): a sprite that is not in the scene graph
/// and is drawn by its widget with the widget's transform and colour, whole or in part.
class WidgetPicture : public Sprite {
public:
    /// A picture from a frame name or a file; nullptr (with a log line) when it is not found.
    static WidgetPicture* load(const std::string& name, TextureSource source);

    /// Draws the part `part` (fractions of the picture, x right, y up; {0,0,1,1} = all) so that
    /// the picture's centre sits at `center` in the space that `nodeToWorld` maps from.
    void drawPart(Renderer& renderer, const AffineTransform& nodeToWorld, const Vec2& center,
                  const Rect& part, Color4B color) const;
};

} // namespace engine
