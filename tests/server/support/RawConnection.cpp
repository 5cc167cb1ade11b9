/*
 * Sends raw bytes to a local port and reads one HTTP answer back, using blocking POSIX sockets.
 * The constructor connects or throws, and the socket stays open until the object is destroyed.
 */
#include "server/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zerbtest {

RawConnection::RawConnection(int port) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
}

RawConnection::~RawConnection() {
    if (m_socket >= 0) {
        close(m_socket);
    }
}

void RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // connection closed by the server into an error result, where SIGPIPE would end the test
        // program.
        const ssize_t written = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            throw std::runtime_error("cannot send");
        }
        sent += static_cast<std::size_t>(written);
    }
}

std::string RawConnection::receiveAnswer(int timeoutMs) {
    std::string received;
    char buffer[4096];
    for (;;) {
        const std::size_t headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::size_t lengthAt = received.find("Content-Length: ");
            // The 16 skips "Content-Length: " itself. The header counts only if it stands before
            // the blank line; without it the body is taken as empty.
            const std::size_t bodyLength = lengthAt != std::string::npos && lengthAt < headEnd
                                               ? std::stoul(received.substr(lengthAt + 16))
                                               : 0;
            // With the head ending at 50 and a length of 5, the answer is complete at 50 + 4 + 5 =
            // 59 bytes, and anything after that is cut off.
            if (received.size() >= headEnd + 4 + bodyLength) {
                return received.substr(0, headEnd + 4 + bodyLength);
            }
        }
        pollfd waiting{m_socket, POLLIN, 0};
        // The timeout applies to each wait, not to the whole answer. When it runs out, whatever
        // has arrived so far is returned, even if incomplete.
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

} // namespace zerbtest
