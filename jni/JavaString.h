#pragma once

#include <jni.h>

#include <string>

/// Texts between the game (UTF-8) and Java (UTF-16). JNI's own UTF-8 functions use Java's
/// modified UTF-8, which writes characters outside the BMP (emoji) as two surrogates and
/// rejects real 4-byte sequences, so the conversion is done here on UTF-16 code units.
class JavaString {
public:
    /// A new local reference to a Java string holding `utf8`; malformed bytes become U+FFFD.
    /// nullptr (with a pending OutOfMemoryError) when the JVM cannot make it.
    static jstring fromUtf8(JNIEnv* env, const std::string& utf8);
    /// The UTF-8 text of a Java string; "" for null. Unpaired surrogates become U+FFFD.
    static std::string toUtf8(JNIEnv* env, jstring text);

    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);
};
