/*
 * Runs a small HTTP server on loopback sockets, with one thread that accepts connections and one
 * more thread for each connection. A connection thread reads a request, records it, waits while
 * answers are held, then calls the handler and sends its answer. The request list and the holding
 * flag are shared under one mutex, and one condition variable signals changes to both. Destruction
 * must first free the waiting threads and then join them, before the listener is closed.
 */
#include "game/online/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

constexpr int LISTEN_BACKLOG = 16;

int listenOnLoopback(int& port) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        throw std::runtime_error("LocalHttpServer: no socket");
    }
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers can exist side by side. getsockname
    // below tells which one it was.
    address.sin_port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, LISTEN_BACKLOG) != 0) {
        close(listener);
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

std::string lowercase(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool sendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a client that has hung up into an error return, where SIGPIPE would
        // end the whole test program.
        ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
    m_listener = listenOnLoopback(m_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Comes first, because a connection thread waits for the release without a timeout and the
    // join below would never return.
    releaseAnswers();
    if (m_stalled) {
        resumeConnections();
    }
    m_stopping = true;
    // Only the accept thread adds to m_connections, so once it has ended the list can be walked
    // without a lock.
    m_acceptThread.join();
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    close(m_listener);
}

std::string LocalHttpServer::getBaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::getRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LocalHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LocalHttpServer::holdAnswers() {
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void LocalHttpServer::releaseAnswers() {
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    m_changed.notify_all();
}

void LocalHttpServer::stallConnections() {
    // Set before the filler connects, because the accept loop checks this flag and would otherwise
    // take the filler out of the queue.
    m_stalled = true;
    // With a backlog of 0 the system keeps one connection waiting to be accepted; ours takes
    // that place, and the system ignores further attempts until a place is free.
    listen(m_listener, 0);
    m_queueFiller = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (connect(m_queueFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("LocalHttpServer: cannot fill the connection queue");
    }
}

void LocalHttpServer::resumeConnections() {
    listen(m_listener, LISTEN_BACKLOG);
    // The accept loop can then pick up the closed filler like a client. serve reads the end of the
    // stream and returns without recording a request.
    close(m_queueFiller);
    m_queueFiller = -1;
    m_stalled = false;
}

std::string LocalHttpServer::unusedBaseUrl() {
    int port = 0;
    int listener = listenOnLoopback(port);
    close(listener);
    return "http://127.0.0.1:" + std::to_string(port);
}

void LocalHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 20 ms limit lets the loop notice m_stopping even when nobody connects.
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        if (m_stalled) {
            // The waiting filler makes poll return at once, so without this pause the loop would
            // spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        int connection = accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            m_connections.emplace_back([this, connection] { serve(connection); });
        }
    }
}

void LocalHttpServer::serve(int connection) {
    std::string received;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    bool continueSent = false;
    while (true) {
        if (headerEnd == std::string::npos) {
            headerEnd = received.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::string headers = lowercase(received.substr(0, headerEnd));
                size_t lengthAt = headers.find("content-length:");
                if (lengthAt != std::string::npos) {
                    // 15 is the length of "content-length:", and stoul skips the space after it.
                    // Without this header the length stays 0 and the request ends with its
                    // headers.
                    contentLength = std::stoul(headers.substr(lengthAt + 15));
                }
                if (headers.find("expect: 100-continue") != std::string::npos && !continueSent) {
                    // A client that sends this header may hold its body back until it gets the
                    // interim answer.
                    sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
                    continueSent = true;
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a length of 5, the
        // request is complete at 109 bytes.
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + contentLength) {
            break;
        }
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 5000) <= 0) {
            close(connection);
            return;
        }
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            close(connection);
            return;
        }
        received.append(buffer, static_cast<size_t>(n));
    }

    Request request;
    std::string requestLine = received.substr(0, received.find("\r\n"));
    size_t firstSpace = requestLine.find(' ');
    size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the path starts at 5 and has 7 - 4 - 1
    // = 2 characters.
    request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.body = received.substr(headerEnd + 4, contentLength);
    {
        std::unique_lock lock(m_mutex);
        // Recorded before the wait, so waitForRequests can succeed while answers are held. The
        // wait gives up the mutex, which lets other connections record theirs.
        m_requests.push_back(request);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holding; });
    }
    // Called without the lock, so handlers of parallel connections can run at the same time and
    // must guard what they share. A held request gets the answer that is current at its release.
    Answer answer = m_handler(request);
    sendAll(connection, "HTTP/1.1 " + std::to_string(answer.status) +
                            " Answer\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                            std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body);
    shutdown(connection, SHUT_WR);
    close(connection);
}
