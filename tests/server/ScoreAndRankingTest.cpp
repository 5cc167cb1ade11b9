/*
 * Drives score and ranking requests through a running server over HTTP and compares the answers
 * with the exact rows and ranks expected. Most tests register players, send scores and then ask
 * for the ranking, which the fixture flattens into short texts that show order, score and rank in
 * one comparison. The store behind the server is the test parameter, so the expectations hold for
 * either store. The last test sends the same kinds of request from several threads, with scores
 * chosen so that the right answers never change.
 */
#include "server/support/StoreTest.h"

#include <nlohmann/json.hpp>

#include <thread>

using namespace zerbtest;

namespace {

class ScoreAndRankingTest : public StoreTest {
protected:
    nlohmann::json ranking(const std::string& userId) {
        // The id goes into the form body as it is, which works because the ids used here are plain
        // digits.
        const Reply reply = server().post(ServerHarness::kRanking, "uid=" + userId);
        // ASSERT_EQ cannot be used in a function that returns a value, so a wrong status is
        // recorded and parsing goes on; a body that is not JSON then throws and ends the test.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return nlohmann::json::parse(reply.body);
    }

    /// The ranking as "name:score:rank" texts, best first.
    std::vector<std::string> rows(const nlohmann::json& answer) {
        std::vector<std::string> rows;
        for (const nlohmann::json& entry : answer.at("world_normal")) {
            // Reading score and rank as strings also checks their type: a JSON number here would
            // throw.
            rows.push_back(entry.at("name").get<std::string>() + ":" + entry.at("score").get<std::string>() +
                           ":" + entry.at("rank").get<std::string>());
        }
        return rows;
    }

    // The score is text so that tests can send forms such as "00007", and the reply is returned
    // unchecked because some callers expect a refusal.
    Reply sendScore(const std::string& userId, const std::string& high) {
        return server().post(ServerHarness::kSendScore, "userid=" + userId + "&high=" + high);
    }
};
ZERB_INSTANTIATE_STORE_TEST(ScoreAndRankingTest);

} // namespace

TEST_P(ScoreAndRankingTest, KeepsEachPlayersBestScore) {
    const std::string id = server().registerPlayer("Ann");
    // Lower scores follow both 100 and 300, so a store that kept the latest score would end at 0,
    // and one that kept the first would end at 100.
    for (const char* high : {"100", "50", "300", "299", "0"}) {
        const Reply reply = sendScore(id, high);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "OK");
    }
    EXPECT_EQ(rows(ranking(id)), std::vector<std::string>{"Ann:300:1"});
}

TEST_P(ScoreAndRankingTest, AcceptsTheWholeRangeOfTheGamesScores) {
    const std::string low = server().registerPlayer("Low");
    const std::string high = server().registerPlayer("High");
    EXPECT_EQ(sendScore(low, "0").status, 200);
    EXPECT_EQ(sendScore(high, "2147483647").status, 200);
    // Leading zeros are accepted. Read as 7, the score is below the 2147483647 already held, so
    // the row stays as it was.
    EXPECT_EQ(sendScore(high, "00007").status, 200);
    EXPECT_EQ(rows(ranking(low)), (std::vector<std::string>{"High:2147483647:1", "Low:0:2"}));
}

TEST_P(ScoreAndRankingTest, AScoreForAnUnknownIdIsRefused) {
    // The first id has the 19-digit shape that registration gives out but belongs to nobody; the
    // second does not even have that shape. Both get the same refusal.
    for (const char* unknown : {"1234567890123456789", "0"}) {
        const Reply reply = sendScore(unknown, "900");
        EXPECT_EQ(reply.status, 403) << unknown;
        EXPECT_TRUE(reply.body.starts_with("error: ")) << reply.body;
    }
    EXPECT_TRUE(ranking("0").at("world_normal").empty());
    // Asks the store itself, so a score kept for an unknown id would show even if the ranking
    // answer left it out.
    EXPECT_EQ(store().statistics().rankedPlayers, 0);
}

TEST_P(ScoreAndRankingTest, ListsBestFirstAndTiedPlayersShareARank) {
    const std::string ann = server().addPlayerWithScore("Ann", 300);
    const std::string bob = server().addPlayerWithScore("Bob", 200);
    const std::string cid = server().addPlayerWithScore("Cid", 200);
    const std::string dan = server().addPlayerWithScore("Dan", 100);
    const std::string eve = server().addPlayerWithScore("Eve", 0);
    const std::string fay = server().registerPlayer("Fay"); // no score yet

    // Among equal scores the greater id comes first, in both stores.
    const bool bobFirst = bob > cid;
    const std::vector<std::string> expected = {"Ann:300:1", bobFirst ? "Bob:200:2" : "Cid:200:2",
                                               bobFirst ? "Cid:200:2" : "Bob:200:2", "Dan:100:4", "Eve:0:5"};
    EXPECT_EQ(rows(ranking(ann)), expected);

    // A rank is one more than the number of players with a strictly greater score: Bob and Cid
    // both have only Ann above them and get 2, and Dan has three above him and gets 4. Eve's score
    // of 0 is still ranked, while Fay without a score and the unknown ids get 0.
    const struct {
        std::string userId;
        int myRank;
    } ranks[] = {{ann, 1}, {bob, 2}, {cid, 2}, {dan, 4},
                 {eve, 5}, {fay, 0}, {"0", 0}, {"1234567890123456789", 0}};
    for (const auto& r : ranks) {
        EXPECT_EQ(ranking(r.userId).at("myrank_normal"), r.myRank) << r.userId;
    }
}

