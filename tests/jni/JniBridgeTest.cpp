#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/LocalNotification.h"
#include "game/app/NativeLauncher.h"
#include "game/online/DataManagerHome.h"
#include "game/online/RankingServer.h"
#include "game/store/SaveKeys.h"
#include "jni/JavaString.h"
#include "jni/JniHost.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

JavaVM* javaVm = nullptr;
// A JNIEnv is valid only on the thread it was obtained on, here the one that creates the JVM, so
// the tests must use it from that thread.
JNIEnv* env = nullptr;

/// One JVM for the whole program (a process can create only one), with JNI checking on.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Kept in named, writable strings because JavaVMOption takes a plain char pointer; both
        // must stay alive until JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + ZERB_JNI_TEST_JAR;
        std::string library = std::string("-Dzerb.jni.library=") + ZERB_JNI_LIBRARY;
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {library.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = 3;
        arguments.options = options;
        // An option the JVM does not know makes creation fail instead of being dropped silently.
        arguments.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&javaVm, reinterpret_cast<void**>(&env), &arguments), JNI_OK);
    }
    void TearDown() override {
        // Still null when creation failed, in which case there is nothing to destroy.
        if (javaVm != nullptr) {
            javaVm->DestroyJavaVM();
        }
    }
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it.
const auto* jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

std::u16string javaText(jstring text) {
    // The characters need not end in a zero, so the length comes from GetStringLength, and they
    // are copied before the release makes the pointer invalid.
    const jchar* chars = env->GetStringChars(text, nullptr);
    std::u16string result(reinterpret_cast<const char16_t*>(chars),
                          static_cast<size_t>(env->GetStringLength(text)));
    env->ReleaseStringChars(text, chars);
    return result;
}

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(env, nullptr);
        // Loading the class loads the library, which installs its services (the saved state).
        hostClass = env->FindClass("com/vaskirel/plomdar/ZerbGame");
        ASSERT_NE(hostClass, nullptr) << "the test class loads libzerb_jni in its static initialiser";

        folder = std::filesystem::temp_directory_path() / ("zerb-jni-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        engine::KeyValueStore::instance().open((folder / "save.db").string());
        RankingServer::setBaseUrl("http://127.0.0.1:1");
        engine::log::setMinimumLevel(engine::log::Level::Debug);
        engine::log::setSink([this](engine::log::Level, const std::string& tag, const std::string& text) {
            logLines.push_back(tag + ": " + text);
        });
        callStatic("nativeStart");
        takeCalls();
    }
    void TearDown() override {
        engine::log::setSink({});
        engine::log::setMinimumLevel(engine::log::Level::Warning);
        DataManagerHome::deleteInstance();
        engine::HttpClient::instance().cancelAll();
        engine::KeyValueStore::instance().close();
        std::filesystem::remove_all(folder);
        if (hostClass != nullptr) {
            env->DeleteLocalRef(hostClass);
        }
    }

    void callStatic(const char* name, const char* signature = "()V", jint argument = 0) {
        jmethodID method = env->GetStaticMethodID(hostClass, name, signature);
        ASSERT_NE(method, nullptr) << name;
        // The argument is passed even for the default "()V" signature; JNI reads only as many
        // arguments as the method's signature declares. A failed ASSERT in this helper returns
        // from the helper only, not from the calling test.
        env->CallStaticVoidMethod(hostClass, method, argument);
        ASSERT_FALSE(env->ExceptionCheck()) << name;
    }
    /// The calls the Java class recorded since the last time, one per line.
    std::u16string takeCalls() {
        jmethodID take = env->GetStaticMethodID(hostClass, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, take));
        // Most JNI functions may not be called while an exception is pending. ExceptionDescribe
        // prints it and also clears it. ADD_FAILURE is used because the ASSERT macros need a
        // function returning void.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "takeCalls threw";
            return u"";
        }
        std::u16string calls = javaText(text);
        env->DeleteLocalRef(text);
        return calls;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path folder;
    jclass hostClass = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(JniBridgeTest, TheStartHookLogsUnderMainAndCreatesTheApplication) {
    // SetUp has already started the native side once; clearing makes sure the line found below
    // comes from this second call.
    logLines.clear();
    callStatic("nativeStart");
    EXPECT_TRUE(logged("main: native start"));
    EXPECT_NE(engine::Application::getInstance(), nullptr);
    EXPECT_NE(dynamic_cast<JniHost*>(NativeLauncher::getHost()), nullptr);
}

