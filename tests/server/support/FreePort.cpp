/*
 * Finds a free loopback port by binding a socket to port 0 and asking which port it got.
 */
#include "server/support/FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zerbtest {

int freeLoopbackPort() {
    const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
    if (socketHandle < 0) {
        throw std::runtime_error("cannot create a socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The order matters: getsockname overwrites address with the assigned port, which exists only
    // once bind has succeeded.
    const bool bound = bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closed before the result is examined, so the failure path releases the socket too.
    close(socketHandle);
    if (!bound) {
        throw std::runtime_error("cannot find a free port");
    }
    return ntohs(address.sin_port);
}

} // namespace zerbtest
