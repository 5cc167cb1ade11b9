#pragma once

#include "server/HttpSettings.h"
#include "server/RankingHttpServer.h"
#include "server/RankingService.h"
#include "server/RankingStore.h"
#include "server/RequestLog.h"

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zerbtest {

/// What came back for one request; status -1 when no answer came.
struct Reply {
    int status = -1;
    std::string body;
    std::string contentType;
    std::string connectionHeader;
};

/// A ranking server running in this process on a free loopback port, over a store the test owns.
/// Its log lines are collected instead of printed.
class ServerHarness {
public:
    static constexpr const char* kRegistration = "/Zerb/registration.php";
    static constexpr const char* kRanking = "/Zerb/ranking_json.php";
    static constexpr const char* kCheckReward = "/Zerb/checkReward.php";
    static constexpr const char* kSendScore = "/Zerb/sendscore.php";

    explicit ServerHarness(ranking::RankingStore& store, std::size_t rankingSize = 100,
                           const ranking::HttpSettings& settings = {});
    ~ServerHarness();
    ServerHarness(const ServerHarness&) = delete;
    ServerHarness& operator=(const ServerHarness&) = delete;

    /// POSTs `body` as a form over the harness's own keep-alive connection.
    Reply post(const std::string& path, const std::string& body);
    /// Any method, any body, any content type, for requests the game would never send.
    Reply send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& contentType = "application/x-www-form-urlencoded");

    /// A new client with its own connection, for requests from several threads at once. It must
    /// be destroyed before the harness.
    std::unique_ptr<httplib::Client> newClient() const;

    /// Registers a player and returns the new user id; `formName` is already form-encoded. Fails
    /// the test and returns an empty text when registration does not answer with an id.
    std::string registerPlayer(const std::string& formName);
    /// Registers a player and sends a score for them.
    std::string addPlayerWithScore(const std::string& formName, int score);

    /// The log lines so far, once there are at least `count`: httplib writes a request's line just
    /// after its answer, so the client may see the answer first. Gives up after two seconds.
    std::vector<std::string> logLines(std::size_t count) const;
    int port() const { return m_port; }

private:
    mutable std::mutex m_logMutex;
    mutable std::condition_variable m_logGrew;
    std::vector<std::string> m_logLines;
    ranking::RequestLog m_log;
    ranking::RankingService m_service;
    ranking::RankingHttpServer m_server;
    int m_port = 0;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_client;
};

/// Converts a reply of a finished exchange.
Reply toReply(const httplib::Result& result);

/// Percent-encodes every byte but ASCII letters, digits and "-._~", as the game does.
std::string formEncode(std::string_view text);

} // namespace zerbtest
