/*
 * Counts open connections and picks idle ones to close when a new one needs room. Each open
 * connection has an entry in m_members and is counted both in m_open and under its address; while
 * idle it also stands in two lists, one for all addresses and one for its own. One mutex guards
 * all of this, and the private helpers expect it to be held. Close requests are gathered under the
 * lock and called after it is released.
 */
#include "server/ConnectionLimiter.h"

#include <vector>

namespace ranking {

ConnectionLimiter::ConnectionLimiter(std::size_t totalLimit, std::size_t perAddressLimit)
    : m_totalLimit(totalLimit), m_perAddressLimit(perAddressLimit) {}

ConnectionLimiter::Id ConnectionLimiter::admit(const std::string& address, CloseRequest close) {
    std::vector<CloseRequest> evicted;
    Id id = kRefused;
    {
        std::lock_guard lock(m_mutex);
        if (m_perAddressLimit != 0 && openFrom(address) >= m_perAddressLimit) {
            // With a total limit of 3 and 2 per address, let A hold an idle and a busy connection
            // and B one more. A newcomer from A evicts A's idle one, which lowers the total to 2
            // as well, so the next check evicts nobody.
            if (CloseRequest victim = evictFirstOf(m_addresses[address].idle)) {
                evicted.push_back(std::move(victim));
            }
        }
        if (m_open >= m_totalLimit) {
            if (CloseRequest victim = evictFirstOf(m_idle)) {
                evicted.push_back(std::move(victim));
            }
        }
        // Counted afresh, since an eviction may have made room or found nobody idle.
        const bool roomForAddress = m_perAddressLimit == 0 || openFrom(address) < m_perAddressLimit;
        if (roomForAddress && m_open < m_totalLimit) {
            id = m_nextId++;
            Member& member = m_members[id];
            member.address = address;
            member.close = std::move(close);
            ++m_addresses[address].open;
            ++m_open;
            // Comes after the address is set, because markIdle uses it to find the address's list.
            markIdle(id, member);
        }
    }
    // The mutex is not recursive: a request that called release or setIdle at once would deadlock
    // if it ran under the lock.
    for (const CloseRequest& victim : evicted) {
        victim();
    }
    return id;
}

void ConnectionLimiter::setIdle(Id id, bool idle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_members.find(id);
    // An evicted connection may still report, so an unknown id is ignored. A repeated state must
    // change nothing: marking twice would list the id twice, and unmarking twice would erase
    // through a dead iterator.
    if (found == m_members.end() || found->second.idle == idle) {
        return;
    }
    if (idle) {
        markIdle(id, found->second);
    } else {
        unmarkIdle(found->second);
    }
}

void ConnectionLimiter::release(Id id) {
    std::lock_guard lock(m_mutex);
    const auto found = m_members.find(id);
    if (found != m_members.end()) {
        forget(id, found->second);
    }
}

void ConnectionLimiter::closeAll() {
    // Copied, so that a release during the calls cannot disturb the loop. The members stay counted
    // until they are released.
    std::vector<CloseRequest> everyone;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, member] : m_members) {
            everyone.push_back(member.close);
        }
    }
    for (const CloseRequest& close : everyone) {
        close();
    }
}

std::size_t ConnectionLimiter::openFrom(const std::string& address) const {
    const auto found = m_addresses.find(address);
    return found == m_addresses.end() ? 0 : found->second.open;
}

std::size_t ConnectionLimiter::openConnections() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

ConnectionLimiter::CloseRequest ConnectionLimiter::evictFirstOf(std::list<Id>& idle) {
    if (idle.empty()) {
        return {};
    }
    // Copied, like the close request moved out below, because forget destroys the member and, with
    // the address's last connection, the very list passed in as `idle`.
    const Id id = idle.front();
    Member& member = m_members.at(id);
    CloseRequest close = std::move(member.close);
    // The evicted connection stops counting now, so that the new one fits at once; its own
    // release later finds nothing left to free.
    forget(id, member);
    return close;
}

void ConnectionLimiter::markIdle(Id id, Member& member) {
    member.idle = true;
    // Appending to both lists keeps the longest idle in front. The stored iterators let unmarkIdle
    // remove the entries without a search.
    member.inIdle = m_idle.insert(m_idle.end(), id);
    std::list<Id>& addressIdle = m_addresses[member.address].idle;
    member.inAddressIdle = addressIdle.insert(addressIdle.end(), id);
}

void ConnectionLimiter::unmarkIdle(Member& member) {
    member.idle = false;
    m_idle.erase(member.inIdle);
    m_addresses[member.address].idle.erase(member.inAddressIdle);
}

void ConnectionLimiter::forget(Id id, Member& member) {
    // The lists are left before the address can be erased, as unmarkIdle looks the address up. The
    // member goes last because `member` refers into the map.
    if (member.idle) {
        unmarkIdle(member);
    }
    const auto address = m_addresses.find(member.address);
    if (--address->second.open == 0) {
        m_addresses.erase(address);
    }
    --m_open;
    m_members.erase(id);
}

} // namespace ranking
