/*
 * Draws one picture cropped to a fraction of its width. setPercent keeps m_percent within 0 to
 * 100, and getFilledPart relies on that range when it turns the percentage into the rectangle that
 * draw passes to the picture.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine {

LoadingBar* LoadingBar::create(const std::string& name, TextureSource source, float percent) {
    auto* bar = new LoadingBar();
    return autoreleaseOrDelete(bar, bar->initWithPicture(name, source, percent));
}

bool LoadingBar::initWithPicture(const std::string& name, TextureSource source, float percent) {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    if (!name.empty()) {
        loadTexture(name, source);
    }
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureSource source) {
    m_picture = WidgetPicture::load(name, source);
    setContentSize(m_picture ? m_picture->getContentSize() : Size());
}

void LoadingBar::setPercent(float percent) {
    // NaN compares false everywhere; treat it as empty rather than let it reach the geometry.
    m_percent = percent >= 0 ? std::min(percent, 100.0f) : 0.0f;
}

Rect LoadingBar::getFilledPart() const {
    float filled = m_percent / 100.0f;
    // At 25 percent, Left gives x 0 and width 0.25, while Right gives x 0.75 and width 0.25, so
    // the part ends at the right edge.
    return m_direction == Direction::Left ? Rect(0, 0, filled, 1) : Rect(1 - filled, 0, filled, 1);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // An empty or fully transparent bar is skipped before any drawing.
    if (!m_picture || m_percent <= 0 || color.a == 0) {
        return;
    }
    const Size& size = getContentSize();
    m_picture->drawPart(renderer, nodeToWorld, {size.width * 0.5f, size.height * 0.5f}, getFilledPart(),
                        color);
}

} // namespace engine
