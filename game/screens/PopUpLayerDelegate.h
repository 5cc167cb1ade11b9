#pragma once

namespace engine {
class Layer;
}

/// Receives the taps on a pop-up's buttons. The pop-up never closes itself: removing or hiding it
/// is the receiver's decision. The pop-up's tag tells which question was answered.
class PopUpLayerDelegate {
public:
    virtual void tapPositiveButton(engine::Layer* layer) = 0;
    virtual void tapNegativeButton(engine::Layer* layer) = 0;

protected:
    ~PopUpLayerDelegate() = default;
};
