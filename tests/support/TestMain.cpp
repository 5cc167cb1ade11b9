#include "engine/base/Log.h"
#include "support/TestSuite.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// Resets the engine before every test, before its fixture is made, so that no test sees what
/// an earlier one left, whatever the order.
class EngineReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { zerbtest::resetEngine(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The game's resources, wherever the build folder is (unless the caller chose others).
    setenv("ZERB_RESOURCES", ZERB_RESOURCE_ROOT, 0);
    // Keep the test output readable: only warnings and errors reach the terminal.
    engine::log::setMinimumLevel(engine::log::Level::Warning);
    zerbtest::installBackends();
    ::testing::UnitTest::GetInstance()->listeners().Append(new EngineReset());
    return RUN_ALL_TESTS();
}
