/*
 * Two tables of cases drive the language choice: one reduces locale names to a lower-case language
 * code, the other picks from a supported list by request, then locale, then list order.
 */
#include "engine/text/Language.h"

#include <gtest/gtest.h>

using engine::Language;

TEST(LanguageTest, ReadsTheLanguageOfALocaleName) {
    // Two letters count when the name ends there or goes on with a mark such as _, - or @, so
    // "english" and "e1_US" give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en"}, {"ja_JP", "ja"}, {"ja_JP.eucJP", "ja"},
        {"EN_gb", "en"},       {"de", "de"},    {"en-US", "en"},
        {"fr@euro", "fr"},     {"C", ""},       {"C.UTF-8", ""},
        {"POSIX", ""},         {"", ""},        {"english", ""},
        {"e1_US", ""},         {"_US", ""},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(Language::fromLocale(locale), language) << locale;
    }
}

TEST(LanguageTest, AnExplicitChoiceWinsThenTheLocaleThenTheFirstLanguage) {
    const std::vector<std::string> supported = {"ja", "en"};
    struct Case {
        const char* requested;
        const char* locale;
        const char* chosen;
    };
    // Requests match by exact case: "EN" is not "en", and as the locale is empty too, the first
    // supported language is left.
    const Case cases[] = {
        {"", "en_US.UTF-8", "en"},
        {"", "ja_JP.UTF-8", "ja"},
        {"", "de_DE.UTF-8", "ja"},
        {"", "C.UTF-8", "ja"},
        {"", "", "ja"},
        {"ja", "en_US.UTF-8", "ja"},
        {"en", "ja_JP", "en"},
        {"xx", "en_GB", "en"},
        {"EN", "", "ja"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Language::choose(supported, c.requested, c.locale), c.chosen)
            << "requested " << c.requested << ", locale " << c.locale;
    }
    EXPECT_EQ(Language::choose({}, "en", "en_US"), "");
}
