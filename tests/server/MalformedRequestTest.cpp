/*
 * Sends requests the server must refuse and checks that each gets the right error and leaves no
 * trace in the data. The first test goes through a table of well-formed HTTP requests with bad
 * content, comparing a snapshot of the visible state after each one. The second writes raw bytes
 * to a socket, for input an HTTP client would not produce, and then checks that the server still
 * works.
 */
#include "server/support/RawConnection.h"
#include "server/support/StoreTest.h"

using namespace zerbtest;

namespace {

class MalformedRequestTest : public StoreTest {
protected:
    /// Everything a refused request could have changed, as the game and the operator see it.
    std::string snapshot() {
        // Needs m_userId to be set first. The queued reward is left out on purpose: asking for it
        // pays it out, so reading it here would itself change the state.
        const ranking::StoreStatistics statistics = store().statistics();
        return std::to_string(statistics.players) + "/" + std::to_string(statistics.rankedPlayers) + " " +
               server().post(ServerHarness::kRanking, "uid=" + m_userId).body;
    }

    std::string m_userId;
};
ZERB_INSTANTIATE_STORE_TEST(MalformedRequestTest);

struct BadRequest {
    std::string method;
    std::string path;
    std::string body;
    int status;
    // Last and with a default, so that most table rows can leave it out.
    std::string contentType = "application/x-www-form-urlencoded";
};

} // namespace

TEST_P(MalformedRequestTest, IsRefusedWithA4xxAndChangesNothing) {
    m_userId = server().addPlayerWithScore("Ann", 500);
    // Queued so that a refused reward check that still took the reward would be noticed at the end
    // of the test.
    ASSERT_TRUE(store().grantReward(m_userId, 70));
    const std::string& id = m_userId;
    // Copied into strings so that the table can build paths and queries with +.
    const std::string kRegistration = ServerHarness::kRegistration;
    const std::string kRanking = ServerHarness::kRanking;
    const std::string kCheckReward = ServerHarness::kCheckReward;
    const std::string kSendScore = ServerHarness::kSendScore;

    // Several scores are other spellings of 900 or nearly so: 9e2 and 0x384 both equal 900, yet
    // only plain digits count. %2B900 decodes to "+900", while a bare +900 decodes to " 900".
    // 2147483648 is one above the largest 32-bit signed value. The id cut to 18 characters still
    // reads as an id but names no player, hence 403 and not 400. Fields in the query string are
    // not read, so that row counts as an empty body. A known path with another method gives 405,
    // and paths must match exactly, including case.
    const BadRequest cases[] = {
        // registration
        {"POST", kRegistration, "", 400},
        {"POST", kRegistration, "nickname=Bob", 400},
        {"POST", kRegistration, "name", 400},
        {"POST", kRegistration, "name=%FFBob", 400},
        {"POST", kRegistration, "name=Bob%", 400},
        {"POST", kRegistration, "name=%zzBob", 400},
        {"POST", kRegistration, "name=Bob&name=Cid", 400},
        {"POST", kRegistration, "name=" + std::string(5000, 'x'), 413},
        // score upload
        {"POST", kSendScore, "userid=" + id, 400},
        {"POST", kSendScore, "high=900", 400},
        {"POST", kSendScore, "userid=" + id + "&high=", 400},
        {"POST", kSendScore, "userid=" + id + "&high=-900", 400},
        {"POST", kSendScore, "userid=" + id + "&high=%2B900", 400},
        {"POST", kSendScore, "userid=" + id + "&high=+900", 400},
        {"POST", kSendScore, "userid=" + id + "&high=900.0", 400},
        {"POST", kSendScore, "userid=" + id + "&high=9e2", 400},
        {"POST", kSendScore, "userid=" + id + "&high=0x384", 400},
        {"POST", kSendScore, "userid=" + id + "&high=abc", 400},
        {"POST", kSendScore, "userid=" + id + "&high=2147483648", 400},
        {"POST", kSendScore, "userid=" + id + "&high=99999999999999999999999", 400},
        {"POST", kSendScore, "userid=" + id + "&high=900&high=901", 400},
        {"POST", kSendScore, "userid=" + id + "x&high=900", 400},
        {"POST", kSendScore, "userid=&high=900", 400},
        {"POST", kSendScore, "userid=" + id.substr(0, 18) + "&high=900", 403},
        {"POST", kSendScore + "?userid=" + id + "&high=900", "", 400},
        {"POST", kSendScore, "userid=" + id + "&high=900", 400, "multipart/form-data; boundary=x"},
        // ranking and reward check
        {"POST", kRanking, "", 400},
        {"POST", kRanking, "uid=abc", 400},
        {"POST", kRanking, "uid=" + std::string(40, '1'), 400},
        {"POST", kCheckReward, "", 400},
        {"POST", kCheckReward, "userid=" + id, 400},
        {"POST", kCheckReward, "uid=" + id + "&uid=" + id, 400},
        {"POST", kCheckReward, "uid=" + id + "%", 400},
        // methods and paths
        {"GET", kRegistration, "", 405},
        {"GET", kSendScore + "?userid=" + id + "&high=900", "", 405},
        {"HEAD", kRanking, "", 405},
        {"PUT", kSendScore, "userid=" + id + "&high=900", 405},
        {"DELETE", kCheckReward, "uid=" + id, 405},
        {"OPTIONS", kCheckReward, "", 405},
        {"POST", "/Zerb/unknown.php", "uid=" + id, 404},
        {"POST", "/Zerb/sendscore.phpx", "userid=" + id + "&high=900", 404},
        {"POST", "/Zerb/sendscoreXphp", "userid=" + id + "&high=900", 404},
        {"POST", "/zerb/sendscore.php", "userid=" + id + "&high=900", 404},
        {"POST", "/Zerb/checkReward.php/extra", "uid=" + id, 404},
        {"GET", "/", "", 404},
    };

    const std::string before = snapshot();
    for (const BadRequest& c : cases) {
        // Cut to 60 characters so that the 5000-byte name does not flood the failure message.
        const std::string what = c.method + " " + c.path.substr(0, 60) + " \"" + c.body.substr(0, 60) + "\"";
        const Reply reply = server().send(c.method, c.path, c.body, c.contentType);
        EXPECT_EQ(reply.status, c.status) << what;
        // An answer to HEAD has no body in HTTP, so there is nothing to examine.
        if (c.method != "HEAD") {
            // The game reads a reward answer's leading digits and splits a registration answer at
            // commas: a refusal must look like neither.
            EXPECT_TRUE(reply.body.starts_with("error: ")) << what << " answered \"" << reply.body << "\"";
            EXPECT_EQ(reply.body.find(','), std::string::npos) << what;
        }
        // Compared after each request and not once at the end, so a failure points at the request
        // that caused the change.
        EXPECT_EQ(snapshot(), before) << what;
    }
    // No refused request consumed the queued reward.
    EXPECT_EQ(server().post(ServerHarness::kCheckReward, "uid=" + id).body, "70");
}

