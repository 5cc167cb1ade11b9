/*
 * Passes notification requests to whichever host is set at the moment of the call, or logs that
 * nothing happens when there is none.
 */
#include "game/app/LocalNotification.h"

#include "engine/base/Log.h"
#include "game/app/HostApplication.h"
#include "game/app/NativeLauncher.h"

void LocalNotification::show(const std::string& text, int delaySeconds, int id) {
    if (HostApplication* host = NativeLauncher::getHost()) {
        host->showLocalNotification(text, delaySeconds, id);
    } else {
        engine::log::debug("host", "no host application: showLocalNotification does nothing");
    }
}

void LocalNotification::cancel(int id) {
    // The host is looked up anew for each call, so one removed or replaced through
    // NativeLauncher::setHost takes effect at once.
    if (HostApplication* host = NativeLauncher::getHost()) {
        host->cancelLocalNotification(id);
    } else {
        engine::log::debug("host", "no host application: cancelLocalNotification does nothing");
    }
}