TEST_P(ScoreAndRankingTest, TheAnswerHasTheMembersAndTypesTheGameReads) {
    const std::string id = server().addPlayerWithScore("Ann", 1234567);
    // Posts directly instead of through ranking(), because the content type is checked too and
    // ranking() returns only the parsed body.
    const Reply reply = server().post(ServerHarness::kRanking, "uid=" + id);
    ASSERT_EQ(reply.status, 200);
    const nlohmann::json answer = nlohmann::json::parse(reply.body);
    ASSERT_TRUE(answer.is_object());
    // The exact count makes an added member fail the test as well as a missing one.
    EXPECT_EQ(answer.size(), 2u);
    ASSERT_TRUE(answer.at("world_normal").is_array());
    ASSERT_TRUE(answer.at("myrank_normal").is_number_integer());
    EXPECT_EQ(answer.at("myrank_normal"), 1);
    const nlohmann::json& entry = answer.at("world_normal").at(0);
    EXPECT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry.at("name"), "Ann");
    // Score and rank are strings inside an entry, whereas the player's own rank above is a JSON
    // integer.
    EXPECT_EQ(entry.at("score"), "1234567");
    EXPECT_EQ(entry.at("rank"), "1");
    EXPECT_TRUE(reply.contentType.starts_with("application/json")) << reply.contentType;
}

TEST_P(ScoreAndRankingTest, AnEmptyRankingIsAnEmptyListAndRankZero) {
    EXPECT_EQ(ranking("0"), nlohmann::json::parse(R"({"world_normal":[],"myrank_normal":0})"));
}

TEST_P(ScoreAndRankingTest, ListsOnlyTheTopPlayersButRanksEveryone) {
    restartServer(3);
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        // The scores fall from 100 to 96 without ties, so p4 is fifth: outside the three listed
        // rows but still ranked.
        ids.push_back(server().addPlayerWithScore("p" + std::to_string(i), 100 - i));
    }
    const nlohmann::json answer = ranking(ids[4]);
    EXPECT_EQ(rows(answer), (std::vector<std::string>{"p0:100:1", "p1:99:2", "p2:98:3"}));
    EXPECT_EQ(answer.at("myrank_normal"), 5);
}

TEST_P(ScoreAndRankingTest, RequestsInFlightTogetherEachGetTheirOwnAnswer) {
    // Requests of many connections at once share the store's round trips: no answer may go to
    // another request.
    restartServer(3);
    constexpr int kPlayers = 20;
    std::vector<std::string> ids;
    for (int i = 0; i < kPlayers; ++i) {
        // Scores run from 1000 down to 981 without ties, so player i has rank i + 1 throughout.
        ids.push_back(server().addPlayerWithScore("p" + std::to_string(i), 1000 - i));
    }
    constexpr int kClients = 8;
    constexpr int kRequestsEach = 60;
    // Sized before the threads start and never resized, so each thread can append to its own list
    // without a lock.
    std::vector<std::vector<std::string>> mistakes(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The client number is copied because the loop goes on changing it; everything else is
        // captured by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, c] {
            const std::unique_ptr<httplib::Client> client = server().newClient();
            for (int r = 0; r < kRequestsEach; ++r) {
                // Clients start at different players (0, 7, 14, 1, 8, 15, 2, 9), so simultaneous
                // requests tend to need different answers and a mix-up shows. Sixty requests take
                // each client round all 20 players three times.
                const int player = (c * 7 + r) % kPlayers;
                const std::string& id = ids[player];
                const Reply ranked = toReply(
                    client->Post(ServerHarness::kRanking, "uid=" + id, "application/x-www-form-urlencoded"));
                // The status is tested first, so only the body of a successful answer is parsed.
                if (ranked.status != 200 ||
                    nlohmann::json::parse(ranked.body).at("myrank_normal") != player + 1) {
                    mistakes[c].push_back("rank of p" + std::to_string(player) + ": " + ranked.body);
                }
                // A lower score changes nothing, so every rank above stays as it is.
                const Reply kept = toReply(client->Post(ServerHarness::kSendScore,
                                                        "userid=" + id + "&high=" + std::to_string(r),
                                                        "application/x-www-form-urlencoded"));
                if (kept.status != 200 || kept.body != "OK") {
                    mistakes[c].push_back("score of p" + std::to_string(player) + ": " + kept.body);
                }
            }
        });
    }
    // The lists may be read only after every thread has finished writing to them.
    for (std::thread& client : clients) {
        client.join();
    }
    for (const std::vector<std::string>& list : mistakes) {
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(list.empty()) << list.size() << " wrong answers, first: " << list.front();
    }
}
