/*
 * Keeps the screen-shake preference as a saved integer, where any value but 0 reads as on.
 */
#include "game/store/GameSettings.h"

#include "game/store/SaveKey.h"

namespace GameSettings {
namespace {

constexpr IntKey screenShake{SCREEN_SHAKE_KEY, 1};

} // namespace

bool isScreenShakeOn() {
    return screenShake.read() != 0;
}

void setScreenShakeOn(bool on) {
    screenShake.write(on ? 1 : 0);
}

} // namespace GameSettings
