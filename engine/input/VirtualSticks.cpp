/*
 * Turns key, gamepad and pointer input into touches by virtual fingers. The input calls store what
 * they get in m_sticks and m_aim; update then reads it through getDirection and sends Began, Moved
 * or Ended to the TouchTracker. An aim runs through beginAim, moveAim and endAim, and lasts until
 * finishAim clears it at the end of an update. The place and aim functions belong to the game and
 * are called from here.
 */
#include "engine/input/VirtualSticks.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchTracker.h"

#include <algorithm>
#include <utility>

namespace engine {

VirtualSticks& VirtualSticks::instance() {
    static VirtualSticks sticks;
    return sticks;
}

void VirtualSticks::setBindings(std::vector<StickBinding> bindings) {
    // Only the place functions move over, index by index; held keys and gamepad input start from
    // zero, and aim functions have to be set again.
    std::vector<Stick> sticks(bindings.size());
    for (size_t index = 0; index < sticks.size(); ++index) {
        sticks[index].binding = bindings[index];
        if (index < m_sticks.size()) {
            sticks[index].place = std::move(m_sticks[index].place);
        }
    }
    m_sticks = std::move(sticks);
    m_aim = {};
}

void VirtualSticks::setStick(int index, PlaceFunction place) {
    if (!isValidIndex(index)) {
        log::debug("input", "no binding for virtual stick %d; nothing steers it", index);
        return;
    }
    m_sticks[index].place = std::move(place);
}

void VirtualSticks::setAim(int index, AimFunction aim) {
    if (!isValidIndex(index)) {
        log::debug("input", "no binding for virtual stick %d; it cannot be aimed", index);
        return;
    }
    // Dropping the aim function of the stick being aimed ends the aim at once; the next update
    // lifts its finger unless keys or a gamepad push the stick.
    if (!aim && m_aim.stick == index) {
        m_aim = {};
    }
    m_sticks[index].aim = std::move(aim);
}

bool VirtualSticks::hasStick(int index) const {
    return isValidIndex(index) && m_sticks[index].place != nullptr;
}

void VirtualSticks::setPadStickDirection(PadStick padStick, Vec2 direction) {
    for (int index = 0; index < getStickCount(); ++index) {
        // Sticks without a pad stick are bound to None, so a None argument would otherwise steer
        // all of them.
        if (padStick != PadStick::None && m_sticks[index].binding.padStick == padStick) {
            setGamepadDirection(index, direction);
        }
    }
}

void VirtualSticks::setGamepadDirection(int index, Vec2 direction) {
    if (!isValidIndex(index)) {
        return;
    }
    // (1, 1) is shortened to about (0.71, 0.71), while (0.5, 0) stays as it is, so a half push
    // remains a half push.
    if (direction.lengthSquared() > 1) {
        direction = direction.normalized();
    }
    m_sticks[index].gamepad = direction;
}

bool VirtualSticks::handleKey(KeyCode key, bool pressed) {
    // Unbound directions hold Unknown too, so without this check a key the engine has no name for
    // would match them and steer the stick.
    if (key == KeyCode::Unknown) {
        return false;
    }
    // A key may steer several sticks, so every binding is looked at.
    bool steers = false;
    for (Stick& stick : m_sticks) {
        bool* held = stick.keyFlag(key);
        if (held == nullptr) {
            continue;
        }
        if (!pressed) {
            // A release belongs to the stick that took the press.
            steers = steers || *held;
            *held = false;
        } else if (canBeTouched(stick)) {
            *held = true;
            steers = true;
        }
    }
    return steers;
}

// Tested in the order up, down, left, right: a key bound to two directions of one stick sets only
// the first.
bool* VirtualSticks::Stick::keyFlag(KeyCode key) {
    if (key == binding.up) {
        return &keyUp;
    }
    if (key == binding.down) {
        return &keyDown;
    }
    if (key == binding.left) {
        return &keyLeft;
    }
    if (key == binding.right) {
        return &keyRight;
    }
    return nullptr;
}

// Runs the game's place function, and searches for a modal node only when the stick is on screen.
bool VirtualSticks::canBeTouched(const Stick& stick) const {
    return stick.place && stick.place().has_value() &&
           Director::instance().getEventDispatcher().findModalNode() == nullptr;
}

Vec2 VirtualSticks::getDirection(int index) const {
    if (!isValidIndex(index)) {
        return {};
    }
    // Even a zero aim direction is returned here, so keys and gamepad cannot push a stick while it
    // is aimed.
    if (index == m_aim.stick) {
        return m_aim.direction;
    }
    const Stick& stick = m_sticks[index];
    // A gamepad vector of length 0.2 falls through to the keys; one of exactly 0.25 already wins
    // over them.
    if (stick.gamepad.length() >= DEAD_ZONE) {
        return stick.gamepad;
    }
    // Right and up held give (1, 1), which becomes about (0.71, 0.71); opposite keys cancel each
    // other out.
    Vec2 keys{static_cast<float>(stick.keyRight) - static_cast<float>(stick.keyLeft),
              static_cast<float>(stick.keyUp) - static_cast<float>(stick.keyDown)};
    return keys.normalized();
}

void VirtualSticks::update(TouchTracker& touches) {
    // Must come before the loop, which reads the aim's direction through getDirection.
    updateAimDirection();
    for (int index = 0; index < getStickCount(); ++index) {
        const Stick& stick = m_sticks[index];
        int finger = FINGER_ID_BASE + index;
        Vec2 direction = getDirection(index);
        // The place is asked only while the stick is pushed, so letting go never calls game code.
        std::optional<StickPlace> place;
        if (direction != Vec2{} && stick.place) {
            place = stick.place();
        }
        bool pushed = place.has_value();
        if (!pushed) {
            if (std::optional<Vec2> last = touches.getLocation(finger)) {
                touches.handle(TouchPhase::Ended, finger, *last);
            }
            continue;
        }
        // With centre (200, 150), radius 60 and direction (1, 0) the finger goes to (260, 150).
        Vec2 target = place->centre + direction * place->radius;
        if (!touches.isDown(finger)) {
            // Down on the centre first: the stick only takes touches that begin on it.
            touches.handle(TouchPhase::Began, finger, place->centre);
        }
        // A new push sends Began and Moved in the same update; a stick held still sends nothing
        // more.
        if (touches.getLocation(finger) != target) {
            touches.handle(TouchPhase::Moved, finger, target);
        }
    }
    // Must come after the loop: an aim begun and ended between two updates gets its push there
    // before it is cleared here.
    finishAim(touches);
}

void VirtualSticks::releaseAll(TouchTracker& touches) {
    for (Stick& stick : m_sticks) {
        stick.gamepad = {};
        stick.keyUp = stick.keyDown = stick.keyLeft = stick.keyRight = false;
    }
    // With keys, gamepad and aim all cleared, every direction is zero, so the update below lifts
    // the fingers without asking for a place.
    m_aim = {};
    update(touches);
}

bool VirtualSticks::beginAim(Vec2 pointer, bool outsideTargets) {
    // An aim that is releasing still counts as aiming, so a new one is refused until the next
    // update has finished it.
    if (isAiming() || (outsideTargets && isOnAnyTarget(pointer))) {
        return false;
    }
    for (int index = 0; index < getStickCount(); ++index) {
        const Stick& stick = m_sticks[index];
        if (stick.aim && canBeTouched(stick)) {
            m_aim = {index, pointer, {}, false};
            return true;
        }
    }
    return false;
}

void VirtualSticks::moveAim(Vec2 pointer) {
    if (isAiming()) {
        m_aim.pointer = pointer;
    }
}

void VirtualSticks::endAim() {
    if (isAiming()) {
        m_aim.releasing = true;
    }
}

bool VirtualSticks::hasTouchableStick() const {
    return std::any_of(m_sticks.begin(), m_sticks.end(),
                       [this](const Stick& stick) { return canBeTouched(stick); });
}

bool VirtualSticks::isOnAnyTarget(Vec2 pointer) const {
    for (const Stick& stick : m_sticks) {
        std::optional<StickPlace> place = stick.place ? stick.place() : std::nullopt;
        if (place && place->touchArea.containsPoint(pointer)) {
            return true;
        }
    }
    return Director::instance().getEventDispatcher().findTouchTargetAt(pointer) != nullptr;
}

// An answer of nothing zeroes the direction but leaves the aim on, so a later answer can push the
// stick again. An answer of (3, 4) is stored as (0.6, 0.8).
void VirtualSticks::updateAimDirection() {
    if (!isAiming()) {
        return;
    }
    const AimFunction& aim = m_sticks[m_aim.stick].aim;
    std::optional<Vec2> direction = aim ? aim(m_aim.pointer) : std::nullopt;
    if (!direction) {
        // The stick cannot be aimed any more (the battle ended): it lets go.
        m_aim.direction = {};
    } else if (*direction != Vec2{}) {
        m_aim.direction = direction->normalized();
    } else if (m_aim.direction == Vec2{}) {
        // The pointer on the aiming point from the start: the stick's own rule for its centre.
        m_aim.direction = {1, 0};
    }
}

void VirtualSticks::finishAim(TouchTracker& touches) {
    if (!m_aim.releasing) {
        return;
    }
    int finger = FINGER_ID_BASE + m_aim.stick;
    // There is no finger to lift when the stick was never pushed or the loop has already let it
    // go.
    if (std::optional<Vec2> last = touches.getLocation(finger)) {
        touches.handle(TouchPhase::Ended, finger, *last);
    }
    // Hands the stick back to keys and gamepad; if they still push it, the next update puts the
    // finger down anew.
    m_aim = {};
}

} // namespace engine
