/*
 * Sends requests and compares the log lines they leave, for their shape, for the masking of user
 * ids and for text a client tries to smuggle in. Requests go out first and the lines are fetched
 * afterwards by their expected number, so a test must count each request it makes, registrations
 * included.
 */
#include "server/support/RawConnection.h"
#include "server/support/StoreTest.h"

#include <regex>

using namespace zerbtest;

namespace {

class RequestLogTest : public StoreTest {};
ZERB_INSTANTIATE_STORE_TEST(RequestLogTest);

} // namespace

TEST_P(RequestLogTest, EveryRequestGetsOneLineWithMethodPathStatusAndDuration) {
    const std::string id = server().registerPlayer("Ann");
    // No player has this id, hence the 403 below; the line still names the user, masked.
    server().post(ServerHarness::kSendScore, "userid=1234567890123456789&high=5");
    server().send("GET", ServerHarness::kRanking, "");
    server().post("/nowhere", "");

    const std::vector<std::string> lines = server().logLines(4);
    ASSERT_EQ(lines.size(), 4u);
    // The whole line has to match, so extra text at the end fails too. The user group includes its
    // leading space, and when it is absent it compares equal to the empty string.
    const std::regex shape(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (\S+) (\S+) (\d{3}) \d+\.\d\dms( user=\S+)?)");
    const struct {
        const char* method;
        const char* path;
        const char* status;
        const char* user;
    } expected[] = {
        {"POST", "/Zerb/registration.php", "200", ""},
        {"POST", "/Zerb/sendscore.php", "403", " user=1234***"},
        {"GET", "/Zerb/ranking_json.php", "405", ""},
        {"POST", "/nowhere", "404", ""},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, shape)) << lines[i];
        EXPECT_EQ(match[1], expected[i].method);
        EXPECT_EQ(match[2], expected[i].path);
        EXPECT_EQ(match[3], expected[i].status);
        EXPECT_EQ(match[4], expected[i].user);
    }
}

TEST_P(RequestLogTest, UserIdsNeverAppearInFull) {
    const std::string id = server().registerPlayer("Ann");
    ASSERT_TRUE(store().grantReward(id, 5));
    server().post(ServerHarness::kSendScore, "userid=" + id + "&high=10");
    server().post(ServerHarness::kRanking, "uid=" + id);
    server().post(ServerHarness::kCheckReward, "uid=" + id);
    server().post(ServerHarness::kSendScore, "userid=" + id + "&high=bad");
    // Here the id travels in the URL's query and the body is empty, so a log that wrote the full
    // request target would leak it.
    server().post(ServerHarness::kSendScore + std::string("?userid=") + id, "");

    const std::vector<std::string> lines = server().logLines(6);
    EXPECT_EQ(lines.size(), 6u);
    int masked = 0;
    for (const std::string& line : lines) {
        // Looks for the 15 digits after the four that may be shown. Searching for the whole id
        // would miss a line that prints only its tail.
        EXPECT_EQ(line.find(id.substr(4)), std::string::npos) << line;
        masked += line.find("user=" + id.substr(0, 4) + "***") != std::string::npos;
    }
    // Six lines, but the registration names no user, as the test above shows, so one of the five
    // requests that carry an id is logged without one.
    EXPECT_EQ(masked, 4);
}

TEST_P(RequestLogTest, WhatClientsSendCannotForgeLogLines) {
    RawConnection connection(server().port());
    // Decoded, %0A would start a new line that looks like a genuine entry, and %1B would begin a
    // terminal colour code. The raw connection sends the path exactly as written here.
    connection.send("POST /evil%0A2030-01-01T00:00:00.000Z%20POST%20/fake%1B[31m HTTP/1.1\r\nHost: x\r\n"
                    "Content-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(connection.receiveAnswer().starts_with("HTTP/1.1 404"));

    const std::vector<std::string> lines = server().logLines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    EXPECT_EQ(lines[0].find('\x1B'), std::string::npos);
    // The path stays recognizable in its encoded form; it is not dropped or cut at the line break.
    EXPECT_NE(lines[0].find("/evil%0A2030"), std::string::npos) << lines[0];
}
