#pragma once

#include "engine/core/Director.h"

#include <chrono>
#include <functional>
#include <thread>

/// Runs engine frames (which deliver HTTP answers) until `done` holds; false after `timeout`.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
