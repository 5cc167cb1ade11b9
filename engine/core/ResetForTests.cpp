/*
 * Returns the engine's shared objects to their starting state in one fixed sequence. The director
 * goes first because ending scenes runs node code, then come the services and input state, then
 * the caches, and the autorelease pool is drained at the end.
 */
#include "engine/core/ResetForTests.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Rumble.h"
#include "engine/input/VirtualSticks.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/SystemLabel.h"
#include "engine/net/HttpClient.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Translations.h"
#include "engine/ui/MenuFocus.h"

namespace engine {

void resetForTests() {
    // Scenes first: their nodes may still use the caches and services below while they end.
    Director::instance().restoreDefaults();
    // Comes after the director has let go of its view.
    View::setFactory(nullptr);

    // Requests are cancelled before the timeouts go back to the client's own constants.
    HttpClient& http = HttpClient::instance();
    http.cancelAll();
    http.setConnectTimeout(HttpClient::DEFAULT_CONNECT_TIMEOUT);
    http.setTotalTimeout(HttpClient::DEFAULT_TOTAL_TIMEOUT);
    KeyValueStore::instance().close();
    AudioEngine::instance().restoreDefaults();
    VirtualSticks::instance().setBindings({});
    MenuFocus::instance().clear();
    Rumble::setMotor({});
    LastInputDevice::setExpected(InputDevice::Touch);
    Random::setSource({});

    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAllTextures();
    BitmapFont::clearCache();
    EmitterConfig::clearCache();
    SystemLabel::fontFilesChanged();
    SystemLabel::setMissingLetterHandler({});
    Translations::instance().reset();
    // Has to follow the director, whose restoreDefaults sets a picture density itself while
    // recomputing the visible area.
    FileUtils::instance().restoreDefaults();

    // The director's reset has drained the pool once already; this catches what the calls since
    // then have autoreleased.
    AutoreleasePool::instance().drain();
}

} // namespace engine
