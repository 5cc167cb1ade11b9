#pragma once

#include "server/SqliteCalls.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace ranking {

/// The one thread that writes to a SQLite file. Writes handed to it from many threads at once
/// are carried out together in one transaction and committed with one write to the log (group
/// commit); each caller waits until the transaction that holds its write is committed, so an
/// acknowledged write is in the file. A write that fails keeps nothing; when the commit itself
/// fails, every write of the transaction fails.
class SqliteGroupCommit {
public:
    /// One write. `work` runs inside the transaction on the writing thread and must change the
    /// database with at most one statement, so that a failing statement takes back all it did.
    /// `committed` runs on the writing thread once the transaction is committed, in commit order.
    struct Write {
        std::function<void()> work;
        std::function<void()> committed;
    };

    /// Takes over `connection`, which must be used by no one else from now on.
    explicit SqliteGroupCommit(sqlite::Connection& connection);
    /// Carries out what was handed in, then stops the thread.
    ~SqliteGroupCommit();
    SqliteGroupCommit(const SqliteGroupCommit&) = delete;
    SqliteGroupCommit& operator=(const SqliteGroupCommit&) = delete;

    /// Called once the write is committed (no failure) or has failed, on the writing thread.
    using Done = std::function<void(std::exception_ptr failure)>;

    /// Hands `write` to the writing thread and waits until it is committed. Rethrows what `work`
    /// threw, or StoreError when the transaction could not be committed.
    void run(Write write);
    /// Hands `write` to the writing thread and returns at once; `done` tells how it went.
    void submit(Write write, Done done);

private:
    struct Pending {
        Write write;
        Done done;
        /// Its caller has been told how it went.
        bool answered = false;
    };

    void writeLoop();
    void commitBatch(std::deque<Pending>& batch);

    sqlite::Connection& m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace ranking
