/*
 * Registers functions rather than finished objects: a CurlHttpTransport, whose constructor starts
 * a thread, is built when the factory is called, and SqliteKeyValueBackend::open and
 * ZlibInflater::inflate are passed as plain function pointers.
 */
#include "engine/platform/desktop/DesktopServices.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/desktop/CurlHttpTransport.h"
#include "engine/platform/desktop/SqliteKeyValueBackend.h"
#include "engine/platform/desktop/ZlibInflater.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tiled/TileDataDecoder.h"

namespace engine {

void installDesktopServices() {
    KeyValueStore::instance().setOpener(&SqliteKeyValueBackend::open);
    HttpClient::instance().setTransportFactory(
        []() -> std::unique_ptr<HttpTransport> { return std::make_unique<CurlHttpTransport>(); });
    TileDataDecoder::setInflater(&ZlibInflater::inflate);
}

} // namespace engine
