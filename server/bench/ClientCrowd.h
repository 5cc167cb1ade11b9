#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace ranking::bench {

/// Many hostile clients of one loopback address at once, for load tests: slow ones send a
/// request's head one byte at a time with a pause between bytes, silent ones connect and send
/// nothing. A client the server disconnects connects again, so the pressure stays the same.
class ClientCrowd {
public:
    enum class Kind { Slow, Silent };

    /// Connects `count` clients of `kind` to `port` from `sourceAddress`. Connections the server
    /// refuses are tried again on the next step().
    ClientCrowd(Kind kind, std::size_t count, int port, std::string sourceAddress,
                std::chrono::milliseconds byteInterval = std::chrono::seconds(3));
    ~ClientCrowd();
    ClientCrowd(const ClientCrowd&) = delete;
    ClientCrowd& operator=(const ClientCrowd&) = delete;

    /// Does what is due now: a byte from each slow client whose pause is over, and new
    /// connections for those the server closed. Call it often (every few milliseconds).
    void step();

    /// Connections currently open.
    std::size_t openConnections() const;
    /// How often the server closed one of the crowd's connections so far.
    std::size_t disconnections() const { return m_disconnections; }

private:
    struct Client {
        int socket = -1;
        std::size_t bytesSent = 0;
        std::chrono::steady_clock::time_point nextByte;
    };

    void connect(Client& client);
    void disconnect(Client& client);
    bool serverClosed(const Client& client) const;

    const Kind m_kind;
    const int m_port;
    const std::string m_sourceAddress;
    const std::chrono::milliseconds m_byteInterval;
    std::vector<Client> m_clients;
    std::size_t m_disconnections = 0;
};

} // namespace ranking::bench
