/*
 * Sends real HTTP requests through CoreAPI to a local server and checks what its delegate is told.
 * The fixture's send helper creates a tagged CoreAPI, and the test then runs pumpUntil until the
 * delegate has appended an Outcome to the fixture's vector. Outcomes are identified by the
 * sender's tag, since answers to parallel requests may arrive in either order. The last test
 * deletes its delegate while a transfer is still running.
 */
#include "game/online/CoreAPI.h"

#include "engine/net/HttpClient.h"
#include "game/online/LocalHttpServer.h"
#include "game/online/MainLoopPump.h"
#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Outcome {
    int tag;
    bool succeeded;
    std::string text;
};

// Both callbacks append to one vector, with the flag telling them apart, so a test can wait for
// whichever comes. The vector is held by reference and belongs to the fixture, so it can still be
// read after the delegate is deleted.
class RecordingDelegate : public CoreAPIDelegate {
public:
    explicit RecordingDelegate(std::vector<Outcome>& outcomes) : m_outcomes(outcomes) {}

    void getResponse(engine::Node* sender, std::string body) override {
        m_outcomes.push_back({sender->getTag(), true, std::move(body)});
    }
    void requestFailed(engine::Node* sender, std::string error) override {
        m_outcomes.push_back({sender->getTag(), false, std::move(error)});
    }

private:
    std::vector<Outcome>& m_outcomes;
};

class CoreAPITest : public ::testing::Test {
protected:
    // The HTTP client is shared by the tests, so a transfer left over from a test that stopped at
    // a failed ASSERT would otherwise run on into the next one.
    void TearDown() override { engine::HttpClient::instance().cancelAll(); }

    void send(CoreAPIDelegate* delegate, int tag, const std::string& url, const std::string& params) {
        CoreAPI* api = CoreAPI::create(delegate);
        ASSERT_NE(api, nullptr);
        // Set before sending, because the delegate reads the tag from the sender to label the
        // outcome.
        api->setTag(tag);
        api->sendRequest(url, params);
    }

    FreshSaveState saveState;
    std::vector<Outcome> outcomes;
};

TEST_F(CoreAPITest, EmptyParametersSendAnEmptyPostAndAnEmptyAnswerArrivesEmpty) {
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Answer{200, ""}; });
    RecordingDelegate delegate(outcomes);
    send(&delegate, 4, server.getBaseUrl() + "/empty", "");
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.empty(); }));

    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].method, "POST");
    EXPECT_EQ(server.getRequests()[0].path, "/empty");
    EXPECT_EQ(server.getRequests()[0].body, "");
    EXPECT_EQ(outcomes[0].tag, 4);
    EXPECT_TRUE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[0].text, "");
}

TEST_F(CoreAPITest, TwoRequestsInFlightAreAnsweredEachToItsOwnTag) {
    LocalHttpServer server([](const LocalHttpServer::Request& request) {
        return LocalHttpServer::Answer{200, "answer to " + request.body};
    });
    RecordingDelegate delegate(outcomes);
    send(&delegate, 1, server.getBaseUrl() + "/a", "first");
    send(&delegate, 2, server.getBaseUrl() + "/b", "second");
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 2; }));

    for (const Outcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.text, outcome.tag == 1 ? "answer to first" : "answer to second");
    }
    // Two answers for the same tag would pass the loop above, so the tags must also differ.
    EXPECT_NE(outcomes[0].tag, outcomes[1].tag);
}

TEST_F(CoreAPITest, TheBodyIsHandedOverWhateverTheStatus) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer{500, "oops"};
    });
    RecordingDelegate delegate(outcomes);
    send(&delegate, 1, server.getBaseUrl() + "/x", "p=1");
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.empty(); }));
    EXPECT_TRUE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[0].text, "oops");
}

TEST_F(CoreAPITest, AFailedExchangeReachesRequestFailedWithTheErrorText) {
    RecordingDelegate delegate(outcomes);
    send(&delegate, 3, LocalHttpServer::unusedBaseUrl() + "/nothing", "p=1");
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes[0].tag, 3);
    EXPECT_FALSE(outcomes[0].succeeded);
    EXPECT_FALSE(outcomes[0].text.empty());
}

TEST_F(CoreAPITest, AnAnswerNeverReachesADeletedDelegate) {
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        return LocalHttpServer::Answer{200, "late"};
    });
    // Holding starts before the request goes out, so the answer cannot arrive before the delegate
    // is deleted.
    server.holdAnswers();
    auto delegate = std::make_unique<RecordingDelegate>(outcomes);
    send(delegate.get(), 1, server.getBaseUrl() + "/slow", "p=1");
    ASSERT_TRUE(server.waitForRequests(1));

    delegate.reset();
    EXPECT_EQ(engine::HttpClient::instance().getPendingCount(), 1u) << "the transfer goes on";
    server.releaseAnswers();
    // Waiting for the transfer to end gives the empty list below its meaning: the answer came in
    // and was dropped.
    EXPECT_TRUE(pumpUntil([] { return engine::HttpClient::instance().getPendingCount() == 0; }));
    EXPECT_TRUE(outcomes.empty());
}

} // namespace
