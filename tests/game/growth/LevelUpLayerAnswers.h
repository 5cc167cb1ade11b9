#pragma once

#include "engine/ui/Button.h"
#include "game/growth/PartsGameLevelUpLayer.h"

namespace zerbtest {

/// The layer's confirm button (tag 4 of its layout), or nullptr.
inline engine::Button* levelUpConfirmButton(PartsGameLevelUpLayer* layer) {
    for (engine::Node* child : layer->getChildren()) {
        if (auto* button = dynamic_cast<engine::Button*>(child->getChildByTag(4))) {
            return button;
        }
    }
    return nullptr;
}

/// What a player does to leave the level-up layer without spending points: acknowledges the
/// first-time explanation if it is shown, taps the confirm button, "はい", then "OK". The layer
/// is gone (and may be deleted) afterwards.
inline void confirmLevelUp(PartsGameLevelUpLayer* layer) {
    if (auto* explanation = dynamic_cast<engine::Layer*>(
            layer->getChildByTag(PartsGameLevelUpLayer::TAG_POPUP_EXPLANATION))) {
        layer->tapPositiveButton(explanation);
    }
    layer->tapBtn(levelUpConfirmButton(layer));
    if (auto* question =
            dynamic_cast<engine::Layer*>(layer->getChildByTag(PartsGameLevelUpLayer::TAG_POPUP_CONFIRM))) {
        layer->tapPositiveButton(question);
    }
    if (auto* done =
            dynamic_cast<engine::Layer*>(layer->getChildByTag(PartsGameLevelUpLayer::TAG_POPUP_CONFIRMED))) {
        layer->tapPositiveButton(done);
    }
}

} // namespace zerbtest
