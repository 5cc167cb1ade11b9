#include "engine/platform/web/ResourcePacks.h"

#include "engine/base/Log.h"
#include "engine/platform/web/ResourcePack.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

// zerb_packs.js
extern "C" {
void zerb_packs_fetch(const char* url, void (*arrived)(void*, uint8_t*, int, const char*), void* context);
}

namespace engine {
namespace {

constexpr const char* TAG = "packs";

/// One call of `load`: the packs still on their way and what to call at the end.
struct Loading {
    std::string folder;
    ResourcePacks::Done done;
    size_t waiting = 0;
    bool failed = false;
};

/// One pack on its way.
struct Download {
    std::shared_ptr<Loading> loading;
    std::string url;
};

/// The browser's answer for one pack: its bytes (malloc'ed, ours to free), or nullptr with the
/// reason.
void arrived(void* context, uint8_t* bytes, int size, const char* reason) {
    std::unique_ptr<Download> download(static_cast<Download*>(context));
    Loading& loading = *download->loading;
    std::string problem;
    if (bytes == nullptr) {
        problem = std::string(reason != nullptr ? reason : "no answer");
    } else {
        std::string_view pack(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
        if (ResourcePack::unpack(pack, loading.folder, problem)) {
            log::info(TAG, "%s: %d bytes unpacked", download->url.c_str(), size);
        }
        std::free(bytes);
    }
    --loading.waiting;
    if (loading.failed) {
        return;
    }
    if (!problem.empty()) {
        loading.failed = true;
        problem = download->url + ": " + problem;
        log::error(TAG, "a pack of the game's files could not be loaded: %s", problem.c_str());
        loading.done(false, problem);
    } else if (loading.waiting == 0) {
        loading.done(true, "");
    }
}

} // namespace

void ResourcePacks::load(const std::vector<std::string>& urls, const std::string& folder, Done done) {
    if (urls.empty()) {
        done(true, "");
        return;
    }
    auto loading = std::make_shared<Loading>();
    loading->folder = folder;
    loading->done = std::move(done);
    loading->waiting = urls.size();
    for (const std::string& url : urls) {
        auto* download = new Download{loading, url};
        zerb_packs_fetch(url.c_str(), arrived, download);
    }
}

} // namespace engine
