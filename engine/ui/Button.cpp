/*
 * Draws a push button from up to three pictures and passes clicks on to a callback. Loading fills
 * the picture slots, and the normal picture also sets the content size. On each draw the widget's
 * enabled and highlighted states, together with the bright flag, decide which slot is shown.
 */
#include "engine/ui/Button.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureSource source) {
    auto* button = new Button();
    return autoreleaseOrDelete(button, button->initWithPictures(normal, pressed, disabled, source));
}

Button::Button() {
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
}

bool Button::initWithPictures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureSource source) {
    if (!Widget::init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled, source);
    return true;
}

void Button::onClicked() {
    if (m_clickCallback) {
        // A copy: the callback may replace itself.
        ClickCallback callback = m_clickCallback;
        callback(this);
    }
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

// An empty name clears the slot and sets the content size back to a default Size.
void Button::loadTextureNormal(const std::string& name, TextureSource source) {
    m_normal = name.empty() ? nullptr : WidgetPicture::load(name, source);
    setContentSize(m_normal ? m_normal->getContentSize() : Size());
}

void Button::loadTexturePressed(const std::string& name, TextureSource source) {
    m_pressed = name.empty() ? nullptr : WidgetPicture::load(name, source);
}

void Button::loadTextureDisabled(const std::string& name, TextureSource source) {
    m_disabled = name.empty() ? nullptr : WidgetPicture::load(name, source);
}

// Disabled or not bright outranks highlighted, so such a button never shows its pressed picture. A
// missing disabled or pressed picture falls back to the normal one, which may itself be null.
const WidgetPicture* Button::getCurrentPicture() const {
    if (!isEnabled() || !m_bright) {
        return m_disabled ? m_disabled.get() : m_normal.get();
    }
    if (isHighlighted() && m_pressed) {
        return m_pressed.get();
    }
    return m_normal.get();
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const WidgetPicture* picture = getCurrentPicture();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    if (picture == nullptr || color.a == 0) {
        return;
    }
    const Size& size = getContentSize();
    // The centre comes from the normal picture's size, so on a 100 × 40 button each picture is
    // centred at (50, 20), and a larger pressed picture sticks out evenly.
    picture->drawPart(renderer, nodeToWorld, {size.width * 0.5f, size.height * 0.5f}, {0, 0, 1, 1}, color);
}

} // namespace engine