TEST_P(MalformedRequestTest, GarbageOnTheWireGetsAnErrorAndTheServerGoesOn) {
    // The last entry has an explicit length of 8, four odd bytes and two line ends, because it
    // starts with a zero that would otherwise end the string at once.
    const std::string garbage[] = {
        "GARBAGE\r\n\r\n",
        "POST /Zerb/sendscore.php HTTP/1.1\r\nContent-Length: nonsense\r\n\r\n",
        "POST /Zerb/sendscore.php HTTP/9.9\r\n\r\n",
        "POST /Zerb/sendscore.php HTTP/1.1\r\n" + std::string(10000, 'X') + ": y\r\n\r\n",
        std::string("\0\x01\x02\xFF\r\n\r\n", 8),
    };
    for (const std::string& bytes : garbage) {
        // A new connection for each entry, since the server may close one after bytes it cannot
        // parse.
        RawConnection connection(server().port());
        connection.send(bytes);
        const std::string answer = connection.receiveAnswer();
        // Any 4xx will do; the exact code depends on where parsing gives up.
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 4"))
            << bytes.substr(0, 40) << " answered " << answer.substr(0, 80);
    }
    {
        // A client that promises more body than it sends and hangs up.
        RawConnection connection(server().port());
        // Announces 100 bytes but sends the 8 of "userid=1". The connection is then closed by the
        // end of the block, while the server is still owed 92.
        connection.send("POST /Zerb/sendscore.php HTTP/1.1\r\nContent-Length: 100\r\n\r\nuserid=1");
    }
    const std::string id = server().registerPlayer("StillHere");
    EXPECT_FALSE(id.empty());
    // The player just registered is the only one, so none of the broken requests created another.
    EXPECT_EQ(store().statistics().players, 1);
}
