/*
 * Passes the reads and writes of the one shared store on to a single backend object, which the
 * first access opens through the installed opener. An opener must therefore be set before the
 * first read, write, `open` or Batch. `close` drops the backend but keeps the path, so the next
 * access reopens the same file. Batch objects share one depth counter, and the backend may be
 * replaced or closed only while that counter is zero.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Assert.h"
#include "engine/platform/FileUtils.h"

namespace engine {

KeyValueStore::Batch::Batch() {
    KeyValueStore::instance().beginBatch();
}

KeyValueStore::Batch::~Batch() {
    KeyValueStore::instance().endBatch();
}

void KeyValueStore::beginBatch() {
    // The backend's batches do not nest, so only the outermost Batch reaches it. With one Batch
    // inside another the depth runs 1, 2, 1, 0, and the backend sees one begin and one commit.
    if (m_batchDepth++ == 0) {
        backend().beginBatch();
    }
}

void KeyValueStore::endBatch() {
    ZERB_ASSERT(m_batchDepth > 0, "KeyValueStore: a batch ended that never began");
    if (--m_batchDepth == 0) {
        backend().commitBatch();
    }
}

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::setOpener(KeyValueBackend::Opener opener) {
    ZERB_ASSERT(m_batchDepth == 0, "KeyValueStore::setOpener: a Batch still lives; end it first");
    // Only the backend is dropped here; `m_path` stays, so the next access opens the same path
    // with the new opener.
    m_backend.reset();
    m_opener = std::move(opener);
}

void KeyValueStore::open(const std::string& path) {
    ZERB_ASSERT(m_batchDepth == 0,
                "KeyValueStore::open: a Batch still lives; end it before opening another file");
    // The old backend is destroyed before the new one opens, which matters when `path` names the
    // file already in use.
    m_backend.reset();
    m_path = path;
    m_backend = openBackend(path);
}

void KeyValueStore::close() {
    ZERB_ASSERT(m_batchDepth == 0, "KeyValueStore::close: a Batch still lives; end it before closing");
    m_backend.reset();
}

const std::string& KeyValueStore::getPath() {
    // The default is worked out once, when no path has been chosen, and then kept for later
    // reopening.
    if (m_path.empty()) {
        m_path = FileUtils::instance().getWritablePath() + "/save.db";
    }
    return m_path;
}

std::unique_ptr<KeyValueBackend> KeyValueStore::openBackend(const std::string& path) {
    ZERB_ASSERT(
        m_opener != nullptr,
        "KeyValueStore: no storage; install the backend's services first (engine::installDesktopServices)");
    return m_opener(path);
}

KeyValueBackend& KeyValueStore::backend() {
    if (!m_backend) {
        m_backend = openBackend(getPath());
    }
    return *m_backend;
}

std::optional<int> KeyValueStore::getInt(const std::string& key) {
    return backend().getInt(key);
}

std::optional<float> KeyValueStore::getFloat(const std::string& key) {
    return backend().getFloat(key);
}

std::optional<bool> KeyValueStore::getBool(const std::string& key) {
    return backend().getBool(key);
}

std::optional<std::string> KeyValueStore::getString(const std::string& key) {
    return backend().getString(key);
}

void KeyValueStore::setInt(const std::string& key, int value) {
    backend().setInt(key, value);
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    backend().setFloat(key, value);
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    backend().setBool(key, value);
}

void KeyValueStore::setString(const std::string& key, const std::string& bytes) {
    backend().setString(key, bytes);
}

void KeyValueStore::removeKey(const std::string& key) {
    backend().removeKey(key);
}

bool KeyValueStore::hasKey(const std::string& key) {
    return backend().hasKey(key);
}

std::vector<std::string> KeyValueStore::getKeys() {
    return backend().getKeys();
}

bool KeyValueStore::isPersistent() {
    return backend().isPersistent();
}

void KeyValueStore::flush() {
    // Nothing is buffered: every backend commits each write before it returns.
}

} // namespace engine
