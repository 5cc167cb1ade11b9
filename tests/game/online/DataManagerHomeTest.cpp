/*
 * Tests DataManagerHome from the request it sends to what it stores, logs and reports to its
 * delegate. The fixture points RankingServer at a local server, registers a counting delegate and
 * collects log lines. A test sets the answer with answerWith, calls a DataManagerHome method and
 * runs waitForAnswers before it looks at the singleton, the save keys or the counters. Singleton,
 * log sink and HTTP client outlive a single test, so TearDown resets them.
 */
#include "game/online/DataManagerHome.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "game/online/DataManagerHomeDelegate.h"
#include "game/online/LocalHttpServer.h"
#include "game/online/MainLoopPump.h"
#include "game/online/RankingServer.h"
#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

// Counts calls only. What an answer changed is read from the singleton or the save keys, so a test
// can tell "stored" from "notified".
class CountingDelegate : public DataManagerHomeDelegate {
public:
    int rankings = 0;
    int unavailable = 0;
    int rewards = 0;

    void onGetRankingJson() override { ++rankings; }
    void onRankingUnavailable() override { ++unavailable; }
    void onGetReward() override { ++rewards; }
};

/// Decodes one form-encoded value ("%41" and "+" as a server reads them).
std::string formDecode(const std::string& value) {
    std::string decoded;
    for (size_t i = 0; i < value.size(); ++i) {
        // The bound asks for two characters after the percent sign. For "%41" i is 0 and 0 + 2 < 3
        // holds, so 41 is read as hexadecimal 65, an "A". A percent sign too near the end is
        // copied as it is.
        if (value[i] == '%' && i + 2 < value.size()) {
            decoded += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += value[i] == '+' ? ' ' : value[i];
        }
    }
    return decoded;
}

class DataManagerHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RankingServer::setBaseUrl(server.getBaseUrl());
        DataManagerHome::sharedDataManager()->setDelegate(&delegate);
        engine::log::setMinimumLevel(engine::log::Level::Debug);
        // The sink captures the fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        engine::log::setSink([this](engine::log::Level, const std::string&, const std::string& text) {
            logLines.push_back(text);
        });
    }
    void TearDown() override {
        engine::log::setSink({});
        engine::log::setMinimumLevel(engine::log::Level::Warning);
        // The singleton was given a pointer to the fixture's delegate, so it must go before that
        // member does. The next test then starts with a new instance and no ranking from this one.
        DataManagerHome::deleteInstance();
        engine::HttpClient::instance().cancelAll();
    }

    /// The server answers the next request with `body`.
    void answerWith(std::string body) {
        // The server's handler reads the answer on a connection thread while the test writes it
        // here, hence the lock.
        std::lock_guard lock(answerMutex);
        nextAnswer = std::move(body);
    }
    // The argument is the total number of requests since the server started, not the number of new
    // ones, so loops pass a running count. The first wait makes sure the server has seen the
    // request, the second runs the main loop until no transfer is pending.
    void waitForAnswers(size_t requests) {
        ASSERT_TRUE(server.waitForRequests(requests));
        ASSERT_TRUE(pumpUntil([] { return engine::HttpClient::instance().getPendingCount() == 0; }));
    }

    FreshSaveState saveState;
    // The mutex and the answer are declared before the server because members are destroyed in
    // reverse order. The server's destructor joins the threads that run the handler, and until
    // then they may still use both.
    std::mutex answerMutex;
    // Reading does not clear the answer, so it serves further requests until answerWith replaces
    // it.
    std::string nextAnswer;
    LocalHttpServer server{[this](const LocalHttpServer::Request&) {
        std::lock_guard lock(answerMutex);
        return LocalHttpServer::Answer{200, nextAnswer};
    }};
    CountingDelegate delegate;
    std::vector<std::string> logLines;
};

