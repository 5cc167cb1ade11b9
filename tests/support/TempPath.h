#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace zerbtest {

/// `name` in the temporary folder, prefixed with this process's id: test programs run side by
/// side (ctest -j, several build folders) and must not share files.
inline std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
}

} // namespace zerbtest
