/*
 * Checks what the native side's callbacks leave in the saved state and whether the home screen's
 * delegate hears of a reward. Each test starts from a fresh save.
 */
#include "game/app/NativeCallbacks.h"

#include "game/online/DataManagerHome.h"
#include "game/online/DataManagerHomeDelegate.h"
#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class RewardDelegate : public DataManagerHomeDelegate {
public:
    int rewards = 0;
    void onGetRankingJson() override {}
    void onRankingUnavailable() override {}
    void onGetReward() override { ++rewards; }
};

class NativeCallbacksTest : public ::testing::Test {
protected:
    // The shared manager may still point to a delegate from a finished test's stack, so it must
    // not live on into the next test.
    void TearDown() override { DataManagerHome::deleteInstance(); }
    FreshSaveState saveState;
};

TEST_F(NativeCallbacksTest, ReviewDoneIsStored) {
    NativeCallbacks::setReviewComp();
    EXPECT_EQ(SaveKeys::reviewDone.read(), 1);
}

TEST_F(NativeCallbacksTest, RewardCoinsAreAddedAndTheHomeScreenIsTold) {
    RewardDelegate delegate;
    DataManagerHome::sharedDataManager()->setDelegate(&delegate);
    SaveKeys::coinBalance.write(100);
    NativeCallbacks::addRewardResult(250);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 350);
    EXPECT_EQ(delegate.rewards, 1);

    // One below the limit, so adding 250 would overshoot by 249; the balance stops at INT_MAX
    // instead.
    SaveKeys::coinBalance.write(INT_MAX - 1);
    NativeCallbacks::addRewardResult(250);
    EXPECT_EQ(SaveKeys::coinBalance.read(), INT_MAX) << "a huge reward must not wrap the balance around";
}

TEST_F(NativeCallbacksTest, RewardWithoutAHomeScreenStillCountsTheCoins) {
    // No delegate is set here, and the fresh save holds no coins, so the balance goes from 0 to
    // 40.
    NativeCallbacks::addRewardResult(40);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 40);
}

} // namespace
