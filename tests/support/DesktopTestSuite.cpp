#include "support/TestSuite.h"

#include "engine/core/ResetForTests.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlServices.h"

namespace zerbtest {

// The tests run headless on the desktop's backends, as the game's headless mode does.
void installBackends() {
    engine::installSdlServices();
    engine::installDesktopServices();
}

void resetEngine() {
    engine::resetForTests();
}

} // namespace zerbtest
