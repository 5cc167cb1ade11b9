/*
 * Queues coins for players in the store and collects them through the reward check, first one
 * request at a time and then from many threads. The rule throughout is that a grant is paid
 * exactly once: a check answers with the sum of what is queued and empties the queue in the same
 * step. The last two cases call the operator commands directly and compare their return values and
 * the text they write to the given streams.
 */
#include "server/OperatorCommands.h"
#include "server/support/StoreTest.h"

#include <latch>
#include <sstream>
#include <thread>

using namespace zerbtest;

namespace {

class RewardTest : public StoreTest {
protected:
    // This is not a mere query: it takes what is queued, so a second call in a row answers 0.
    Reply check(const std::string& userId) {
        return server().post(ServerHarness::kCheckReward, "uid=" + userId);
    }
};
ZERB_INSTANTIATE_STORE_TEST(RewardTest);

// Sizes the clients, the answers and the latch alike. A latch expecting more arrivals than there
// are threads would never open.
constexpr int kCheckers = 8;

} // namespace

TEST_P(RewardTest, QueuedGrantsArriveSummedAndOnlyOnce) {
    const std::string id = server().registerPlayer("Ann");
    const std::string other = server().registerPlayer("Bob");
    EXPECT_EQ(check(id).body, "0");
    ASSERT_TRUE(store().grantReward(id, 100));
    ASSERT_TRUE(store().grantReward(id, 150));
    ASSERT_TRUE(store().grantReward(other, 7));

    // 100 + 150 arrive as one answer of 250, and Bob's 7 stays untouched by Ann's check.
    const Reply first = check(id);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "250");
    EXPECT_EQ(check(id).body, "0");
    EXPECT_EQ(check(other).body, "7");
}

TEST_P(RewardTest, UnknownPlayersHaveNothingAndCannotBeGranted) {
    EXPECT_FALSE(store().grantReward("1234567890123456789", 50));
    for (const char* unknown : {"0", "1234567890123456789"}) {
        const Reply reply = check(unknown);
        // An unknown id is answered like a player with nothing queued, not with an error.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "0");
    }
}

TEST_P(RewardTest, ChecksAtTheSameTimeNeverShareAGrant) {
    const std::string id = server().registerPlayer("Ann");
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kCheckers; ++i) {
        clients.push_back(server().newClient());
    }
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(store().grantReward(id, 40));
        // Two grants of different size make a split visible: a check that took only part of the
        // queue would answer 40 or 2, and neither is accepted below.
        ASSERT_TRUE(store().grantReward(id, 2));
        // Sized in advance so that each thread writes only its own element and needs no lock.
        std::vector<std::string> answers(kCheckers);
        std::latch start(kCheckers);
        std::vector<std::thread> checkers;
        for (int i = 0; i < kCheckers; ++i) {
            // The index is captured by value, because the loop goes on changing it while the
            // threads run.
            checkers.emplace_back([&, i] {
                // Holds the threads back until the last one has arrived, so that the requests
                // overlap as much as possible.
                start.arrive_and_wait();
                answers[i] = toReply(clients[i]->Post(ServerHarness::kCheckReward, "uid=" + id,
                                                      "application/x-www-form-urlencoded"))
                                 .body;
            });
        }
        for (std::thread& checker : checkers) {
            checker.join();
        }
        int paid = 0;
        for (const std::string& answer : answers) {
            if (answer == "42") {
                ++paid;
            } else {
                EXPECT_EQ(answer, "0");
            }
        }
        EXPECT_EQ(paid, 1) << "round " << round;
    }
}

TEST_P(RewardTest, GrantsQueuedWhileChecksRunAreEachPaidOnce) {
    const std::string id = server().registerPlayer("Ann");
    constexpr int kGrants = 300;
    std::atomic<bool> granting{true};
    std::atomic<long> collected{0};
    std::vector<std::thread> checkers;
    for (int i = 0; i < 4; ++i) {
        checkers.emplace_back([&] {
            const std::unique_ptr<httplib::Client> client = server().newClient();
            while (granting) {
                const Reply reply = toReply(client->Post(ServerHarness::kCheckReward, "uid=" + id,
                                                         "application/x-www-form-urlencoded"));
                // An error body is not a number: std::stol would throw, and an exception leaving a
                // thread ends the whole test program.
                if (reply.status != 200) {
                    ADD_FAILURE() << "reward check answered " << reply.status;
                    return;
                }
                collected += std::stol(reply.body);
            }
        });
    }
    for (int i = 0; i < kGrants; ++i) {
        ASSERT_TRUE(store().grantReward(id, 1));
    }
    granting = false;
    for (std::thread& checker : checkers) {
        checker.join();
    }
    // Grants may have been queued after a checker's last request. This check must come after the
    // joins, so that it picks up exactly what is left.
    collected += std::stol(check(id).body);
    // More than 300 would mean a grant paid twice, fewer a grant lost.
    EXPECT_EQ(collected, kGrants);
}

TEST_P(RewardTest, TheGrantCommandQueuesForKnownPlayersOnly) {
    const std::string id = server().registerPlayer("Ann");
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(ranking::runGrant(store(), id, 500, output, errors), 0);
    EXPECT_NE(output.str().find("granted 500 coins"), std::string::npos) << output.str();
    EXPECT_EQ(output.str().find(id), std::string::npos) << "the id must be masked";

    std::ostringstream unknownOutput;
    EXPECT_EQ(ranking::runGrant(store(), "1234567890123456789", 500, unknownOutput, errors), 1);
    EXPECT_NE(errors.str().find("nothing was granted"), std::string::npos);

    // Only the grant that returned 0 is paid; the refused one left nothing behind for Ann.
    EXPECT_EQ(check(id).body, "500");
}

TEST_P(RewardTest, TheTopCommandListsRanksWithMaskedIdsUnlessAsked) {
    const std::string ann = server().addPlayerWithScore("Ann", 300);
    const std::string bob = server().addPlayerWithScore("Bob", 300);
    server().registerPlayer("Cid");
    // Ids are random, so the expected order is worked out here. They have the same length, which
    // makes comparing them as text the same as comparing them as numbers.
    const std::string higherId = std::max(ann, bob);
    const std::string lowerId = std::min(ann, bob);
    const std::string higherName = higherId == ann ? "Ann" : "Bob";
    const std::string lowerName = higherId == ann ? "Bob" : "Ann";

    std::ostringstream masked;
    EXPECT_EQ(ranking::runTop(store(), 10, false, masked), 0);
    // Cid counts among the 3 players but has no row, having no score. Ann and Bob tie and share
    // rank 1, with the greater id first.
    EXPECT_EQ(masked.str(), "players: 3, with a score: 2\nrank\tscore\tuser id\tname\n"
                            "1\t300\t" +
                                higherId.substr(0, 4) + "***\t" + higherName + "\n" + "1\t300\t" +
                                lowerId.substr(0, 4) + "***\t" + lowerName + "\n");

    std::ostringstream full;
    // With a limit of 1 only the first of the tied players is listed, this time with the full id.
    ranking::runTop(store(), 1, true, full);
    EXPECT_NE(full.str().find(higherId), std::string::npos);
    EXPECT_EQ(full.str().find(lowerId), std::string::npos);
}