TEST_F(DataManagerHomeTest, RegistrationStoresTheIdOfATwoFieldAnswerOnly) {
    struct Case {
        std::string answer;
        std::string storedId;
    };
    const Case cases[] = {
        {"123456789,alice", "123456789"},
        {"4829173650192837465,alice", "4829173650192837465"}, // the server's 19-digit ids
        {"123456789", "0"},                                   // no comma
        {"1,2,3", "0"},                                       // two commas
        {"", "0"},                                            // nothing
        {"<html>,oops", "0"}, // not a user id: an error page must not replace the stored id
        {"0,alice", "0"},     // 0 means not registered
    };
    size_t requests = 0;
    for (const Case& c : cases) {
        // Reset for each case, so that "0" afterwards means the answer was refused and not that an
        // earlier id was left in place.
        SaveKeys::userId.write("0");
        answerWith(c.answer);
        DataManagerHome::sharedDataManager()->firstRegistration("alice");
        waitForAnswers(++requests);
        EXPECT_EQ(SaveKeys::userId.read(), c.storedId) << '"' << c.answer << '"';
    }
    EXPECT_EQ(server.getRequests()[0].path, "/Zerb/registration.php");
    EXPECT_EQ(server.getRequests()[0].body, "name=alice");
}

TEST_F(DataManagerHomeTest, ANameWithReservedCharactersReachesTheServerAsOneValue) {
    answerWith("1,x");
    DataManagerHome::sharedDataManager()->firstRegistration("A&B=C d+%名");
    waitForAnswers(1);
    std::string body = server.getRequests()[0].body;
    // rfind with position 0 can match only at the start, which makes this a prefix check. The 5
    // below is the length of "name=".
    ASSERT_EQ(body.rfind("name=", 0), 0u) << body;
    std::string value = body.substr(5);
    // A raw "&" or "=" would break the value up into further fields, and a raw "+" would be read
    // as a space. The decoded value is compared as well, so dropping these characters does not
    // pass either.
    EXPECT_EQ(value.find_first_of("&= +"), std::string::npos) << body;
    EXPECT_EQ(formDecode(value), "A&B=C d+%名");
}

TEST_F(DataManagerHomeTest, RequestsCarryTheStoredUserIdOrZero) {
    // The content of this answer does not matter, as only the requests are examined. It serves
    // both of them.
    answerWith("0");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    // Written between the two requests on the same singleton, so the second body shows that the id
    // is looked up again for each request.
    SaveKeys::userId.write("123456789");
    DataManagerHome::sharedDataManager()->checkReward();
    waitForAnswers(2);
    std::vector<LocalHttpServer::Request> requests = server.getRequests();
    EXPECT_EQ(requests[0].path, "/Zerb/ranking_json.php");
    EXPECT_EQ(requests[0].body, "uid=0");
    EXPECT_EQ(requests[1].path, "/Zerb/checkReward.php");
    EXPECT_EQ(requests[1].body, "uid=123456789");
}

TEST_F(DataManagerHomeTest, LogLinesNeverShowTheWholeUserId) {
    // The masked form keeps the first four digits and adds four stars, so 123456789 becomes
    // 1234**** although five digits are hidden.
    SaveKeys::userId.write("123456789");
    answerWith(R"({"world_normal":[],"myrank_normal":1})");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    // This id comes in with the answer and differs from the stored one, so the log of the response
    // has to mask an id it has not seen before.
    answerWith("987654321,bob");
    DataManagerHome::sharedDataManager()->firstRegistration("bob");
    waitForAnswers(2);
    std::string url = server.getBaseUrl();
    EXPECT_NE(
        std::find(logLines.begin(), logLines.end(),
                  "DataManagerHome::getRanking() URL:" + url + "/Zerb/ranking_json.php params:uid=1234****"),
        logLines.end());
    EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                        "DataManagerHome::firstRegistration() URL:" + url +
                            "/Zerb/registration.php params:name=bob"),
              logLines.end());
    EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                        "DataManagerHome::firstRegistration() responseStr:9876****,bob"),
              logLines.end());
    // The exact lines above prove that masking happens where expected. This loop also covers the
    // other lines logged during the test.
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find("987654321"), std::string::npos) << line;
    }
}

