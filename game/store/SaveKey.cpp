/*
 * Binds each typed key to the UserDefaults call of its kind, passing the key's own text and,
 * except for lists, its default. The key objects hold no saved value, so each read and write goes
 * through to UserDefaults.
 */
#include "game/store/SaveKey.h"

#include "game/store/UserDefaults.h"

#include <climits>

int IntKey::read() const {
    return UserDefaults::getIntValue(key, defaultValue);
}

void IntKey::write(int value) const {
    UserDefaults::setIntValue(key, value);
}

void IntKey::add(int delta) const {
    // Added in 64 bits, because INT_MAX + 1 as int would overflow before the checks below could
    // hold it at INT_MAX.
    long long sum = static_cast<long long>(read()) + delta;
    if (sum > INT_MAX) {
        sum = INT_MAX;
    } else if (sum < INT_MIN) {
        sum = INT_MIN;
    }
    write(static_cast<int>(sum));
}

float FloatKey::read() const {
    return UserDefaults::getFloatValue(key, defaultValue);
}

void FloatKey::write(float value) const {
    UserDefaults::setFloatValue(key, value);
}

std::string TextKey::read() const {
    return UserDefaults::getStringValue(key, defaultValue);
}

void TextKey::write(const std::string& value) const {
    UserDefaults::setStringValue(key, value);
}

std::vector<std::string> TextArrayKey::read() const {
    return UserDefaults::getStringArray(key);
}

void TextArrayKey::write(const std::vector<std::string>& items) const {
    UserDefaults::setStringArray(key, items);
}
