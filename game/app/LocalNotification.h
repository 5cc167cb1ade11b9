#pragma once

#include <string>

/// Notifications the host shows later, even when the game is not running.
class LocalNotification {
public:
    /// Schedules `text` (UTF-8) `delaySeconds` from now under `id`.
    static void show(const std::string& text, int delaySeconds, int id);
    static void cancel(int id);
};
