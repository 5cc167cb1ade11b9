#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

#include <string>

namespace engine {

/// A bar that shows a picture filled to a percentage, from its left or from its right edge.
///
/// The content size is the picture's size whatever the percentage; only the filled part of the
/// picture is drawn (its left part for Direction::Left, its right part for Direction::Right).
/// The node colour tints the picture. Without a picture (not found, logged) it draws nothing.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    /// Never nullptr. `percent` is clamped to 0 … 100.
    static LoadingBar* create(const std::string& name, TextureSource source = TextureSource::Frame,
                              float percent = 100);

    bool initWithPicture(const std::string& name, TextureSource source, float percent);

    /// Also sets the content size to the picture's size.
    void loadTexture(const std::string& name, TextureSource source = TextureSource::Frame);
    /// Clamped to 0 … 100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    /// The drawn part of the picture in fractions of it (x right, y up).
    Rect getFilledPart() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<WidgetPicture> m_picture;
    float m_percent = 100;
    Direction m_direction = Direction::Left;
};

} // namespace engine
