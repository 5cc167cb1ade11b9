/*
 * Runs a DesktopHost against scripted dialogs instead of real ones, so a test picks the answer in
 * advance and then reads what the player would have been shown. The fixture owns what the host
 * touches: a save folder of its own, the dialogs, a counter that the quit callback raises, and the
 * captured log lines. A test sets the answers first, builds a host through makeHost, calls one of
 * its entry points and then checks the recorded questions, notes, log or saved keys. Tests that
 * compare wording choose the language before that. Registration also needs the Director's main
 * loop to run, because it does its work in a later frame.
 */
#include "host/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translations.h"
#include "game/online/DataManagerHome.h"
#include "game/online/RankingServer.h"
#include "game/store/FreshSaveState.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/DesktopDialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// Answers the host's dialogs as the test says and remembers what they showed.
class ScriptedDialogs : public DesktopDialogs {
public:
    // Read when a question is asked, so it must be set before the host call; changing it
    // afterwards does not affect a question that was already answered.
    bool answerYes = false;
    bool clipboardWorks = true;
    std::string nameAnswer;
    std::vector<std::string> questions;
    std::vector<std::string> notes;
    std::string clipboard;
    std::string suggestedName;

    /// Questions are answered at once unless `answerLater` holds them in `pending`.
    bool answerLater = false;
    // Callbacks in the order asked. Calling one does not remove it, so the size counts the
    // questions held so far and the second question is `pending[1]` even after the first was
    // answered.
    std::vector<std::function<void(bool)>> pending;

    // Holds the captions of the latest question only, the yes caption first.
    std::vector<std::string> answerCaptions;

    void askYesNo(const std::string& message, const std::string& yesLabel, const std::string& noLabel,
                  std::function<void(bool)> answered) override {
        questions.push_back(message);
        answerCaptions = {yesLabel, noLabel};
        if (answerLater) {
            pending.push_back(std::move(answered));
        } else {
            answered(answerYes);
        }
    }
    void tell(const std::string& message) override { notes.push_back(message); }
    // A failed copy leaves the earlier clipboard text in place and returns false, which is the
    // host's cue to show the text itself in its note.
    bool copyToClipboard(const std::string& text) override {
        if (clipboardWorks) {
            clipboard = text;
        }
        return clipboardWorks;
    }
    // Keeps the suggestion so that a test can tell whether the host asked at all. An empty
    // `nameAnswer` stands for a player who typed nothing.
    std::string askForName(const std::string& suggestion) override {
        suggestedName = suggestion;
        return nameAnswer;
    }
};

class DesktopHostTest : public ::testing::Test {
protected:
    // The level is lowered to Debug so that lesser messages reach the sink as well. The sink
    // captures `this`, so it must not outlive the fixture; TearDown removes it.
    void SetUp() override {
        engine::log::setMinimumLevel(engine::log::Level::Debug);
        engine::log::setSink([this](engine::log::Level, const std::string&, const std::string& text) {
            logLines.push_back(text);
        });
    }
    // Undoes the process-wide changes: the sink goes first, since it writes into this fixture's
    // `logLines`, then the level returns to Warning. The DataManagerHome instance and requests
    // still under way, which registration can leave behind, are dropped so that they don't carry
    // over into the next test.
    void TearDown() override {
        engine::log::setSink({});
        engine::log::setMinimumLevel(engine::log::Level::Warning);
        DataManagerHome::deleteInstance();
        engine::HttpClient::instance().cancelAll();
    }
    // The callback counts into `quits` instead of ending the process, which would take the test
    // run with it. The notification file lies in the fixture's folder, where a test can open it
    // again by the same path.
    DesktopHost makeHost(std::string presetName = "") {
        return DesktopHost(dialogs, folder.getFolder() + "/notifications.json", std::move(presetName),
                           [this] { ++quits; });
    }
    /// The game's resources hold the translation tables.
    static void useLanguage(const std::string& language) {
        engine::FileUtils::instance().setResourceRoot(ZERB_RESOURCE_ROOT);
        engine::Translations::instance().use(language);
    }
    // Searches the lines gathered since `logLines` was last cleared; a match anywhere within a
    // line is enough.
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared before the other members and therefore destroyed after them.
    FreshSaveState folder;
    ScriptedDialogs dialogs;
    int quits = 0;
    std::vector<std::string> logLines;
};

