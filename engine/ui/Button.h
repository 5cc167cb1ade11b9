#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

#include <functional>
#include <string>

namespace engine {

/// A push button with a normal, a pressed and a disabled picture.
///
/// It claims a touch that begins on it while it is enabled and visible, swallows it, shows the
/// pressed picture while the finger is inside, and reports Ended only when the finger is lifted
/// inside it (Cancelled when outside). The content size is the normal picture's size; the other
/// pictures are drawn centred on it. The node colour tints every picture (a grey colour greys a
/// button out) and cascades to the button's children (captions).
/// A picture that cannot be found is logged; a button without a normal picture has size 0 and
/// draws nothing.
class Button : public Widget {
public:
    /// Empty `pressed` / `disabled` names use the normal picture. Never nullptr.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureSource source = TextureSource::Frame);

    /// Receives the button that was clicked.
    using ClickCallback = std::function<void(Ref* sender)>;

    Button();
    bool initWithPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::Frame);
    /// Also sets the content size to the picture's size.
    void loadTextureNormal(const std::string& name, TextureSource source = TextureSource::Frame);
    void loadTexturePressed(const std::string& name, TextureSource source = TextureSource::Frame);
    void loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::Frame);

    /// Replaces the click callback (an empty function removes it): called once for each tap that
    /// ends inside the button (the touch callback's Ended), after the touch callback. It may
    /// remove the button from the scene; the button stays alive until the callback returns.
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    /// The button that the back key (Escape, a gamepad's B) presses on its screen: close, no,
    /// cancel. Keys and gamepads reach it through MenuFocus.
    void setBackButton(bool back) { m_backButton = back; }
    bool isBackButton() const { return m_backButton; }

    /// A button that is not bright shows its disabled picture even while enabled.
    void setBright(bool bright) { m_bright = bright; }
    bool isBright() const { return m_bright; }

    /// The picture drawn now: disabled, pressed or normal (nullptr when it has none).
    const WidgetPicture* getCurrentPicture() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void onClicked() override;

private:
    ClickCallback m_clickCallback;
    RefPtr<WidgetPicture> m_normal;
    RefPtr<WidgetPicture> m_pressed;
    RefPtr<WidgetPicture> m_disabled;
    bool m_bright = true;
    bool m_backButton = false;
};

} // namespace engine
