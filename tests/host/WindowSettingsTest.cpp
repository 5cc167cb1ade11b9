#include "host/desktop/WindowSettings.h"

#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowSettings, TheWindowsPlaceIsKeptBesideTheSavedStateAndUsedAtTheNextStart) {
    FreshSaveState folder;
    EXPECT_FALSE(WindowSettings::load()) << "nothing before the first save";
    engine::SdlPlatformOptions fresh;
    WindowSettings::applyTo(fresh);
    EXPECT_FALSE(fresh.windowPosition);

    WindowSettings::save({-20, 35, 900, 500, true});
    engine::SdlPlatformOptions options;
    WindowSettings::applyTo(options);
    EXPECT_EQ(options.windowPosition, (std::pair{-20, 35}));
    EXPECT_EQ(options.windowWidth, 900);
    EXPECT_EQ(options.windowHeight, 500);
    EXPECT_TRUE(options.startFullscreen);
}

TEST(WindowSettings, ADamagedSizeOpensTheWindowAsNew) {
    FreshSaveState folder;
    for (auto [width, height] : {std::pair{-5, 400}, std::pair{900, 0}, std::pair{900, 99999}}) {
        WindowSettings::save({10, 10, width, height, false});
        EXPECT_FALSE(WindowSettings::load()) << width << " x " << height;
    }
}

} // namespace
