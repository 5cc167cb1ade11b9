/*
 * Turns touches near an on-screen stick into a direction and passes it to a delegate. A touch that
 * begins in the stick's area stores its id, and later move and end events are matched against that
 * id. Each of these steps goes through setCtrPositionAndReturnAngle, which moves the knob and
 * yields the angle kept in m_angle. While the stick is held, a scheduled callback repeats that
 * angle, so a motionless finger keeps reporting. The stick also registers a callback with the
 * engine's virtual sticks, which captures the object and is therefore withdrawn in the destructor.
 */
#include "game/battle/PartsGameControllerSprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/VirtualSticks.h"
#include "game/battle/PartsGameControllerSpriteDelegate.h"
#include "game/store/Utility.h"

#include <array>

namespace {

constexpr const char* REPORT_KEY = "report";

/// The stick registered with the engine's virtual sticks at each index (0 movement, 1 attack),
/// so that a stick that is destroyed after a newer one took its place does not unregister the
/// newer one.
std::array<PartsGameControllerSprite*, 2> registeredSticks{};

} // namespace

PartsGameControllerSprite* PartsGameControllerSprite::create(bool left) {
    auto* stick = new PartsGameControllerSprite();
    return engine::autoreleaseOrDelete(stick, stick->initWithLeft(left));
}

PartsGameControllerSprite::~PartsGameControllerSprite() {
    unregisterVirtualStick();
}

engine::Vec2 PartsGameControllerSprite::getTouchPoint() const {
    return m_touchPoint;
}

void PartsGameControllerSprite::setTouchPoint(const engine::Vec2& point) {
    m_touchPoint = point;
}

bool PartsGameControllerSprite::initWithLeft(bool left) {
    const char* frame = left ? "cont_move.png" : "cont_attack.png";
    if (!initWithSpriteFrameName(frame)) {
        engine::log::error("battle", "stick frame %s is missing", frame);
        return false;
    }
    // Set before registerVirtualStick, which uses it as the slot number.
    m_stickIndex = left ? MOVEMENT_STICK : ATTACK_STICK;
    m_knob = engine::Sprite::createWithSpriteFrameName("cont_btn.png");
    if (m_knob != nullptr) {
        m_knob->setPosition(getAnchorPointInPoints());
        addChild(m_knob);
    } else {
        engine::log::warn("battle", "stick knob frame cont_btn.png is missing; the stick works without it");
    }
    setTouchEvent();
    registerVirtualStick();
    return true;
}

void PartsGameControllerSprite::setTouchEvent() {
    auto* listener = engine::TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesBegan(touches);
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesMoved(touches);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesEnded(touches);
    };
    // A stick whose touch the platform cancels is released as if the finger had been lifted;
    // otherwise it would stay held (the robot walking on) until that touch id ended again.
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesEnded(touches);
    };
    engine::Director::instance().getEventDispatcher().addListener(listener, this);
}

// Moves the whole stick, so the virtual stick's place and the touch area follow without
// registering again: both are computed from the current position when asked for.
void PartsGameControllerSprite::setPoint(const engine::Vec2& point) {
    setPosition(point);
    if (m_knob != nullptr) {
        m_knob->setPosition(getAnchorPointInPoints() + engine::Vec2{0, KNOB_REST_LIFT});
    }
    m_homePoint = point;
}

engine::Vec2 PartsGameControllerSprite::getWorldCentre() const {
    // Touch locations are in world space, while the position is relative to the parent; without a
    // parent the position is used as it is.
    return getParent() != nullptr ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

engine::Rect PartsGameControllerSprite::getTouchArea() const {
    engine::Vec2 centre = getWorldCentre();
    const engine::Size& size = getContentSize();
    // The full width and height go to each side of the centre: a 100 × 100 picture centred at
    // (200, 150) gives a rectangle from (100, 50) to (300, 250).
    return {centre.x - size.width, centre.y - size.height, size.width * 2, size.height * 2};
}

void PartsGameControllerSprite::onTouchesBegan(const std::vector<engine::Touch*>& touches) {
    engine::Rect area = getTouchArea();
    for (engine::Touch* touch : touches) {
        // Every touch of the event is looked at: two fingers landing together, one on each
        // stick, must take both sticks.
        if (!area.containsPoint(touch->getLocation())) {
            continue;
        }
        m_touchId = touch->getId();
        m_angle = setCtrPositionAndReturnAngle(touch->getLocation());
        // Reports at once, so that the delegate need not wait for the first scheduled call.
        if (delegate != nullptr) {
            delegate->touching(this, m_angle);
        }
        schedule([this](float dt) { report(dt); }, 0, REPORT_KEY);
    }
}

void PartsGameControllerSprite::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        if (touch->getId() == m_touchId) {
            m_angle = setCtrPositionAndReturnAngle(touch->getLocation());
        }
    }
}

void PartsGameControllerSprite::onTouchesEnded(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        if (m_touchId < 0 || touch->getId() != m_touchId) {
            continue;
        }
        // The release point counts, even if no move event came before it. This also moves the
        // knob, so the knob is put back to the centre only afterwards.
        m_angle = setCtrPositionAndReturnAngle(touch->getLocation());
        if (isScheduled(REPORT_KEY)) {
            unschedule(REPORT_KEY);
        }
        if (delegate != nullptr) {
            delegate->touchEnd(this, m_angle);
        }
        if (m_knob != nullptr) {
            m_knob->setPosition(getAnchorPointInPoints());
        }
        // Freed last: during touchEnd the delegate still sees the id of the ending touch in
        // getTouchId.
        m_touchId = -1;
    }
}

void PartsGameControllerSprite::report(float) {
    if (delegate != nullptr) {
        delegate->touching(this, m_angle);
    }
}

float PartsGameControllerSprite::setCtrPositionAndReturnAngle(const engine::Vec2& touchLocation) {
    // Relative to the stick's anchor point, so the vector's direction is the stick's direction and
    // its length is the finger's distance. With a picture 200 wide the radius is 80: a finger 50
    // away carries the knob with it, one 100 away leaves it on the circle.
    engine::Vec2 d = convertToNodeSpaceAR(touchLocation);
    float angle = Utility::getAngle(d);
    float radius = KNOB_RADIUS * getContentSize().width;
    if (m_knob != nullptr) {
        if (d.length() <= radius) {
            m_knob->setPosition(convertToNodeSpace(touchLocation));
        } else {
            // getPositionDelta squashes y for the arena's perspective; the knob moves on a circle.
            engine::Vec2 onCircle = Utility::getPositionDelta(getAnchorPointInPoints(), radius, angle);
            onCircle.y /= 0.8f;
            m_knob->setPosition(onCircle);
        }
    }
    return angle;
}

void PartsGameControllerSprite::registerVirtualStick() {
    registeredSticks[m_stickIndex] = this;
    // The place is worked out on every call rather than stored. A stick that is hidden or not
    // running gives no place.
    engine::VirtualSticks::instance().setStick(m_stickIndex, [this]() -> std::optional<engine::StickPlace> {
        if (!isRunning() || !isVisible()) {
            return std::nullopt;
        }
        return engine::StickPlace{getWorldCentre(), KNOB_RADIUS * getContentSize().width, getTouchArea()};
    });
}

void PartsGameControllerSprite::unregisterVirtualStick() {
    // Also false for a stick whose init failed before registering, so destroying it leaves the
    // slot alone.
    if (registeredSticks[m_stickIndex] == this) {
        engine::VirtualSticks::instance().setStick(m_stickIndex, {});
        registeredSticks[m_stickIndex] = nullptr;
    }
}
