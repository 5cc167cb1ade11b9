#pragma once

/// The player's preferences, apart from the game's records: each is saved under a key of its own
/// (readable texts, beside the scrambled record keys of SaveKeys). A settings screen reads and
/// writes them through these functions; the battle reads them when it needs them.
namespace GameSettings {

/// The saved key of the screen-shake preference: 1 on (the default), 0 off.
inline constexpr const char* SCREEN_SHAKE_KEY = "setting.screenShake";

/// Whether bombs and fully charged rocks shake the screen.
bool isScreenShakeOn();
void setScreenShakeOn(bool on);

} // namespace GameSettings
