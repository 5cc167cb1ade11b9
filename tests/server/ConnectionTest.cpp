#include "server/RankingHttpServer.h"
#include "server/SqliteRankingStore.h"
#include "server/support/RawConnection.h"
#include "server/support/StoreTest.h"

#include <gtest/gtest.h>

using namespace zerbtest;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = makeTemporaryFolder();
        m_store = std::make_unique<ranking::SqliteRankingStore>((m_folder / "ranking.db").string());
    }
    void TearDown() override {
        // The store has the database file open, so it is released before the folder is deleted.
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<ranking::RankingStore> m_store;
};

} // namespace

TEST_F(ConnectionTest, OneConnectionCarriesManyRequests) {
    ServerHarness server(*m_store);
    const std::string id = server.registerPlayer("Ann");
    // Fifty requests are well past a limit of five, so a low limit per connection would show up as
    // a close header.
    for (int i = 0; i < 50; ++i) {
        const Reply reply =
            server.post(ServerHarness::kSendScore, "userid=" + id + "&high=" + std::to_string(i));
        ASSERT_EQ(reply.status, 200);
        // httplib's default closes a connection after five requests, making the game reconnect.
        EXPECT_NE(reply.connectionHeader, "close") << "request " << i;
    }
}

TEST_F(ConnectionTest, StopBeforeRunMakesRunReturnAtOnce) {
    ranking::RequestLog log([](const std::string&) {});
    ranking::RankingService service(*m_store, 10);
    ranking::RankingHttpServer server(service, log, {});
    server.bind("127.0.0.1", 0);
    // Everything happens on one thread: if run forgot the earlier stop, it would block here and
    // the test would never end. The last stop shows that stopping twice is allowed.
    server.stop();
    server.run();
    server.stop();
}

TEST_F(ConnectionTest, BindingATakenPortThrows) {
    ranking::RequestLog log([](const std::string&) {});
    ranking::RankingService service(*m_store, 10);
    ranking::RankingHttpServer first(service, log, {});
    // Port 0 lets the system choose a free one, and bind returns the number it got.
    const int port = first.bind("127.0.0.1", 0);
    ranking::RankingHttpServer second(service, log, {});
    EXPECT_THROW(second.bind("127.0.0.1", port), std::runtime_error);
}

TEST_F(ConnectionTest, TheBodyIsReadWhateverContentTypeItIsLabelledWith) {
    ServerHarness server(*m_store);
    for (const char* contentType : {"", "application/x-www-form-urlencoded",
                                    "application/x-www-form-urlencoded; charset=UTF-8", "text/plain"}) {
        const Reply reply = server.send("POST", ServerHarness::kRegistration, "name=Ann", contentType);
        EXPECT_EQ(reply.status, 200) << "Content-Type \"" << contentType << "\": " << reply.body;
    }
    // One player for each of the four content types; equal names do not merge.
    EXPECT_EQ(m_store->statistics().players, 4);
}

// The web build's page, served from another origin, may read the answers only when the server was
// told its origin; no other origin is let in.
TEST_F(ConnectionTest, AnswersLetOnlyTheConfiguredPageOriginReadThem) {
    ranking::HttpSettings settings;
    settings.corsOrigin = "http://127.0.0.1:8000";
    ServerHarness server(*m_store, 100, settings);
    auto answerFrom = [&](const std::string& origin) {
        RawConnection connection(server.port());
        std::string request = "POST /Zerb/registration.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!origin.empty()) {
            request += "Origin: " + origin + "\r\n";
        }
        request += "Content-Length: 8\r\n\r\nname=Ann";
        EXPECT_TRUE(connection.send(request));
        return connection.receiveAnswer();
    };
    std::string allowed = answerFrom("http://127.0.0.1:8000");
    EXPECT_NE(allowed.find("HTTP/1.1 200"), std::string::npos) << allowed;
    EXPECT_NE(allowed.find("Access-Control-Allow-Origin: http://127.0.0.1:8000\r\n"), std::string::npos);
    EXPECT_NE(allowed.find("Vary: Origin\r\n"), std::string::npos);
    for (const std::string& origin : {std::string("http://evil.example"), std::string("")}) {
        std::string answer = answerFrom(origin);
        EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("Access-Control-Allow-Origin"), std::string::npos) << origin;
    }

    ServerHarness closed(*m_store);
    RawConnection connection(closed.port());
    connection.send("POST /Zerb/registration.php HTTP/1.1\r\nHost: x\r\nOrigin: http://127.0.0.1:8000\r\n"
                    "Content-Length: 8\r\n\r\nname=Ann");
    EXPECT_EQ(connection.receiveAnswer().find("Access-Control-Allow-Origin"), std::string::npos);
}
