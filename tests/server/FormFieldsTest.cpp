/*
 * Checks the decoding of form-encoded request bodies with one table of inputs and expected fields.
 * A body is either decoded whole or refused whole: a single bad pair makes the parser return
 * nullopt, even when the others are fine.
 */
#include "server/FormFields.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using ranking::FormFields;

namespace {

struct FormCase {
    const char* body;
    /// nullopt when the body must be refused.
    std::optional<std::map<std::string, std::string>> fields;
};

std::string describe(const FormCase& c) {
    return std::string("body \"") + c.body + "\"";
}

} // namespace

TEST(FormFieldsTest, DecodesWellFormedBodiesAndRefusesTheRest) {
    using Fields = std::map<std::string, std::string>;
    // A plus sign means a space, so a real plus arrives as %2B. Only the first equals sign splits
    // a pair, so "name=a=b" gives "a=b", and empty pairs between ampersands are skipped. Names are
    // decoded before duplicates are looked for: "ui%64" is "uid", which makes the last body a
    // repeat.
    const FormCase cases[] = {
        {"", Fields{}},
        {"name=Alice", Fields{{"name", "Alice"}}},
        {"userid=123&high=456", Fields{{"userid", "123"}, {"high", "456"}}},
        {"name=", Fields{{"name", ""}}},
        {"name=a+b", Fields{{"name", "a b"}}},
        {"name=a%2Bb", Fields{{"name", "a+b"}}},
        {"name=Tom%26Jerry%3D1", Fields{{"name", "Tom&Jerry=1"}}},
        {"name=%e3%81%82", Fields{{"name", "\xE3\x81\x82"}}},
        {"name=a=b", Fields{{"name", "a=b"}}},
        {"name=%00", Fields{{"name", std::string(1, '\0')}}},
        {"a=1&&b=2&", Fields{{"a", "1"}, {"b", "2"}}},
        {"na%6De=x", Fields{{"name", "x"}}},
        {"name", std::nullopt},
        {"name=x&junk", std::nullopt},
        {"=x", std::nullopt},
        {"name=%", std::nullopt},
        {"name=%4", std::nullopt},
        {"name=%zz", std::nullopt},
        {"name=%4g", std::nullopt},
        {"name=a&name=b", std::nullopt},
        {"uid=1&ui%64=2", std::nullopt},
    };
    for (const FormCase& c : cases) {
        const std::optional<FormFields> parsed = FormFields::parse(c.body);
        ASSERT_EQ(parsed.has_value(), c.fields.has_value()) << describe(c);
        // Both sides agree that the body is refused, so there are no fields to compare.
        if (!c.fields) {
            continue;
        }
        for (const auto& [name, value] : *c.fields) {
            const std::string* found = parsed->find(name);
            ASSERT_NE(found, nullptr) << describe(c) << " lacks " << name;
            EXPECT_EQ(*found, value) << describe(c);
        }
    }
}

TEST(FormFieldsTest, FieldNamesAreCaseSensitiveAndAbsentOnesAreNull) {
    const std::optional<FormFields> parsed = FormFields::parse("uid=5");
    ASSERT_TRUE(parsed);
    // A missing field is a null pointer, which differs from a field present with an empty value.
    EXPECT_EQ(parsed->find("UID"), nullptr);
    EXPECT_EQ(parsed->find("userid"), nullptr);
    ASSERT_NE(parsed->find("uid"), nullptr);
}
