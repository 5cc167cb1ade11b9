/*
 * Runs whole headless game sessions inside the test process and checks what they leave behind:
 * exit code, state dump, save trace, screenshot, store and notifications. Each test fills a
 * CommandLine as a player's options would and hands it to a GameSession, whose run returns once
 * the set number of frames has passed or the start has failed. The sessions share process-wide
 * state with the tests, such as the writable path, the translations and the locale variables, so
 * parts of it are put back afterwards. Data goes to a folder below a FreshSaveState.
 */
#include "host/desktop/GameSession.h"

#include "engine/data/Json.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translations.h"
#include "game/store/FreshSaveState.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/NotificationStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The first node of `tree` (depth first) whose class is `className`, or nullptr.
const engine::Json* findNode(const engine::Json& tree, const std::string& className) {
    // A value that is not an object, such as null, has no class or children and simply ends this
    // branch of the search.
    if (!tree.is_object()) {
        return nullptr;
    }
    if (tree.value("class", "") == className) {
        return &tree;
    }
    if (auto children = tree.find("children"); children != tree.end()) {
        for (const engine::Json& child : *children) {
            // The first hit is passed straight up through the recursion. The pointer refers into
            // `tree`, so it is valid only as long as the caller's Json lives.
            if (const engine::Json* found = findNode(child, className)) {
                return found;
            }
        }
    }
    return nullptr;
}

TEST(GameSession, AHeadlessRunPlaysItsInputAndDumpsItsState) {
    FreshSaveState folder;
    const std::string& dir = folder.getFolder();
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the session reads it. The malformed third line checks that reading
    // goes on to the background and foreground lines after it.
    std::ofstream(dir + "/input.jsonl") << "{\"frame\":30,\"touch\":\"began\",\"id\":0,\"x\":568,\"y\":426}\n"
                                           "{\"frame\":32,\"touch\":\"ended\",\"id\":0,\"x\":568,\"y\":426}\n"
                                           "this line is skipped\n"
                                           "{\"frame\":100,\"app\":\"background\"}\n"
                                           "{\"frame\":105,\"app\":\"foreground\"}\n";
    CommandLine options;
    options.headless = true;
    options.frames = 120;
    options.dataDir = dir + "/data";
    options.inputFile = dir + "/input.jsonl";
    options.dumpFile = dir + "/dump.json";
    options.saveTraceFile = dir + "/trace.jsonl";
    // Frame 10 comes before the touch at frame 30, so the picture is taken before the battle is
    // entered.
    options.screenshots = {{10, dir + "/title.png"}};
    options.name = "tester";
    options.seed = 7;
    options.resources = ZERB_RESOURCE_ROOT;
    options.server = "http://127.0.0.1:1";
    EXPECT_EQ(GameSession(options).run(), 0);

    std::ifstream dumpFile(options.dumpFile);
    std::stringstream text;
    text << dumpFile.rdbuf();
    std::optional<engine::Json> dump = engine::parseJson(text.str(), "dump");
    ASSERT_TRUE(dump && dump->is_object()) << text.str();
    // The five frames in the background do not run.
    EXPECT_EQ((*dump)["frame"], 115);
    // An exact count: it has to be changed together with the number of values that the dump
    // reports. They are reported even though the store began empty, as the trace below shows.
    EXPECT_EQ((*dump)["saved"].size(), 46u);
    EXPECT_EQ((*dump)["saved"]["userId"], "0");
    EXPECT_NE(findNode((*dump)["scene"], "SceneGame"), nullptr)
        << "the touch at frame 30 led into the battle";
    EXPECT_TRUE((*dump)["battle"].is_object()) << "the battle describes its state";

    // A first player's title and help write nothing: the trace holds the empty store it started with.
    std::ifstream traceFile(options.saveTraceFile);
    // Only the first trace line is compared, and as parsed Json, so spacing and key order don't
    // matter.
    std::string firstLine;
    std::getline(traceFile, firstLine);
    EXPECT_EQ(engine::Json::parse(firstLine), engine::Json::parse(R"({"frame":0,"saved":{}})"));

    EXPECT_TRUE(std::filesystem::exists(options.dataDir + "/save.db"));
    EXPECT_GT(std::filesystem::file_size(dir + "/title.png"), 0u);
    NotificationStore notifications(options.dataDir + "/" + DesktopHost::NOTIFICATION_FILE);
    EXPECT_EQ(notifications.getPending().size(), 2u);

    // The session opened the store in its data folder; give the test's own back.
    engine::FileUtils::instance().setWritablePath("");
}

