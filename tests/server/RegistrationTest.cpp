/*
 * Registers players over HTTP and checks the ids they get, the names that are kept and the
 * requests that are refused. Names are followed the whole way: form-encoded in the request body,
 * stored, then read back from the ranking's JSON. The cases are parameterized, so they run once
 * for each store the macro instantiates, and they look at the store's statistics to see what a
 * request really left behind.
 */
#include "server/support/StoreTest.h"

#include <nlohmann/json.hpp>

#include <set>

using namespace zerbtest;

namespace {

class RegistrationTest : public StoreTest {};
ZERB_INSTANTIATE_STORE_TEST(RegistrationTest);

std::string repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

} // namespace

TEST_P(RegistrationTest, EveryRegistrationGetsItsOwnIdInTheTwoFieldAnswer) {
    // registerPlayer checks the answer: 19 digits, the first not 0, a comma, one more field.
    std::set<std::string> ids;
    for (int i = 0; i < 100; ++i) {
        const std::string id = server().registerPlayer("player" + std::to_string(i));
        ASSERT_FALSE(id.empty());
        EXPECT_TRUE(ids.insert(id).second) << "id issued twice: " << id;
    }
    EXPECT_EQ(store().statistics().players, 100);
    // Registering gives no score, so a new player counts as a player but is not ranked.
    EXPECT_EQ(store().statistics().rankedPlayers, 0);
}

TEST_P(RegistrationTest, NamesArriveAsOneValueAndAreShownAsStored) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    // An encoded & or = stays part of the name, while a bare + means a space. The cap counts
    // characters, not bytes: 40 emoji of 4 bytes each are cut to 32, which is still 128 bytes.
    const struct {
        std::string formName; // as it travels in the body
        std::string shown;    // as the ranking lists it
    } cases[] = {
        {formEncode("Tom&Jerry"), "Tom&Jerry"},
        {formEncode("a=b&name=c"), "a=b&name=c"},
        {formEncode("1+1"), "1+1"},
        {"two+words", "two words"},
        {formEncode("a,b,c"), "a,b,c"},
        {formEncode("\xE5\x90\x8D\xE7\x84\xA1\xE3\x81\x97\xE3\x81\x95\xE3\x82\x93"),
         "\xE5\x90\x8D\xE7\x84\xA1\xE3\x81\x97\xE3\x81\x95\xE3\x82\x93"},
        {formEncode(repeat(emoji, 40)), repeat(emoji, 32)},
        {formEncode(repeat("x", 500)), repeat("x", 32)},
        {formEncode("tab\tnew\nline"), "tabnewline"},
        {"", ""},
        {formEncode("\"quoted\" \\ </script>"), "\"quoted\" \\ </script>"},
    };
    const int count = static_cast<int>(std::size(cases));
    for (int i = 0; i < count; ++i) {
        // Distinct scores put the players in the order of the table.
        server().addPlayerWithScore(cases[i].formName, 1000 - i);
    }
    const Reply ranking = server().post(ServerHarness::kRanking, "uid=0");
    ASSERT_EQ(ranking.status, 200);
    const nlohmann::json world = nlohmann::json::parse(ranking.body).at("world_normal");
    // Checked before indexing. The table must also stay within the number of rows the server
    // lists, or this fails.
    ASSERT_EQ(world.size(), std::size(cases));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(world[i].at("name").get<std::string>(), cases[i].shown) << "case " << i;
    }
}

TEST_P(RegistrationTest, AnInvalidNameIsRefusedAndNothingIsStored) {
    // The first three decode to invalid UTF-8: bytes that never occur, a cut sequence and a
    // surrogate. The others carry no value for name, which differs from the empty name that the
    // test above registers.
    for (const char* body : {"name=%FF%FE", "name=ok%C3", "name=%ED%A0%80", "name", "nickname=x", ""}) {
        const Reply reply = server().post(ServerHarness::kRegistration, body);
        EXPECT_EQ(reply.status, 400) << body;
        // No comma: the game stores nothing from an answer that does not split into two fields.
        EXPECT_EQ(reply.body.find(','), std::string::npos) << reply.body;
    }
    EXPECT_EQ(store().statistics().players, 0);
}
