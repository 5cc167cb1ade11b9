/*
 * Checks that two servers, each with its own store opened on the same data, behave as one. The
 * fixture supplies the first store and server, and openSameStore() gives the second view that a
 * further ServerHarness is built on. Scores and grants go in through one side and are read through
 * either, so an answer kept privately by one server would show up as a wrong rank, score or
 * payment.
 */
#include "server/support/StoreTest.h"

#include <nlohmann/json.hpp>

#include <latch>
#include <thread>

using namespace zerbtest;

namespace {

class InstancesTest : public StoreTest {};
ZERB_INSTANTIATE_STORE_TEST(InstancesTest);

} // namespace

TEST_P(InstancesTest, TwoServersOverTheSameDataServeTheSameRanking) {
    if (GetParam() == StoreKind::Sqlite) {
        GTEST_SKIP() << "one server per SQLite file: each keeps the order of the scores in memory";
    }
    const std::unique_ptr<ranking::RankingStore> otherStore = openSameStore();
    ServerHarness other(*otherStore);

    const std::string ann = server().registerPlayer("Ann");
    const std::string bob = other.registerPlayer("Bob");
    EXPECT_EQ(other.post(ServerHarness::kSendScore, "userid=" + ann + "&high=70").status, 200);
    EXPECT_EQ(server().post(ServerHarness::kSendScore, "userid=" + bob + "&high=90").status, 200);
    // Bob already has 90, so this lower score is accepted with 200 but must not replace his best.
    // Both servers are expected to report 90 below.
    EXPECT_EQ(other.post(ServerHarness::kSendScore, "userid=" + bob + "&high=10").status, 200);

    for (ServerHarness* instance : {&server(), &other}) {
        const nlohmann::json answer =
            nlohmann::json::parse(instance->post(ServerHarness::kRanking, "uid=" + ann).body);
        // Ann's 70 is beaten by Bob's 90 alone, which gives 1 + 1 = 2 on either server.
        EXPECT_EQ(answer.at("myrank_normal"), 2);
        ASSERT_EQ(answer.at("world_normal").size(), 2u);
        EXPECT_EQ(answer.at("world_normal")[0].at("name"), "Bob");
        EXPECT_EQ(answer.at("world_normal")[0].at("score"), "90");
    }
}

TEST_P(InstancesTest, AGrantIsPaidByOnlyOneOfTwoServersCheckingAtOnce) {
    const std::unique_ptr<ranking::RankingStore> otherStore = openSameStore();
    ServerHarness other(*otherStore);
    const std::string id = server().registerPlayer("Ann");
    const std::unique_ptr<httplib::Client> first = server().newClient();
    const std::unique_ptr<httplib::Client> second = other.newClient();

    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(otherStore->grantReward(id, 25));
        std::string answers[2];
        // Each thread waits here until both have arrived, so the two checks overlap instead of
        // running one after the other.
        std::latch start(2);
        std::thread checkers[2];
        httplib::Client* clients[2] = {first.get(), second.get()};
        for (int i = 0; i < 2; ++i) {
            checkers[i] = std::thread([&, i] {
                start.arrive_and_wait();
                answers[i] = toReply(clients[i]->Post(ServerHarness::kCheckReward, "uid=" + id,
                                                      "application/x-www-form-urlencoded"))
                                 .body;
            });
        }
        for (std::thread& checker : checkers) {
            checker.join();
        }
        // Exactly one side must get the 25 coins. Two answers of 25 would mean a double payment,
        // and two of 0 a lost grant. A round that passes leaves nothing queued for the next one.
        const bool firstPaid = answers[0] == "25" && answers[1] == "0";
        const bool secondPaid = answers[0] == "0" && answers[1] == "25";
        EXPECT_TRUE(firstPaid || secondPaid)
            << "round " << round << ": " << answers[0] << " and " << answers[1];
    }
}

TEST_P(InstancesTest, DataOutlivesTheServerAndTheStore) {
    const std::string id = server().addPlayerWithScore("Ann", 321);
    ASSERT_TRUE(store().grantReward(id, 9));

    // Opened after the score and the grant were written, so this store has to find both in the
    // shared data.
    const std::unique_ptr<ranking::RankingStore> reopened = openSameStore();
    ServerHarness later(*reopened);
    const nlohmann::json answer =
        nlohmann::json::parse(later.post(ServerHarness::kRanking, "uid=" + id).body);
    EXPECT_EQ(answer.at("myrank_normal"), 1);
    EXPECT_EQ(answer.at("world_normal")[0].at("score"), "321");
    EXPECT_EQ(later.post(ServerHarness::kCheckReward, "uid=" + id).body, "9");
}