TEST_F(DataManagerHomeTest, RankingAnswersAreStoredWithCaseInsensitiveMembers) {
    answerWith(
        R"({"World_Normal":[{"Name":"alice","SCORE":"1200","rank":"1"},{"name":"","score":"5","RANK":"2"}],)"
        R"("MyRank_Normal":7})");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    // Member names are stored in lower case whatever their case in the answer, and a row with an
    // empty name is kept.
    const engine::Json& ranking = DataManagerHome::sharedDataManager()->getRankingJson();
    ASSERT_TRUE(ranking.is_array());
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0], (engine::Json{{"name", "alice"}, {"score", "1200"}, {"rank", "1"}}));
    EXPECT_EQ(ranking[1], (engine::Json{{"name", ""}, {"score", "5"}, {"rank", "2"}}));
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 7);
    EXPECT_EQ(delegate.rankings, 1);
}

TEST_F(DataManagerHomeTest, AnEmptyRankingIsStoredAndNotified) {
    answerWith(R"({"world_normal":[],"myrank_normal":3})");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    // An empty list counts as a valid answer: it is stored as an empty array, not left null, and
    // reported as a ranking.
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getRankingJson(), engine::Json::array());
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 3);
    EXPECT_EQ(delegate.rankings, 1);
}

TEST_F(DataManagerHomeTest, OddMemberTypesAreReadAsTextAndOddEntriesLeftOut) {
    answerWith(
        R"({"world_normal":[{"name":7,"score":1200,"rank":1.5},3,"x",{"score":"9"}],"myrank_normal":"12"})");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    const engine::Json& ranking = DataManagerHome::sharedDataManager()->getRankingJson();
    // Four entries come in and two stay: the bare 3 and "x" are not objects and are left out.
    // Numbers turn into text, missing members into empty strings, and the rank sent as the text
    // "12" is read as a number.
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0], (engine::Json{{"name", "7"}, {"score", "1200"}, {"rank", "1.5"}}));
    EXPECT_EQ(ranking[1], (engine::Json{{"name", ""}, {"score", "9"}, {"rank", ""}}));
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 12);
}

TEST_F(DataManagerHomeTest, MalformedRankingAnswersChangeNothing) {
    // Known values are put in first, since a new singleton has a null ranking and could not show
    // that old data survived.
    DataManagerHome::sharedDataManager()->setRankingJson(
        engine::Json::array({engine::Json{{"name", "kept"}}}));
    DataManagerHome::sharedDataManager()->setMyRank(4);
    // Besides broken JSON these include valid JSON of the wrong shape: no object at the top, a
    // list that is an object, and a rank without a list, which must not update the rank on its
    // own.
    const std::string answers[] = {
        "not json",
        "",
        "[]",
        "42",
        R"({"world_normal":{}})",
        R"({"myrank_normal":1})",
        R"({"world_normal":[)",
    };
    size_t requests = 0;
    for (const std::string& answer : answers) {
        answerWith(answer);
        DataManagerHome::sharedDataManager()->getRanking();
        waitForAnswers(++requests);
        EXPECT_EQ(DataManagerHome::sharedDataManager()->getRankingJson()[0]["name"], "kept") << answer;
        EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 4) << answer;
        // Each refused answer is reported exactly once, so the counter equals the number of
        // requests so far.
        EXPECT_EQ(delegate.unavailable, static_cast<int>(requests)) << answer;
    }
    EXPECT_EQ(delegate.rankings, 0);
}

TEST_F(DataManagerHomeTest, RewardAnswersAddTheirLeadingNumber) {
    struct Case {
        std::string answer;
        int coinsAfter;
    };
    const Case cases[] = {
        {"250", 350},
        {"abc", 100}, // no digits: nothing added, still notified
        {"30 coins", 130},
        {"-50", 100}, // a negative answer takes no coins
    };
    size_t requests = 0;
    for (const Case& c : cases) {
        // Each case starts from 100 again, so the results do not add up: 100 + 250 gives 350, and
        // "30 coins" gives 130 from its leading 30.
        SaveKeys::coinBalance.write(100);
        int rewardsBefore = delegate.rewards;
        answerWith(c.answer);
        DataManagerHome::sharedDataManager()->checkReward();
        waitForAnswers(++requests);
        EXPECT_EQ(SaveKeys::coinBalance.read(), c.coinsAfter) << c.answer;
        EXPECT_EQ(delegate.rewards, rewardsBefore + 1) << c.answer;
    }
}

