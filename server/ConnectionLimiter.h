#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ranking {

/// Keeps the number of open connections within a total and a per-address limit. It knows which
/// connections are idle (waiting for their next request) and in which order they became so: when
/// a limit is reached, the connection idle the longest makes room for the new one, and only when
/// none is idle is the new one refused. Safe to use from any thread.
class ConnectionLimiter {
public:
    /// Asks a connection to close once it has no request in progress. Called without the lock
    /// held, from whichever thread needed the room; the connection must hand the work to its own
    /// thread.
    using CloseRequest = std::function<void()>;
    using Id = uint64_t;
    static constexpr Id kRefused = 0;

    /// `perAddressLimit` 0 means no limit per address.
    ConnectionLimiter(std::size_t totalLimit, std::size_t perAddressLimit);

    /// Registers a new connection from `address`, closing an idle one when a limit is reached.
    /// Returns its id, or kRefused when every connection that stands in the way is busy. A new
    /// connection counts as idle until it reports otherwise.
    Id admit(const std::string& address, CloseRequest close);
    /// A connection started (false) or finished (true) serving a request.
    void setIdle(Id id, bool idle);
    /// The connection closed; its place is free.
    void release(Id id);
    /// Asks every connection to close once idle (the server is stopping).
    void closeAll();

    std::size_t openConnections() const;

private:
    struct Member {
        std::string address;
        CloseRequest close;
        bool idle = true;
        std::list<Id>::iterator inIdle;
        std::list<Id>::iterator inAddressIdle;
    };
    struct Address {
        std::size_t open = 0;
        std::list<Id> idle; ///< Longest idle first.
    };

    /// Removes the longest-idle member of `idle` from the counts and returns its close request,
    /// or an empty one when `idle` is empty. Needs the lock.
    CloseRequest evictFirstOf(std::list<Id>& idle);
    std::size_t openFrom(const std::string& address) const;
    void markIdle(Id id, Member& member);
    void unmarkIdle(Member& member);
    void forget(Id id, Member& member);

    const std::size_t m_totalLimit;
    const std::size_t m_perAddressLimit;
    mutable std::mutex m_mutex;
    Id m_nextId = 1;
    std::size_t m_open = 0;
    std::unordered_map<Id, Member> m_members;
    std::unordered_map<std::string, Address> m_addresses;
    std::list<Id> m_idle; ///< Longest idle first, over every address.
};

} // namespace ranking
