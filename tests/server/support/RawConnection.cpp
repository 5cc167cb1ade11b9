/*
 * Opens a blocking TCP socket from a chosen loopback address and lets tests write raw bytes, end
 * their side, and read or wait for the close. The constructor either leaves a connected socket or
 * throws, so the other methods need no check for one. Reads wait in poll() first, so a silent
 * server costs a time-out rather than a hang.
 */
#include "server/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zerbtest {

RawConnection::RawConnection(int port, const std::string& sourceAddress)
    : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    if (m_socket < 0) {
        throw std::runtime_error("cannot create a socket");
    }
    const int yes = 1;
    // Without this the kernel may hold back a small write until earlier bytes are acknowledged,
    // which would blur tests that send a request in pieces.
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Binding before connecting fixes the address the server sees as the client's. The source port
    // was left 0, so the kernel picks one.
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        close(m_socket);
        throw std::runtime_error("cannot connect to port " + std::to_string(port) + " from " + sourceAddress);
    }
}

RawConnection::~RawConnection() {
    if (m_socket >= 0) {
        close(m_socket);
    }
}

bool RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process. The kernel may take only part of the bytes,
        // hence the loop.
        const ssize_t written = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

void RawConnection::shutdownWrite() {
    shutdown(m_socket, SHUT_WR);
}

std::string RawConnection::receiveAnswer(int timeoutMs) {
    std::string received;
    char buffer[4096];
    for (;;) {
        const std::size_t headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::size_t lengthAt = received.find("Content-Length: ");
            // A match after the head belongs to the body and is ignored; without the header the
            // body counts as empty. The 16 is the length of "Content-Length: ". For "HTTP/1.1 200
            // OK", a line break and "Content-Length: 2", the head ends at 34, so the answer is
            // complete at 34 + 4 + 2 = 40 bytes.
            const std::size_t bodyLength = lengthAt != std::string::npos && lengthAt < headEnd
                                               ? std::stoul(received.substr(lengthAt + 16))
                                               : 0;
            if (received.size() >= headEnd + 4 + bodyLength) {
                return received.substr(0, headEnd + 4 + bodyLength);
            }
        }
        pollfd waiting{m_socket, POLLIN, 0};
        // The time-out applies to each wait, not to the whole answer, so every piece that arrives
        // starts it anew. On a time-out or a close, whatever came so far is returned.
        if (poll(&waiting, 1, timeoutMs) <= 0) {
            return received;
        }
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return received;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

bool RawConnection::closedByServer(int timeoutMs) {
    // One deadline for the whole call: a server that keeps sending cannot prolong the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        // Both 0, an orderly close, and an error such as a reset count as closed. Received bytes
        // are overwritten by the next read.
        if (recv(m_socket, buffer, sizeof buffer, 0) <= 0) {
            return true;
        }
    }
}

} // namespace zerbtest