TEST_F(DataManagerHomeTest, AFailedRequestChangesNothingAndOnlyTheRankingsIsReported) {
    RankingServer::setBaseUrl(LocalHttpServer::unusedBaseUrl());
    SaveKeys::coinBalance.write(100);
    DataManagerHome::sharedDataManager()->checkReward();
    DataManagerHome::sharedDataManager()->getRanking();
    // waitForAnswers cannot be used here, because these requests never reach the fixture's server
    // and its count would stay at 0.
    ASSERT_TRUE(pumpUntil([] { return engine::HttpClient::instance().getPendingCount() == 0; }));
    EXPECT_EQ(SaveKeys::coinBalance.read(), 100);
    EXPECT_EQ(delegate.rewards, 0);
    EXPECT_EQ(delegate.rankings, 0);
    // Two requests failed but only one report arrives: the ranking has a callback for failure,
    // while a failed reward check stays silent.
    EXPECT_EQ(delegate.unavailable, 1);
    EXPECT_TRUE(DataManagerHome::sharedDataManager()->getRankingJson().is_null());
}

TEST_F(DataManagerHomeTest, DeletingTheSingletonDropsAnswersInFlight) {
    answerWith(R"({"world_normal":[],"myrank_normal":1})");
    server.holdAnswers();
    DataManagerHome::sharedDataManager()->getRanking();
    ASSERT_TRUE(server.waitForRequests(1));

    DataManagerHome::deleteInstance();
    server.releaseAnswers();
    // The condition is never true, so the loop runs for the full 200 ms and a late answer has time
    // to show up. The result is false by design and is ignored.
    pumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(delegate.rankings, 0);
    // This call creates a new instance, so null also shows that the old request did not write into
    // its successor.
    EXPECT_TRUE(DataManagerHome::sharedDataManager()->getRankingJson().is_null());
    EXPECT_EQ(engine::HttpClient::instance().getPendingCount(), 0u);
}

} // namespace

TEST_F(DataManagerHomeTest, AHostileAnswerCostsAtMostWhatTheBoardShowsAndOneLineOfTheLog) {
    // 10,000 rows keep only the board's 100; the log shows the answer's start only.
    std::string rows;
    for (int i = 0; i < 10000; ++i) {
        // A row has 35 characters, so 10,000 rows with their commas make 359,999. That is below
        // the 1 MiB limit, so this answer is received whole and only the row limit cuts it.
        rows += std::string(rows.empty() ? "" : ",") + R"({"name":"n","score":"1","rank":"1"})";
    }
    answerWith(R"({"world_normal":[)" + rows + R"(],"myrank_normal":7})");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(1);
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getRankingJson().size(), DataManagerHome::SHOWN_ENTRIES);
    EXPECT_EQ(DataManagerHome::sharedDataManager()->getMyRank(), 7);
    for (const std::string& line : logLines) {
        EXPECT_LT(line.size(), 400u) << line.substr(0, 80);
    }

    // An answer above 1 MiB stops its transfer: nothing is stored, and the log says why in a line
    // (the engine's and the failure's own) instead of holding the answer.
    logLines.clear();
    // Leading spaces are legal in JSON, so this would parse as an empty object if it were
    // received. At 2,097,152 spaces it is twice the limit, and its size alone stops it.
    answerWith(std::string(2 * 1024 * 1024, ' ') + "{}");
    DataManagerHome::sharedDataManager()->getRanking();
    waitForAnswers(2);
    // Still the one notification from the first answer.
    EXPECT_EQ(delegate.rankings, 1);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("larger than 1048576 bytes") != std::string::npos;
    }));
    for (const std::string& line : logLines) {
        EXPECT_LT(line.size(), 400u) << line.substr(0, 80);
    }
}
