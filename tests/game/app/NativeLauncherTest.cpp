/*
 * Checks that the static launcher and notification calls are passed to the installed host, and
 * that they do nothing without one. Each table row pairs a call with the record it must leave in a
 * RecordingHost. The host is global to the launcher, so each test sets it at the start.
 */
#include "game/app/NativeLauncher.h"

#include "game/app/LocalNotification.h"
#include "host/recording/RecordingHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(NativeLauncher, EveryCallReachesItsHostMethodWithItsArguments) {
    struct Case {
        std::function<void()> call;
        // The host's method name often differs from the launcher's, as with showBanner and
        // showAdView. Arguments are recorded as text, so 86400 is compared as "86400". The emoji
        // in the first row checks that text beyond plain ASCII arrives unchanged.
        HostCall expected;
    };
    const Case cases[] = {
        {[] { LocalNotification::show("text 😀", 86400, 2); },
         {"showLocalNotification", {"text 😀", "86400", "2"}}},
        {[] { LocalNotification::cancel(1); }, {"cancelLocalNotification", {"1"}}},
        {[] { NativeLauncher::firstRegistration(); }, {"registration", {}}},
        {[] { NativeLauncher::showBanner(); }, {"showAdView", {}}},
        {[] { NativeLauncher::hideBanner(); }, {"hideAdView", {}}},
        {[] { NativeLauncher::showGameFeat(); }, {"showGameFeat", {}}},
        {[] { NativeLauncher::hideGameFeat(); }, {"hideGameFeat", {}}},
        {[] { NativeLauncher::showAidAd(); }, {"showAidAd", {}}},
        {[] { NativeLauncher::reviewAlert(); }, {"reviewAlert", {}}},
        {[] { NativeLauncher::tweetDialog(12345, 678); }, {"tweetDialog", {"12345", "678"}}},
        {[] { NativeLauncher::showShop(); }, {"showShop", {}}},
        {[] { NativeLauncher::showFinish(); }, {"showFinish", {}}},
    };
    RecordingHost host;
    NativeLauncher::setHost(&host);
    for (const Case& c : cases) {
        // Cleared for each row, so the count of 1 below also catches a call that reaches the host
        // twice.
        host.calls.clear();
        c.call();
        ASSERT_EQ(host.calls.size(), 1u) << c.expected.name;
        EXPECT_EQ(host.calls[0], c.expected);
    }
    // `host` is local to this test, so the launcher must not keep its address.
    NativeLauncher::setHost(nullptr);
}

TEST(NativeLauncher, WithoutAHostEveryCallDoesNothing) {
    // There is nothing to record here: the test passes if the calls return and the host is still
    // null.
    NativeLauncher::setHost(nullptr);
    NativeLauncher::showBanner();
    NativeLauncher::tweetDialog(1, 2);
    NativeLauncher::showFinish();
    LocalNotification::show("text", 1, 1);
    LocalNotification::cancel(1);
    EXPECT_EQ(NativeLauncher::getHost(), nullptr);
}

} // namespace
