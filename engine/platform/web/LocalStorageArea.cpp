/*
 * Passes keys and values as bytes with explicit lengths to JavaScript functions that work on the
 * page's storage. Text coming back arrives in malloc'ed buffers, which are copied into strings and
 * freed here; a null buffer stands for no value. An area is obtained through the opening check,
 * since the constructor is private.
 */
#include "engine/platform/web/LocalStorageArea.h"

#include <cstdlib>
#include <memory>

// zerb_storage.js
extern "C" {
int zerb_storage_available();
char* zerb_storage_get(const char* key, size_t keyLength, size_t* valueLength);
int zerb_storage_set(const char* key, size_t keyLength, const char* value, size_t valueLength);
void zerb_storage_remove(const char* key, size_t keyLength);
int zerb_storage_key_count();
char* zerb_storage_key(int index, size_t* keyLength);
}

namespace engine {
namespace {

/// Takes over bytes the JavaScript side allocated; nothing when it gave none.
std::optional<std::string> adopt(char* bytes, size_t length) {
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The owner is set up before the copy, so the buffer is freed even if building the string
    // throws.
    std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
    return std::string(owned.get(), length);
}

} // namespace

std::unique_ptr<LocalStorageArea> LocalStorageArea::open() {
    if (zerb_storage_available() == 0) {
        return nullptr;
    }
    return std::unique_ptr<LocalStorageArea>(new LocalStorageArea());
}

std::optional<std::string> LocalStorageArea::get(const std::string& key) {
    size_t length = 0;
    char* value = zerb_storage_get(key.data(), key.size(), &length);
    // An empty value with a non-null buffer gives an empty string, which stays distinct from a
    // missing key.
    return adopt(value, length);
}

bool LocalStorageArea::set(const std::string& key, const std::string& value) {
    return zerb_storage_set(key.data(), key.size(), value.data(), value.size()) != 0;
}

void LocalStorageArea::remove(const std::string& key) {
    zerb_storage_remove(key.data(), key.size());
}

std::vector<std::string> LocalStorageArea::keys() {
    std::vector<std::string> keys;
    // The count is read once, before the loop; an index that yields no key by the time it is asked
    // for is skipped, so the result may be shorter than the count.
    int count = zerb_storage_key_count();
    for (int index = 0; index < count; ++index) {
        size_t length = 0;
        char* key = zerb_storage_key(index, &length);
        if (std::optional<std::string> bytes = adopt(key, length)) {
            keys.push_back(std::move(*bytes));
        }
    }
    return keys;
}

} // namespace engine
