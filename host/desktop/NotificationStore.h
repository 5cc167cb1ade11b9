#pragma once

#include <cstdint>
#include <map>
#include <string>

/// The desktop's local notifications, kept in a small JSON file in the data folder so that they
/// survive restarts: one entry per id with its text and the time it is due. Showing an id again
/// replaces its entry; cancelling removes it. A file that cannot be read as such is logged and
/// replaced by an empty one. Every change is written at once (to a temporary file, then
/// renamed, so a crash never leaves half a file).
class NotificationStore {
public:
    struct Notification {
        std::string text;
        /// Seconds since the epoch at which it is due.
        int64_t dueTime = 0;

        bool operator==(const Notification&) const = default;
    };

    explicit NotificationStore(std::string path);

    /// Due `delaySeconds` after `now` (seconds since the epoch).
    void show(int id, const std::string& text, int delaySeconds, int64_t now);
    void cancel(int id);
    /// The pending notifications by id, as the file holds them.
    const std::map<int, Notification>& getPending() const { return m_pending; }
    const std::string& getPath() const { return m_path; }

private:
    void load();
    void save() const;

    std::string m_path;
    std::map<int, Notification> m_pending;
};