TEST_F(JniBridgeTest, EveryCallReachesTheHostMethodWithItsArguments) {
    // Mixes ASCII, kana and an emoji outside the basic plane, so the text must survive as a
    // surrogate pair on the Java side.
    LocalNotification::show("Gが...Gがッ！！！😀", 259200, 1);
    LocalNotification::cancel(2);
    NativeLauncher::showBanner();
    NativeLauncher::hideBanner();
    NativeLauncher::showGameFeat();
    NativeLauncher::hideGameFeat();
    NativeLauncher::showAidAd();
    NativeLauncher::tweetDialog(12345, -6);
    NativeLauncher::showFinish();
    EXPECT_EQ(takeCalls(), u"showLocalNotification|Gが...Gがッ！！！😀|259200|1\n"
                           u"cancelLocalNotification|2\n"
                           u"showAdView\nhideAdView\nshowGameFeat\nhideGameFeat\nshowAidAd\n"
                           u"tweetDialog|12345|-6\n"
                           u"showFinish");
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniBridgeTest, AHostMethodThatThrowsLeavesNoPendingException) {
    // The Java method records its call and then throws. The host has to log and clear that
    // exception, or the next JNI call would run with it still pending; showFinish being recorded
    // afterwards shows the bridge still works.
    NativeLauncher::showShop();
    EXPECT_FALSE(env->ExceptionCheck());
    NativeLauncher::showFinish();
    EXPECT_EQ(takeCalls(), u"showShop\nshowFinish");
    EXPECT_TRUE(logged("showShop threw"));
}

TEST_F(JniBridgeTest, AMissingClassOrMethodDoesNothing) {
    JniHost missingClass(javaVm, "com/vaskirel/plomdar/Missing");
    missingClass.showAdView();
    EXPECT_FALSE(env->ExceptionCheck());
    // This class exists in every JVM but has neither method, so the method lookup fails instead of
    // the class lookup. A failed lookup raises a Java exception too, which must not stay pending.
    JniHost missingMethods(javaVm, "java/lang/Object");
    missingMethods.showLocalNotification("text", 1, 1);
    missingMethods.tweetDialog(1, 2);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(takeCalls(), u"");
}

TEST_F(JniBridgeTest, TheHostsReviewCallbackStoresTheReview) {
    // Each test opens its store in a newly made folder that TearDown removes, so the flag starts
    // at 0. The Java side calls back while reviewAlert is running, so the new value can be read
    // right after it.
    EXPECT_EQ(SaveKeys::reviewDone.read(), 0);
    NativeLauncher::reviewAlert();
    EXPECT_EQ(takeCalls(), u"reviewAlert");
    EXPECT_EQ(SaveKeys::reviewDone.read(), 1);
}

TEST_F(JniBridgeTest, TheHostsRegistrationCallbackRegistersTheNameItCollected) {
    NativeLauncher::firstRegistration();
    EXPECT_EQ(takeCalls(), u"registration");
    // "名前😀 & =" as UTF-8, form-encoded: one value with every character intact.
    EXPECT_TRUE(logged("params:name=%E5%90%8D%E5%89%8D%F0%9F%98%80%20%26%20%3D"));
}

TEST_F(JniBridgeTest, TheHostsRewardCallbackAddsCoins) {
    // The callback adds to the stored balance instead of replacing it: 100 + 250 = 350.
    SaveKeys::coinBalance.write(100);
    callStatic("grantReward", "(I)V", 250);
    EXPECT_EQ(SaveKeys::coinBalance.read(), 350);
}

TEST(JavaString, ConvertsUtf8AndUtf16BothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The emoji is U+1F600: less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D give D83D
    // and lower ten bits 0x200 give DE00. The last case has an explicit length of 3, since a plain
    // literal would end at the zero.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"名前", u"名前"},
        {"😀", u"\xD83D\xDE00"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JavaString::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(JavaString::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JavaString, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(JavaString::utf8ToUtf16("\xFF"), u"\xFFFD");
    // A sequence cut short yields one replacement for each of its bytes, here two, and not one for
    // the whole. The overlong zero and the encoded surrogate below follow the same count: two
    // bytes give two, three give three.
    EXPECT_EQ(JavaString::utf8ToUtf16("a\xE5\x90"), u"a\xFFFD\xFFFD");
    EXPECT_EQ(JavaString::utf8ToUtf16("\xC0\x80"), u"\xFFFD\xFFFD");
    EXPECT_EQ(JavaString::utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD"); // an encoded surrogate
    // EF BF BD is U+FFFD in UTF-8. Only the unpaired surrogate is replaced; the x after it is
    // kept.
    EXPECT_EQ(JavaString::utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(JavaString::utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

} // namespace