// The resource root is a folder without the game's resources. The run must fail with 1, name the
// option that helps, and stop before it creates a store.
TEST(GameSession, WithoutItsResourcesTheGameDoesNotStart) {
    FreshSaveState folder;
    CommandLine options;
    options.headless = true;
    options.frames = 10;
    options.dataDir = folder.getFolder() + "/data";
    options.resources = folder.getFolder();
    // Capturing has to begin before the run, or the message would go to the real stderr and be
    // missed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameSession(options).run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--resources"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(options.dataDir + "/save.db")) << "nothing was started";
}

/// Sets the locale variables for as long as it lives, then puts back what was there.
class LocaleVariables {
public:
    // Saves and clears the three variables before setting two of them. LC_MESSAGES thus stays
    // unset, and the environment of whoever runs the tests can't decide a case.
    LocaleVariables(const char* all, const char* lang) {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        set("LC_ALL", all);
        set("LANG", lang);
    }
    ~LocaleVariables() {
        // `m_saved` was filled in the order of NAMES, so the same index pairs a name with its old
        // value. A variable that was unset before is unset again rather than set to an empty
        // string.
        for (size_t k = 0; k < std::size(NAMES); ++k) {
            set(NAMES[k], m_saved[k] ? m_saved[k]->c_str() : nullptr);
        }
    }

private:
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

TEST(GameSession, TheLanguageIsTheOneAskedForElseTheSystemsElseJapanese) {
    struct Case {
        const char* option;
        const char* lcAll;
        const char* lang;
        const char* language;
        const char* shownText;
    };
    // A given option beats the environment, and LC_ALL beats LANG: en_GB over ja_JP gives "en". A
    // system language the game lacks, such as de_DE, gives "ja", as does having no locale at all.
    const Case cases[] = {
        {"", nullptr, "en_US.UTF-8", "en", "Yes"},  {"", nullptr, "ja_JP.UTF-8", "ja", "はい"},
        {"", nullptr, "de_DE.UTF-8", "ja", "はい"}, {"", nullptr, nullptr, "ja", "はい"},
        {"", "en_GB.UTF-8", "ja_JP", "en", "Yes"},  {"ja", nullptr, "en_US.UTF-8", "ja", "はい"},
        {"en", nullptr, "ja_JP", "en", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--lang ") + c.option + ", LC_ALL " + (c.lcAll ? c.lcAll : "unset") +
                     ", LANG " + (c.lang ? c.lang : "unset"));
        FreshSaveState folder;
        // Must exist before the session runs, since the language is chosen during the run; it
        // restores the variables at the end of each pass.
        LocaleVariables locale(c.lcAll, c.lang);
        CommandLine options;
        options.headless = true;
        options.frames = 1;
        options.dataDir = folder.getFolder() + "/data";
        options.resources = ZERB_RESOURCE_ROOT;
        options.server = "http://127.0.0.1:1";
        options.language = c.option;
        EXPECT_EQ(GameSession(options).run(), 0);
        EXPECT_EQ(engine::Translations::instance().getLanguage(), c.language);
        EXPECT_EQ(engine::tr("はい"), c.shownText);
        // The chosen language is process-wide, so it is reset to keep one case from deciding the
        // next.
        engine::Translations::instance().reset();
    }
}

} // namespace
