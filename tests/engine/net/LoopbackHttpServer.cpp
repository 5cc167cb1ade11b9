/*
 * Serves canned HTTP answers from threads of its own: one thread accepts, and each accepted
 * connection is read, recorded, answered and closed on another. The constructor opens the listener
 * and the stop pipe before it starts the accept thread, because that thread polls both. Connection
 * threads share the list of received requests under m_mutex. Stopping rests on a pipe that carries
 * no data: once its write end is closed, polls on the read end return.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zerb::test {
namespace {

// Port 0 lets the kernel pick a free port, and getsockname() reads the choice back into `port`.
// Throws when the address cannot be bound or listened on.
int listenOnLoopback(int& port) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        throw std::runtime_error(std::string("cannot listen on loopback: ") + std::strerror(errno));
    }
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

// send() may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
// client that hung up into an error return instead of a SIGPIPE, which would end the test process.
void sendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t written = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return;
        }
        sent += static_cast<size_t>(written);
    }
}

std::string answer(int status, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The explicit length keeps the zero bytes: 4 + 1 + 5 + 1 + 5 = 16. Without it the string would
// end after "zero".
const std::string OK_BODY("zero\0bytes\0kept!", 16);

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    m_listener = listenOnLoopback(m_port);
    if (pipe(m_stopPipe) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    m_acceptThread = std::thread(&LoopbackHttpServer::acceptLoop, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    m_stopping = true;
    // Closing the pipe's write end wakes every poll() below at once.
    close(m_stopPipe[1]);
    m_acceptThread.join();
    // The accept thread has ended, so this list can no longer grow and is read without the lock.
    for (std::thread& thread : m_connectionThreads) {
        thread.join();
    }
    // Closed only after the joins, since the threads may poll this end until they finish.
    close(m_stopPipe[0]);
    close(m_listener);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LoopbackHttpServer::ReceivedRequest> LoopbackHttpServer::received() {
    std::lock_guard lock(m_mutex);
    return m_received;
}

int LoopbackHttpServer::closedPort() {
    int port = 0;
    int listener = listenOnLoopback(port);
    close(listener);
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        // The closed pipe is reported as a hangup in revents, although only POLLIN was asked for,
        // so any nonzero value means stop.
        if (poll(waits, 2, -1) <= 0 || (waits[1].revents != 0)) {
            return;
        }
        int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_connectionThreads.emplace_back(&LoopbackHttpServer::serve, this, connection);
    }
}

// poll() returns 0 only when the time runs out, while the closed pipe makes it return 1. With -1
// there is no timeout, so the wait lasts until the server stops.
bool LoopbackHttpServer::pause(int milliseconds) {
    pollfd wait = {m_stopPipe[0], POLLIN, 0};
    return poll(&wait, 1, milliseconds) == 0;
}

bool LoopbackHttpServer::readRequest(int connection, ReceivedRequest& request) {
    std::string data;
    char buffer[4096];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        pollfd waits[2] = {{connection, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (poll(waits, 2, -1) <= 0 || waits[1].revents != 0) {
            return false;
        }
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    std::string head = data.substr(0, headerEnd);
    // For "POST /echo HTTP/1.1" the spaces are at 4 and 10, so the path is the 10 - 4 - 1 = 5
    // characters from position 5.
    size_t firstSpace = head.find(' ');
    size_t secondSpace = head.find(' ', firstSpace + 1);
    request.method = head.substr(0, firstSpace);
    request.path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.headers = head;
    size_t length = 0;
    if (size_t at = head.find("Content-Length: "); at != std::string::npos) {
        // 16 is the length of "Content-Length: ". Without that header `length` stays 0 and no more
        // of the body is awaited.
        length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
    }
    // The reads for the header may already have taken some of the body, so it begins with whatever
    // follows the blank line.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < length) {
        ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        request.body.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

void LoopbackHttpServer::serve(int connection) {
    ReceivedRequest request;
    if (readRequest(connection, request)) {
        {
            // Recorded before the answer goes out, so a client that has its answer will find its
            // request in received().
            std::lock_guard lock(m_mutex);
            m_received.push_back(request);
        }
        const std::string& path = request.path;
        if (path == "/ok") {
            sendAll(connection, answer(200, "OK", OK_BODY));
        } else if (path == "/echo") {
            sendAll(connection, answer(200, "OK", request.body));
        } else if (path == "/empty") {
            sendAll(connection, answer(200, "OK", ""));
        } else if (path == "/error") {
            sendAll(connection, answer(500, "Internal Server Error", "broken"));
        } else if (path == "/stall") {
            pause(-1);
        } else if (path == "/truncated") {
            // Written out by hand because answer() would state the body's true length.
            sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
        } else if (path == "/slow") {
            if (pause(300)) {
                sendAll(connection, answer(200, "OK", OK_BODY));
            }
        } else {
            sendAll(connection, answer(404, "Not Found", "no such page"));
        }
    }
    close(connection);
}

} // namespace zerb::test
