/*
 * Keeps the pending notifications in a map that mirrors a JSON file. The constructor loads the
 * file once; from then on the map is what counts, and each change rewrites the whole file from it.
 * Write errors are logged, not returned, so the map can be ahead of the file until a later save
 * succeeds.
 */
#include "host/desktop/NotificationStore.h"

#include "engine/base/Log.h"
#include "engine/data/Json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* LOG_TAG = "host";

} // namespace

NotificationStore::NotificationStore(std::string path) : m_path(std::move(path)) {
    load();
}

void NotificationStore::show(int id, const std::string& text, int delaySeconds, int64_t now) {
    // With `now` at 1700000000 and a delay of 60, the entry is due at 1700000060.
    m_pending[id] = {text, now + delaySeconds};
    save();
}

void NotificationStore::cancel(int id) {
    // An unknown id changes nothing, so the file is not rewritten.
    if (m_pending.erase(id) > 0) {
        save();
    }
}

void NotificationStore::load() {
    std::ifstream file(m_path, std::ios::binary);
    if (!file) {
        return; // No file yet: nothing pending.
    }
    std::stringstream content;
    content << file.rdbuf();
    // The file holds {"notifications": [{"id": 1, "text": "...", "due": 1700000000}, ...]}.
    std::optional<engine::Json> document = engine::parseJson(content.str(), m_path);
    const engine::Json* list = document ? engine::findMember(*document, "notifications") : nullptr;
    if (list == nullptr || !list->is_array()) {
        // Kept aside for a look, never silently lost.
        std::string aside = m_path + ".corrupt";
        std::error_code error;
        // The error is not examined; either way the store starts empty and save() below puts a
        // valid file at the path.
        std::filesystem::rename(m_path, aside, error);
        engine::log::warn(LOG_TAG,
                          "notification file %s is corrupt; moved to %s, starting with no notifications",
                          m_path.c_str(), aside.c_str());
        save();
        return;
    }
    for (const engine::Json& entry : *list) {
        const engine::Json* id = engine::findMember(entry, "id");
        const engine::Json* text = engine::findMember(entry, "text");
        const engine::Json* due = engine::findMember(entry, "due");
        // Types are checked before the reads because get would throw on a wrong one, and one bad
        // entry should not cost the others.
        if (id == nullptr || !id->is_number_integer() || text == nullptr || !text->is_string() ||
            due == nullptr || !due->is_number_integer()) {
            engine::log::warn(LOG_TAG, "notification file %s has a malformed entry; it is dropped",
                              m_path.c_str());
            continue;
        }
        // When an id occurs twice, the later entry wins. Dropped entries stay in the file until
        // the next save.
        m_pending[id->get<int>()] = {text->get<std::string>(), due->get<int64_t>()};
    }
}

void NotificationStore::save() const {
    engine::Json list = engine::Json::array();
    for (const auto& [id, notification] : m_pending) {
        list.push_back({{"id", id}, {"text", notification.text}, {"due", notification.dueTime}});
    }
    engine::Json document = {{"notifications", std::move(list)}};
    // Placed beside the real file so that the rename stays within one file system.
    std::string temporary = m_path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        // The replace handler swaps invalid UTF-8 in a text for a replacement character; the
        // default handler would throw.
        file << document.dump(2, ' ', false, engine::Json::error_handler_t::replace) << '\n';
        if (!file) {
            engine::log::error(LOG_TAG, "cannot write the notification file %s", temporary.c_str());
            // The previous file has not been touched at this point and remains in use.
            return;
        }
    }
    // The inner block has closed the stream, so buffered data is written out before the rename.
    std::error_code error;
    std::filesystem::rename(temporary, m_path, error);
    if (error) {
        engine::log::error(LOG_TAG, "cannot replace the notification file %s: %s", m_path.c_str(),
                           error.message().c_str());
    }
}
