#pragma once

#include "engine/storage/KeyValueBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The persistent key-value store: one store file per installation ("save.db" in the writable
/// folder unless `open` names another), kept by the backend's storage (`setOpener`; a SQLite file
/// on the desktop). Values keep their kind: integers, reals, booleans and texts (byte-exact, zero
/// bytes included). Every write is its own durable transaction, unless a Batch groups several. A store file
/// that is damaged is kept aside (with a log line) and what it still holds goes into a fresh store; the game
/// never crashes on it.
///
/// Main thread only. The file is opened on first use; nothing here throws.
class KeyValueStore {
public:
    /// One game event's writes, kept together: while a Batch lives, writes of the store reach
    /// neither the file nor anyone else reading it; when it ends they are made durable all at once,
    /// with one sync, so a crash keeps all of them or none. Reads meanwhile see them. A Batch
    /// started inside another joins it. A batch that cannot be committed is logged and leaves
    /// every value as it was before it. Main thread only, like the store.
    ///     {
    ///         KeyValueStore::Batch levelUp;
    ///         store.setInt("level", 4);
    ///         store.setInt("points", 6);
    ///     }   // both on disk here
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static KeyValueStore& instance();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// How store files are opened; the backend sets it before the first use. Closes the current
    /// file. Using the store without an opener stops the program with a message.
    void setOpener(KeyValueBackend::Opener opener);

    /// Closes the current file and uses `path` from now on; not while a Batch lives (tests: a fresh temporary
    /// file each). The file is created when missing; a damaged one is kept as "<path>.corrupt-<timestamp>"
    /// and replaced by a fresh store holding every value it still yields. When nothing can be
    /// written there, the store lives in memory until the next `open` (see isPersistent) and
    /// says so in the log.
    void open(const std::string& path);
    /// Closes the file (not while a Batch lives); the next read or write opens the same path again.
    void close();
    /// The file in use, or the default file that the first access will open.
    const std::string& getPath();

    /// Absent keys give nothing. A value of another kind is converted as SQLite converts it:
    /// a real read as an integer truncates, a text reads by its leading number ("12abc" → 12,
    /// "abc" → 0), an integer read as a text gives its decimal digits. Integers outside the
    /// 32-bit range are clamped. Reads never write.
    std::optional<int> getInt(const std::string& key);
    std::optional<float> getFloat(const std::string& key);
    /// Any non-zero number (or text with a non-zero leading number) is true.
    std::optional<bool> getBool(const std::string& key);
    /// Returns every stored byte of a text; numbers come back as their decimal text.
    std::optional<std::string> getString(const std::string& key);

    /// Each write replaces the key's value and kind, and is on disk when the call returns. A
    /// write that fails (disk full, file locked or read-only) is logged and leaves the old value.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    /// Stores the bytes exactly as given; they need not be valid UTF-8 and may contain zeros.
    void setString(const std::string& key, const std::string& bytes);
    /// Removes the key; removing an absent key does nothing.
    void removeKey(const std::string& key);

    bool hasKey(const std::string& key);
    /// Every stored key, in byte order.
    std::vector<std::string> getKeys();
    /// False when nothing written can reach the file (a read-only medium, a full disk, a folder
    /// that cannot hold it): the values the file held live in memory for this run, and what is
    /// written is lost at exit. The game tells the player.
    bool isPersistent();
    /// Makes sure everything written is on disk (every write already is; kept for callers that
    /// flush explicitly).
    void flush();

private:
    KeyValueStore();
    std::unique_ptr<KeyValueBackend> openBackend(const std::string& path);
    KeyValueBackend& backend();
    void beginBatch();
    void endBatch();

    KeyValueBackend::Opener m_opener;
    /// How many Batch objects live; the backend's batch spans the outermost.
    int m_batchDepth = 0;
    std::unique_ptr<KeyValueBackend> m_backend;
    std::string m_path;
};

} // namespace engine
