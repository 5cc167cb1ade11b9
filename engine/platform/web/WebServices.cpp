/*
 * Registers the browser implementations of the engine's services. The image codec is handed over
 * as a finished object, while the other services get functions or factories to call. Nothing is
 * fetched or opened here.
 */
#include "engine/platform/web/WebServices.h"

#include "engine/base/Log.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/web/FetchHttpTransport.h"
#include "engine/platform/web/LocalStorageArea.h"
#include "engine/platform/web/PakoInflater.h"
#include "engine/platform/web/StbImageCodec.h"
#include "engine/platform/web/StbTrueTypeFont.h"
#include "engine/platform/web/WebKeyValueBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tiled/TileDataDecoder.h"

namespace engine {
namespace {

// Opens the saved state for `path`, with the browser's local storage behind it if it is available.
// Otherwise a memory area takes its place, so the caller gets a working backend either way.
std::unique_ptr<KeyValueBackend> openPageStore(const std::string& path) {
    std::unique_ptr<StorageArea> area = LocalStorageArea::open();
    if (!area) {
        log::error("store",
                   "the browser keeps no data for this page; %s lives in memory and is lost when "
                   "the page closes",
                   path.c_str());
        area = std::make_unique<MemoryStorageArea>();
    }
    return std::make_unique<WebKeyValueBackend>(std::move(area));
}

} // namespace

void installWebServices() {
    ImageCodec::install(std::make_unique<StbImageCodec>());
    TrueTypeFont::setLoader(&StbTrueTypeFont::load);
    KeyValueStore::instance().setOpener(&openPageStore);
    // Each call of this factory makes a new transport.
    HttpClient::instance().setTransportFactory(
        []() -> std::unique_ptr<HttpTransport> { return std::make_unique<FetchHttpTransport>(); });
    TileDataDecoder::setInflater(&PakoInflater::inflate);
}

} // namespace engine