TEST_F(DesktopHostTest, EachAdvertisementCallWritesOneLogLine) {
    DesktopHost host = makeHost();
    const std::function<void(DesktopHost&)> calls[] = {
        [](DesktopHost& h) { h.showAdView(); },   [](DesktopHost& h) { h.hideAdView(); },
        [](DesktopHost& h) { h.showGameFeat(); }, [](DesktopHost& h) { h.hideGameFeat(); },
        [](DesktopHost& h) { h.showAidAd(); },
    };
    for (const auto& call : calls) {
        // Cleared before the call so that lines from building the host or from the previous call
        // don't count towards the one expected.
        logLines.clear();
        call(host);
        EXPECT_EQ(logLines.size(), 1u);
    }
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.notes.empty());
}

TEST_F(DesktopHostTest, TheReviewDialogsDoneAnswerStoresTheReview) {
    DesktopHost host = makeHost();
    // The declined question comes first: the key must still read 0 after it, which shows that
    // asking alone stores nothing.
    dialogs.answerYes = false;
    host.reviewAlert();
    EXPECT_EQ(SaveKeys::reviewDone.read(), 0);
    dialogs.answerYes = true;
    host.reviewAlert();
    EXPECT_EQ(SaveKeys::reviewDone.read(), 1);
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(DesktopHostTest, TheQuitQuestionEndsTheProgramOnlyOnYes) {
    useLanguage("en");
    DesktopHost host = makeHost();
    dialogs.answerYes = false;
    host.showFinish();
    EXPECT_EQ(quits, 0);
    dialogs.answerYes = true;
    host.showFinish();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"Quit Zerb?", "Quit Zerb?"}));
}

TEST_F(DesktopHostTest, TheQuitQuestionIsAskedOnceWhileItWaitsForItsAnswer) {
    DesktopHost host = makeHost();
    dialogs.answerLater = true;
    host.showFinish();
    host.askToQuit();
    // Both entry points lead to the same question, so the second call adds nothing while the first
    // is unanswered. The size is asserted before indexing, as `pending[0]` would be out of range
    // on an empty list.
    ASSERT_EQ(dialogs.pending.size(), 1u) << "closing the window again does not ask twice";
    dialogs.pending[0](false);
    EXPECT_EQ(quits, 0);
    host.askToQuit();
    ASSERT_EQ(dialogs.pending.size(), 2u) << "once answered, it can be asked again";
    dialogs.pending[1](true);
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopHostTest, TheQuestionsNotesAndSharedTextAreInThePlayersLanguage) {
    struct Case {
        const char* language;
        std::string quit;
        std::vector<std::string> reviewAnswers;
        std::string shared;
        std::string copiedNote;
        std::string shopNote;
    };
    const Case cases[] = {
        {"ja",
         "Zerbをおわりますか?",
         {"レビューした", "あとで"},
         "Zerbでハイスコア12,345点! 1回のバトルでGを678匹たおしたよ! #Zerb",
         "クリップボードにコピーしたよ",
         "コインはバトルでかせげるよ"},
        {"en",
         "Quit Zerb?",
         {"Review done", "Not now"},
         "Zerb: high score 12,345, 678 bugs crushed in one battle! #Zerb",
         "Copied to the clipboard",
         "Coins are earned by playing"},
    };
    for (const Case& c : cases) {
        useLanguage(c.language);
        dialogs.questions.clear();
        dialogs.notes.clear();
        DesktopHost host = makeHost();
        host.askToQuit();
        // Checked before reviewAlert, which adds a second question to the same list.
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0], c.quit);
        host.reviewAlert();
        EXPECT_EQ(dialogs.answerCaptions, c.reviewAnswers) << c.language;
        host.tweetDialog(12345, 678);
        EXPECT_EQ(dialogs.clipboard, c.shared);
        host.showShop();
        // The order follows the calls: the sharing note is at index 0 and the shop note at index
        // 1.
        ASSERT_EQ(dialogs.notes.size(), 2u) << c.language;
        // `rfind` with position 0 can match only at the start, so a result of 0 means the note
        // begins with this text; more may follow it.
        EXPECT_EQ(dialogs.notes[0].rfind(c.copiedNote, 0), 0u) << dialogs.notes[0];
        EXPECT_NE(dialogs.notes[0].find(c.shared), std::string::npos) << dialogs.notes[0];
        EXPECT_EQ(dialogs.notes[1].rfind(c.shopNote, 0), 0u) << dialogs.notes[1];
    }
}

