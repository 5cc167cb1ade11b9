/*
 * Checks how the folder with the game's resources is chosen from the command line, the environment
 * and a list of usual places. The fixture builds small folders in a temporary place, some with the
 * one file that marks them as the game's. The tests then compare the folder found and the wording
 * of the error.
 */
#include "host/desktop/ResourceFolder.h"

#include "game/store/FreshSaveState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ResourceFolderTest : public ::testing::Test {
protected:
    /// A folder under the test's own that holds the game's title sheet (or not).
    std::string folder(const std::string& name, bool holdsTheGame) const {
        std::filesystem::path path = std::filesystem::path(temp.getFolder()) / name;
        std::filesystem::create_directories(path / "image");
        if (holdsTheGame) {
            // This one file is what makes a folder pass as the game's in these tests; its content
            // is a bare stub.
            std::ofstream(path / "image/common-hd.plist") << "<plist/>";
        }
        return path.string();
    }

    FreshSaveState temp;
};

TEST_F(ResourceFolderTest, AToldFolderIsUsedOrRefusedButNeverSkipped) {
    const std::string game = folder("game", true);
    const std::string empty = folder("empty", false);
    const std::string installed = folder("installed", true);
    struct Case {
        std::string commandLine;
        std::string environment;
        std::string expected;
        /// A part of the error, when nothing is found.
        std::string error;
    };
    // The command line wins over the environment. A folder told by either is final: when it
    // doesn't hold the game, the result is empty and the error names the folder and who told it,
    // although "installed" stands ready among the usual places. The last row tells nothing, so the
    // list is tried in order, past "empty" to "installed".
    const Case cases[] = {
        {game, "", game, ""},
        {"", game, game, ""},
        {game, empty, game, ""},
        {empty, "", "", empty + " (--resources) does not hold the game's resources"},
        {"", empty, "", empty + " (ZERB_RESOURCES) does not hold the game's resources"},
        {"", "", installed, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string found = ResourceFolder::find({c.commandLine, c.environment, {empty, installed}}, error);
        EXPECT_EQ(found, c.expected) << c.commandLine << " | " << c.environment;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(ResourceFolderTest, WithoutAnyFolderTheErrorSaysWhereItLookedAndHowToTellIt) {
    const std::string empty = folder("empty", false);
    std::string error;
    EXPECT_EQ(ResourceFolder::find({"", "", {empty, "/no/such/folder"}}, error), "");
    // The message has to list every place tried and both ways of telling the game a folder.
    for (const std::string& part : {empty, std::string("/no/such/folder"), std::string("--resources DIR"),
                                    std::string("ZERB_RESOURCES")}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
    }
}

TEST(ResourceFolder, ThisGameLooksBesideItsInstallationAndInItsSourceTree) {
    ResourceFolder::Search search = ResourceFolder::forThisGame("");
    // Guards the indexes 0 and 1 and the call of back() below.
    ASSERT_GE(search.usualPlaces.size(), 2u);
    EXPECT_TRUE(search.usualPlaces[0].ends_with("share/zerb/Resources")) << search.usualPlaces[0];
    // Compared as paths and not as text, so a doubled slash makes no difference.
    EXPECT_EQ(std::filesystem::path(search.usualPlaces[1]), std::filesystem::path(ZERB_RESOURCE_ROOT));
    EXPECT_TRUE(search.usualPlaces.back().ends_with("share/zerb/Resources")) << search.usualPlaces.back();
}

} // namespace
