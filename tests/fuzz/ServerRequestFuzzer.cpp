// The ranking server's request handling: the input is the raw bytes a client sends on one
// connection (one or several requests, any framing), served by the real server running in this
// process on a loopback port over a SQLite store. The connection is closed for writing after the
// input, and whatever the server answers is read until it closes.
#include "server/HttpSettings.h"
#include "server/RankingHttpServer.h"
#include "server/RankingService.h"
#include "server/RequestLog.h"
#include "server/SqliteRankingStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

/// The server, started at the first input and stopped at exit.
class RunningServer {
public:
    RunningServer()
        : m_folder(makeFolder()), m_store(m_folder + "/ranking.db"), m_log([](const std::string&) {}),
          m_service(m_store, 100), m_server(m_service, m_log, settings()) {
        m_port = m_server.bind("127.0.0.1", 0);
        m_thread = std::thread([this] { m_server.run(); });
    }
    ~RunningServer() {
        m_server.stop();
        m_thread.join();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    int port() const { return m_port; }

private:
    static std::string makeFolder() {
        const char* scratch = std::getenv("ZERB_FUZZ_SCRATCH");
        std::string pattern = std::string(scratch ? scratch : "/tmp") + "/zerb-server-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern;
    }
    /// Short deadlines, so that an input that leaves a request unfinished costs a second at most.
    static ranking::HttpSettings settings() {
        ranking::HttpSettings settings;
        settings.threads = 1;
        settings.storeThreads = 2;
        settings.requestDeadline = std::chrono::seconds(1);
        settings.keepAliveTimeout = std::chrono::seconds(1);
        settings.writeTimeout = std::chrono::seconds(1);
        return settings;
    }

    std::string m_folder;
    ranking::SqliteRankingStore m_store;
    ranking::RequestLog m_log;
    ranking::RankingService m_service;
    ranking::RankingHttpServer m_server;
    int m_port = 0;
    std::thread m_thread;
};

/// Sends `data` on a new connection, closes it for writing and reads until the server closes.
void exchange(int port, const uint8_t* data, size_t size) {
    int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{3, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        size_t sent = 0;
        while (sent < size) {
            ssize_t written = send(client, data + sent, size - sent, MSG_NOSIGNAL);
            if (written <= 0) {
                break;
            }
            sent += static_cast<size_t>(written);
        }
        shutdown(client, SHUT_WR);
        char answer[4096];
        while (recv(client, answer, sizeof answer, 0) > 0) {
        }
    }
    close(client);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RunningServer server;
    exchange(server.port(), data, size);
    return 0;
}
