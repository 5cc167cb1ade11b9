// What every installed game depends on: the key texts under which its saved state lies, the kind
// and default of each, and the key that scrambles its saved texts. A change to any of them loses
// the players' saves, so these are written out here by hand and must never be edited to make a
// failing test pass.
#include "game/store/SaveKeys.h"
#include "game/store/UserDefaults.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

enum class Kind { Int, Float, Text, TextArray };

// The default is held as text for each kind, so that one table can list numbers and texts alike;
// `describe` brings the game's keys into the same form.
struct SavedKey {
    const char* text;
    Kind kind;
    const char* defaultValue;
};

// The order of the rows is free, since the test looks keys up by their text, but their number must
// equal that of `SaveKeys::all`.
const SavedKey SAVED_KEYS[] = {
    {"vunefvwefvbiwurhviuhriuhreuhvruhrufh", Kind::Text, "0"},
    {"iucgierufviushiuvhdfnjkvdui", Kind::Int, "0"},
    {"cugieuviuerycvhiufdh", Kind::Int, "0"},
    {"vetuywciowebdoiwebfckjwrhnio", Kind::Int, "0"},
    {"ciujfviurhviudsrvghn", Kind::Int, "0"},
    {"cgyuergrfiuvsrdhbvidsfhbivkjsfjkuhkn", Kind::Int, "0"},
    {"vhoesgksdmrgvjsdklrgnlsk", Kind::Int, "0"},
    {"gvhnrotlkhndgioblknsnkl", Kind::Int, "0"},
    {"hviolrnbiolsknervilk", Kind::Int, "0"},
    {"violrntfbilkgfijol", Kind::Int, "0"},
    {"ghtejknruhkjenrg", Kind::Int, "0"},
    {"hiovknedfihnvfhukj", Kind::Int, "0"},
    {"viurktlgbrstiuhgergh", Kind::Int, "0"},
    {"vgkrjsgvjhbsedjifheshirofjerbhfj", Kind::Int, "0"},
    {"vcoifsvjsdfovjiosgjviojoij", Kind::Int, "1"},
    {"cesiorhvasioncneifun", Kind::Int, "0"},
    {"ceiojvboeiwj", Kind::Int, "0"},
    {"cnewisrfhweuirhnio", Kind::Int, "0"},
    {"cneoirghvwoeirhvipjn", Kind::Text, "g"},
    {"ceruybviwejnvo", Kind::Int, "50"},
    {"cneisfunvsodinvisnfvmdv", Kind::Int, "0"},
    {"clmkdsfnvkjsdfnvmf", Kind::Text, "g"},
    {"vdgiruhbdioj", Kind::Int, "50"},
    {"cbefovhweirjgepworj", Kind::Int, "0"},
    {"cpoekvpoerjgowejgpojn", Kind::Text, "g"},
    {"vgirtudhbiortfjb", Kind::Float, "1"},
    {"voufghgirutdh", Kind::Int, "0"},
    {"triuhgowieslfdm", Kind::Text, "g"},
    {"goityhboirtfhji", Kind::Float, "3.5"},
    {"coiesrjpofm", Kind::Int, "0"},
    {"virthgoritjinlk", Kind::Text, "g"},
    {"voeirthboiertjj", Kind::Float, "0.1"},
    {"ciuehrogilwemr", Kind::Int, "0"},
    {"coiuesrjpogejwsfivljml", Kind::Text, "g"},
    {"vgiurethgoiertjgioj", Kind::Float, "1"},
    {"ondfkjvoiernkvohnrj", Kind::Int, "0"},
    {"vuobrjdvcieurjnvdkjbnklm", Kind::Int, "0"},
    {"vcwrtudfbinvmefvbjnkml", Kind::Int, "0"},
    {"vrtfdbivjknrcfm", Kind::Int, "0"},
    {"hbtohjbiyjhiyjhiyjhiyjhiyhi", Kind::Int, "0"},
    {"cygfiuwehjlasmdlc", Kind::Int, "0"},
    {"vonvoieriovwrjiovhwroihw", Kind::Int, "0"},
    {"fcgeuyifuertfuyrwtwuyrtqasderftgyhjuk", Kind::Int, "0"},
    {"ukjrenfihusbdcoweihnhoiu", Kind::Int, "0"},
    {"oiernfgoiwjnoigj3opringqoeajgmmr", Kind::Int, "0"},
    {"iochvnkrsvoerviosehiuefhuijkn", Kind::TextArray, ""},
};

// Owns its strings, unlike SavedKey, because the defaults of number keys are converted to text at
// run time.
struct DefinedKey {
    std::string text;
    Kind kind;
    std::string defaultValue;
};

// Joins several lambdas into one object: it inherits from each of them, and the using-declaration
// puts their call operators into one overload set, from which std::visit picks by pointer type.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Written out for clang 14 (clang-tidy), which does not deduce aggregates' arguments yet.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

/// The key as the game defines it, in the terms of the table above.
DefinedKey describe(const SaveKeys::AnyKey& key) {
    // Each lambda returns a DefinedKey because std::visit needs one common result type. If AnyKey
    // gains another kind of key, this does not compile until a lambda accepts it.
    return std::visit(Overloaded{
                          [](const IntKey* k) {
                              return DefinedKey{k->key, Kind::Int, std::to_string(k->defaultValue)};
                          },
                          [](const FloatKey* k) {
                              // A stream writes the shortest usual form, so 3.5 becomes "3.5" and
                              // 1 becomes "1", as in the table. std::to_string would give
                              // "3.500000" and fail the comparison.
                              std::ostringstream text;
                              text << k->defaultValue;
                              return DefinedKey{k->key, Kind::Float, text.str()};
                          },
                          [](const TextKey* k) {
                              return DefinedKey{k->key, Kind::Text, k->defaultValue};
                          },
                          [](const TextArrayKey* k) {
                              // No default is read from an array key; the fixed empty text matches
                              // the one in its table row.
                              return DefinedKey{k->key, Kind::TextArray, ""};
                          },
                      },
                      key);
}

// The two checks complement each other: a key added to the game without a row here fails the size
// comparison, and a key whose text was changed leaves its old row unfound.
TEST(SavedStateGolden, EveryKeyKeepsItsTextKindAndDefault) {
    ASSERT_EQ(SaveKeys::all.size(), std::size(SAVED_KEYS));
    for (const SavedKey& expected : SAVED_KEYS) {
        bool found = false;
        for (const SaveKeys::NamedKey& entry : SaveKeys::all) {
            DefinedKey actual = describe(entry.key);
            if (actual.text != expected.text) {
                continue;
            }
            // The search goes on after a match, so if two entries shared one text, both would be
            // held to the expected kind and default.
            found = true;
            EXPECT_EQ(actual.kind, expected.kind) << expected.text << " (" << entry.name << ")";
            EXPECT_EQ(actual.defaultValue, expected.defaultValue)
                << expected.text << " (" << entry.name << ")";
        }
        EXPECT_TRUE(found) << "no saved-state key \"" << expected.text << "\" any more";
    }
}

// Stored texts are XORed with this key on writing and again on reading. With another key, the
// second pass would no longer undo the first, and texts already saved would read back as different
// characters.
TEST(SavedStateGolden, TheScramblerKeyNeverChanges) {
    EXPECT_EQ(UserDefaults::getScramblerKey(), "vrqvcrxzdddfruiqawkbujqbcpqqrbuj");
}

} // namespace
