#include "server/bench/ClientCrowd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ranking::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// A request head that is never finished: a slow client's bytes come from here, and it is long
/// enough that the server's deadline ends it long before its end.
const std::string kEndlessHead =
    "POST /Zerb/sendscore.php HTTP/1.1\r\nHost: zerb\r\nX-Padding: " + std::string(4000, 'x');

} // namespace

ClientCrowd::ClientCrowd(Kind kind, std::size_t count, int port, std::string sourceAddress,
                         std::chrono::milliseconds byteInterval)
    : m_kind(kind), m_port(port), m_sourceAddress(std::move(sourceAddress)), m_byteInterval(byteInterval),
      m_clients(count) {
    for (Client& client : m_clients) {
        connect(client);
    }
}

ClientCrowd::~ClientCrowd() {
    for (Client& client : m_clients) {
        if (client.socket >= 0) {
            close(client.socket);
        }
    }
}

void ClientCrowd::step() {
    const Clock::time_point now = Clock::now();
    for (Client& client : m_clients) {
        if (client.socket >= 0 && serverClosed(client)) {
            disconnect(client);
            ++m_disconnections;
        }
        if (client.socket < 0) {
            connect(client);
            continue;
        }
        if (m_kind == Kind::Slow && now >= client.nextByte && client.bytesSent < kEndlessHead.size()) {
            if (send(client.socket, kEndlessHead.data() + client.bytesSent, 1, MSG_NOSIGNAL) == 1) {
                ++client.bytesSent;
            }
            client.nextByte = now + m_byteInterval;
        }
    }
}

std::size_t ClientCrowd::openConnections() const {
    std::size_t open = 0;
    for (const Client& client : m_clients) {
        open += client.socket >= 0;
    }
    return open;
}

void ClientCrowd::connect(Client& client) {
    client.socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (client.socket < 0) {
        return;
    }
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, m_sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<uint16_t>(m_port));
    const bool started =
        bind(client.socket, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
        (::connect(client.socket, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0 ||
         errno == EINPROGRESS);
    if (!started) {
        disconnect(client);
        return;
    }
    client.bytesSent = 0;
    client.nextByte = Clock::now();
}

void ClientCrowd::disconnect(Client& client) {
    close(client.socket);
    client.socket = -1;
}

bool ClientCrowd::serverClosed(const Client& client) const {
    pollfd state{client.socket, POLLIN, 0};
    if (poll(&state, 1, 0) <= 0) {
        return false;
    }
    if ((state.revents & (POLLERR | POLLHUP)) != 0) {
        return true;
    }
    // Readable: an answer (408) or the end of the stream; either way the server is done with it.
    char buffer[512];
    return recv(client.socket, buffer, sizeof buffer, MSG_DONTWAIT) >= 0 || errno != EAGAIN;
}

} // namespace ranking::bench
