#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// A small HTTP/1.1 server on 127.0.0.1 for the client tests. Each connection carries one
/// request, answered with what the test's handler returns and then closed. Answers can be held
/// back (to keep requests in flight) and released later.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };
    struct Answer {
        int status = 200;
        std::string body;
    };
    using Handler = std::function<Answer(const Request&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// "http://127.0.0.1:<port>".
    std::string getBaseUrl() const;
    std::vector<Request> getRequests() const;
    /// Waits until `count` requests have arrived; false after `timeout`.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    /// Answers wait from now on until releaseAnswers.
    void holdAnswers();
    void releaseAnswers();

    /// New connections wait in the network from now on, as on a very slow link: the server
    /// stops accepting and its queue of waiting connections is full, so the system drops a
    /// client's connection attempts until resumeConnections (clients retry after about 1 s).
    void stallConnections();
    void resumeConnections();

    /// An address on which nothing listens (a port that was free a moment ago).
    static std::string unusedBaseUrl();

private:
    void acceptLoop();
    void serve(int connection);

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_stalled{false};
    /// While stalled: a connection of our own that fills the queue of waiting connections.
    int m_queueFiller = -1;
    std::thread m_acceptThread;
    std::vector<std::thread> m_connections;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Request> m_requests;
    bool m_holding = false;
};
