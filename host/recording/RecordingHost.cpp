/*
 * Stands in for a real host by noting each call as a name with its arguments turned into text.
 * Every host method goes through record, and the two notification methods also maintain the map of
 * pending texts. The query methods here search the list of calls and do not look at that map.
 */
#include "host/recording/RecordingHost.h"

#include <algorithm>

size_t RecordingHost::count(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const HostCall& c) { return c.name == name; }));
}

std::vector<HostCall> RecordingHost::callsOf(const std::string& name) const {
    std::vector<HostCall> matching;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(matching),
                 [&](const HostCall& c) { return c.name == name; });
    return matching;
}

// The name has to be spelled exactly like the host method, since count and callsOf compare whole
// strings.
void RecordingHost::record(std::string name, std::vector<std::string> arguments) {
    calls.push_back({std::move(name), std::move(arguments)});
}

void RecordingHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    record("showLocalNotification", {text, std::to_string(delaySeconds), std::to_string(id)});
    // The first use of an id creates its list and later ones append, so showing id 7 twice leaves
    // two texts under 7.
    m_pending[id].push_back(text);
}

void RecordingHost::cancelLocalNotification(int id) {
    record("cancelLocalNotification", {std::to_string(id)});
    // Cancelling an id with nothing pending changes nothing here, though the call is still
    // recorded.
    m_pending.erase(id);
}

void RecordingHost::registration() {
    record("registration");
}
void RecordingHost::showAdView() {
    record("showAdView");
}
void RecordingHost::hideAdView() {
    record("hideAdView");
}
void RecordingHost::showGameFeat() {
    record("showGameFeat");
}
void RecordingHost::hideGameFeat() {
    record("hideGameFeat");
}
void RecordingHost::showAidAd() {
    record("showAidAd");
}
void RecordingHost::reviewAlert() {
    record("reviewAlert");
}

void RecordingHost::tweetDialog(int first, int second) {
    record("tweetDialog", {std::to_string(first), std::to_string(second)});
}

void RecordingHost::showShop() {
    record("showShop");
}
void RecordingHost::showFinish() {
    record("showFinish");
}
