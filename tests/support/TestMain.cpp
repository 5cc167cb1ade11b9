#include "engine/base/Log.h"
#include "support/TestBackends.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Keep the test output readable: only warnings and errors reach the terminal.
    engine::log::setMinimumLevel(engine::log::Level::Warning);
    zerbtest::installBackends();
    return RUN_ALL_TESTS();
}
