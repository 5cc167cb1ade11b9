/*
 * Receives the host's answers and rewards and passes them to the saved state and the home data
 * manager.
 */
#include "game/app/NativeCallbacks.h"

#include "game/online/DataManagerHome.h"
#include "game/store/SaveKeys.h"

void NativeCallbacks::firstRegistration(const std::string& name) {
    DataManagerHome::sharedDataManager()->firstRegistration(name);
}

void NativeCallbacks::setReviewComp() {
    SaveKeys::reviewDone.write(1);
}

void NativeCallbacks::addRewardResult(int amount) {
    // The balance grows before the notice goes out, so code that reads it in response sees the new
    // amount. Each call adds again.
    SaveKeys::coinBalance.add(amount);
    DataManagerHome::sharedDataManager()->onGetReward();
}
