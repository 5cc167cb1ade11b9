/*
 * Creates the three kinds of listener already autoreleased, so the caller does not release them;
 * registering one with the dispatcher is what keeps it alive.
 */
#include "engine/input/EventListener.h"

namespace engine {

TouchOneByOneListener* TouchOneByOneListener::create() {
    auto* listener = new TouchOneByOneListener();
    listener->autorelease();
    return listener;
}

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    auto* listener = new TouchAllAtOnceListener();
    listener->autorelease();
    return listener;
}

KeyboardListener* KeyboardListener::create() {
    auto* listener = new KeyboardListener();
    listener->autorelease();
    return listener;
}

} // namespace engine