TEST_F(DesktopHostTest, SharingCopiesBothNumbersAndSaysSo) {
    useLanguage("en");
    DesktopHost host = makeHost();
    host.tweetDialog(12345, 678);
    EXPECT_NE(dialogs.clipboard.find("12,345"), std::string::npos) << dialogs.clipboard;
    EXPECT_NE(dialogs.clipboard.find("678"), std::string::npos) << dialogs.clipboard;
    ASSERT_EQ(dialogs.notes.size(), 1u);
    EXPECT_NE(dialogs.notes[0].find("clipboard"), std::string::npos);

    // The clipboard now refuses, and different numbers are shared, so the second note can't pass
    // by repeating the text for 12345 and 678.
    dialogs.clipboardWorks = false;
    host.tweetDialog(1, 2);
    ASSERT_EQ(dialogs.notes.size(), 2u);
    EXPECT_NE(dialogs.notes[1].find(DesktopHost::shareText(1, 2)), std::string::npos)
        << "the text is shown instead";
}

TEST_F(DesktopHostTest, TheShopSaysCoinsAreEarnedByPlaying) {
    useLanguage("en");
    DesktopHost host = makeHost();
    host.showShop();
    ASSERT_EQ(dialogs.notes.size(), 1u);
    EXPECT_NE(dialogs.notes[0].find("Coins are earned by playing"), std::string::npos);
}

TEST_F(DesktopHostTest, RegistrationUsesTheGivenTheTypedOrTheLoginName) {
    struct Case {
        std::string presetName;
        std::string typed;
        std::string registered;
        bool asked;
    };
    const std::string login = DesktopHost::systemUserName();
    // The preset name wins and no question is asked; otherwise the typed name counts, and an empty
    // answer falls back to the login name. "ignored" would show up in the request if the first
    // case asked after all.
    const Case cases[] = {
        {"Alice", "ignored", "name=Alice", false},
        {"", "Bob", "name=Bob", true},
        {"", "", "name=" + login, true},
    };
    // Points at the local machine, so that registering in a test contacts no real ranking server.
    RankingServer::setBaseUrl("http://127.0.0.1:1");
    for (const Case& c : cases) {
        DesktopHost host = makeHost(c.presetName);
        dialogs.nameAnswer = c.typed;
        dialogs.suggestedName.clear();
        logLines.clear();
        host.registration();
        // Registration is put off: after one pass of the main loop its log line must still be
        // absent, and the second pass makes the request whose parameters are checked below.
        engine::Director::instance().mainLoop(1.0f / 60);
        EXPECT_FALSE(logged("DataManagerHome::firstRegistration()"))
            << "the first frame is not on screen yet";
        engine::Director::instance().mainLoop(1.0f / 60);
        EXPECT_TRUE(logged("params:" + c.registered)) << c.registered;
        // `suggestedName` was cleared for this case, so it stays empty when no question was asked
        // and holds the login name when one was.
        EXPECT_EQ(dialogs.suggestedName, c.asked ? login : "") << c.registered;
    }
}

TEST_F(DesktopHostTest, NotificationsGoToTheFile) {
    DesktopHost host = makeHost();
    host.showLocalNotification("later", 60, 1);
    host.showLocalNotification("much later", 120, 2);
    host.cancelLocalNotification(1);
    // A second store reads the file afresh, which proves the host wrote it to disk. Of the ids 1
    // and 2 only the uncancelled 2 is left.
    NotificationStore reread(folder.getFolder() + "/notifications.json");
    ASSERT_EQ(reread.getPending().size(), 1u);
    EXPECT_EQ(reread.getPending().at(2).text, "much later");
}

} // namespace
