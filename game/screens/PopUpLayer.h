#pragma once

#include "engine/scene/Scene.h"
#include "game/screens/PopUpLayerDelegate.h"

#include <string>

namespace engine {
class Button;
class Label;
class Node;
class Ref;
} // namespace engine

/// The game's one message box: a message over a dimmed screen with one or two buttons, laid out
/// by "image/PopUp_1.json". It swallows every touch while it is in the scene, plays the sound of
/// the tapped button and reports the tap to `delegate`. It never closes itself: the delegate
/// removes or hides it. The creator sets the pop-up's tag (which question it is), then
/// `delegate`, then adds it above its other content.
class PopUpLayer : public engine::Layer {
public:
    /// An empty caption leaves that button out. nullptr when both captions are empty, or when the
    /// layout cannot be read (logged). The message may hold "\n" line breaks.
    static PopUpLayer* create(const std::string& message, const std::string& positiveCaption,
                              const std::string& negativeCaption);

    /// The back key (Escape, a gamepad's B) presses the negative button, or the lone positive
    /// one; after this call it presses the positive button (the pause pop-up's "continue").
    void letBackPressPositive();

    /// Receiver of the taps; not owned.
    PopUpLayerDelegate* delegate = nullptr;

private:
    bool initWithMessage(const std::string& message, const std::string& positiveCaption,
                         const std::string& negativeCaption);
    void setTouchEvent();
    /// Centres a lone button horizontally and puts its caption on it; hides the other side.
    void placeLoneButton(engine::Button* button, engine::Node* caption, const std::string& text,
                         engine::Button* absentButton, engine::Node* absentCaption);
    void tapPositive(engine::Ref* sender);
    void tapNegative(engine::Ref* sender);

    engine::Label* m_messageLabel = nullptr;
    engine::Button* m_positiveButton = nullptr;
    engine::Button* m_negativeButton = nullptr;
};
