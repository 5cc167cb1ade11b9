/*
 * Gathers number formatting, volume setting and arena geometry, none of which keeps state here.
 * Volumes go to the shared audio engine, and splitting is handed to UserDefaults. The sprite
 * rectangles are computed from a node's position, content size and scale, with the plain rectangle
 * being the moved one with a zero step.
 */
#include "game/store/Utility.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"
#include "game/store/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<std::string> Utility::split(const std::string& text, const std::string& delimiters) {
    return UserDefaults::split(text, delimiters);
}

std::string Utility::putComma(int value) {
    // The magnitude as unsigned, so that even the most negative value is formatted correctly.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    std::string reversed;
    int digits = 0;
    // Digits come out lowest first and the text is turned round at the end. The loop body runs
    // once even for 0, which gives "0".
    do {
        reversed += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
        // A comma is added only if more digits follow, so 100 doesn't become ",100". For 123456
        // the reversed text is "654,321".
        if (digits % 3 == 0 && magnitude > 0) {
            reversed += ',';
        }
    } while (magnitude > 0);
    if (value < 0) {
        reversed += '-';
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

void Utility::setVolumeSE(float volume) {
    // NaN fails both comparisons, so it is ignored as well.
    if (volume >= 0.0f && volume <= 1.0f) {
        engine::AudioEngine::instance().setEffectsVolume(volume);
    }
}

void Utility::setVolumeBGM(float volume) {
    if (volume >= 0.0f && volume <= 1.0f) {
        engine::AudioEngine::instance().setBackgroundMusicVolume(volume);
    }
}

// The 0.8 applies to the whole resulting y, the start included, not just to the step. From (0,
// 100), distance 50 at 90 degrees gives y = 150 x 0.8 = 120. Even a distance of 0 changes y, so
// feeding the result back in as `from` squashes it again.
engine::Vec2 Utility::getPositionDelta(engine::Vec2 from, float distance, float angle) {
    float radians = angle * 0.017453292f;
    engine::Vec2 position{from.x + std::cos(radians) * distance, from.y + std::sin(radians) * distance};
    position.y = static_cast<float>(static_cast<double>(position.y) * 0.8);
    return position;
}

float Utility::getAngle(engine::Vec2 vector) {
    if (vector.x == 0.0f && vector.y == 0.0f) {
        return 0.0f;
    }
    // atan2 returns -180 to 180 degrees once converted; (0, -1) gives -90, which the steps below
    // turn into 270.
    float degreesTimesPi = std::atan2(vector.y, vector.x) * 180.0f;
    auto angle = static_cast<float>(degreesTimesPi / std::numbers::pi);
    // Below the x axis the angle comes out negative. Testing the angle rather than the sign of y
    // also catches y = -0, and a tiny negative angle that rounds up to 360 becomes 0, so the
    // result always stays in [0, 360).
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    if (angle >= 360.0f) {
        angle -= 360.0f;
    }
    return angle;
}

engine::Rect Utility::getSpriteRect(const engine::Node* sprite) {
    return getSpriteRectAfterMove(sprite, {0.0f, 0.0f});
}

// The divisor shrinks size and offset alike, so the centre stays put: width 100, scale 1 and
// divisor 2 give a width of 50 starting at x - 25. It must not be 0.
engine::Rect Utility::getSpriteRectSplit(const engine::Node* sprite, float divisor) {
    const engine::Vec2& position = sprite->getPosition();
    const engine::Size& size = sprite->getContentSize();
    float scale = sprite->getScale();
    return {position.x - (size.width / divisor) * 0.5f * scale,
            position.y - (size.height / divisor) * 0.5f * scale, size.width * scale / divisor,
            size.height * scale / divisor};
}

// The delta is added after scaling, so it is in the parent's units whatever the sprite's scale.
// The sprite itself isn't moved, which lets a caller test a step before taking it.
engine::Rect Utility::getSpriteRectAfterMove(const engine::Node* sprite, engine::Vec2 delta) {
    const engine::Vec2& position = sprite->getPosition();
    const engine::Size& size = sprite->getContentSize();
    float scale = sprite->getScale();
    return {position.x - size.width * 0.5f * scale + delta.x,
            position.y - size.height * 0.5f * scale + delta.y, size.width * scale, size.height * scale};
}
