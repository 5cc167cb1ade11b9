// The ranking server's answers as the game reads them: the first byte picks the request
// (registration, ranking or reward), the rest is the answer's body.
#include "FuzzEnvironment.h"

#include "engine/storage/KeyValueStore.h"
#include "game/online/DataManagerHome.h"
#include "game/store/SaveKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool storeOpened = [] {
        zerbfuzz::FuzzEnvironment::instance();
        engine::KeyValueStore::instance().open(":memory:");
        return true;
    }();
    (void)storeOpened;
    if (size == 0) {
        return 0;
    }
    const int tags[] = {DataManagerHome::TAG_REGISTRATION, DataManagerHome::TAG_RANKING,
                        DataManagerHome::TAG_REWARD};
    engine::Node* sender = engine::Node::create();
    sender->setTag(tags[data[0] % 3]);
    DataManagerHome* home = DataManagerHome::sharedDataManager();
    home->getResponse(sender, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    for (const engine::Json& entry :
         home->getRankingJson().is_array() ? home->getRankingJson() : engine::Json::array()) {
        engine::memberText(entry, "name");
    }
    SaveKeys::userId.read();
    SaveKeys::coinBalance.read();
    DataManagerHome::deleteInstance();
    zerbfuzz::FuzzEnvironment::instance().finish();
    return 0;
}
