/*
 * Collects writes from many threads in a queue, which one thread swaps out whole and runs as a
 * single transaction. While a batch commits, new writes gather for the next one. A write whose
 * work throws is answered at once, the others after the commit or when the transaction fails.
 */
#include "server/SqliteGroupCommit.h"

#include "server/RankingStore.h"

#include <sqlite3.h>

namespace ranking {

SqliteGroupCommit::SqliteGroupCommit(sqlite::Connection& connection)
    : m_connection(connection), m_thread([this] { writeLoop(); }) {}

SqliteGroupCommit::~SqliteGroupCommit() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

// Blocks until the writing thread answers, which is why the callback may refer to the local
// promise. Calling it on that thread, as from a work or committed function, would wait forever.
void SqliteGroupCommit::run(Write write) {
    std::promise<void> committed;
    std::future<void> done = committed.get_future();
    submit(std::move(write), [&committed](const std::exception_ptr& failure) {
        if (failure) {
            committed.set_exception(failure);
        } else {
            committed.set_value();
        }
    });
    done.get();
}

void SqliteGroupCommit::submit(Write write, Done done) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(write), std::move(done)});
    }
    m_wake.notify_one();
}

void SqliteGroupCommit::writeLoop() {
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping ends the loop only once the queue is empty, so writes already handed in are
            // still carried out.
            if (m_queue.empty()) {
                return;
            }
            // Everything that arrived while the last batch was being committed goes in this one.
            batch.swap(m_queue);
        }
        commitBatch(batch);
    }
}

void SqliteGroupCommit::commitBatch(std::deque<Pending>& batch) {
    // Fails every write of the batch that has no answer yet.
    const auto failTheRest = [&](const std::exception_ptr& failure) {
        for (Pending& pending : batch) {
            if (!pending.answered) {
                pending.done(failure);
                pending.answered = true;
            }
        }
    };
    try {
        execute(m_connection, "BEGIN IMMEDIATE");
    } catch (const StoreError&) {
        failTheRest(std::current_exception());
        return;
    }
    for (Pending& pending : batch) {
        try {
            pending.write.work();
        } catch (...) {
            pending.done(std::current_exception());
            pending.answered = true;
            if (sqlite3_get_autocommit(m_connection.getHandle()) != 0) {
                // SQLite gave up the whole transaction (disk full, I/O error): the writes carried
                // out before this one are gone as well, and the rest cannot join them.
                failTheRest(std::make_exception_ptr(StoreError("the transaction was rolled back")));
                return;
            }
        }
    }
    try {
        execute(m_connection, "COMMIT");
    } catch (const StoreError&) {
        const std::exception_ptr failure = std::current_exception();
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        // Where SQLite has already rolled back, ROLLBACK fails too; that is ignored so that
        // callers get the commit's error.
        try {
            execute(m_connection, "ROLLBACK");
        } catch (const StoreError&) {
        }
        failTheRest(failure);
        return;
    }
    for (Pending& pending : batch) {
        if (!pending.answered) {
            // Runs before the caller is told, so that whoever has the answer finds the effects of
            // committed in place.
            if (pending.write.committed) {
                pending.write.committed();
            }
            pending.done(nullptr);
        }
    }
}

} // namespace ranking
