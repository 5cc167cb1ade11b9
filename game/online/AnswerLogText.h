#pragma once

#include <string>

/// What the debug log shows of a server's answer: its first bytes only, so that a long answer
/// (a whole ranking, or whatever a broken server sends) cannot flood the log.
class AnswerLogText {
public:
    static constexpr size_t SHOWN_BYTES = 200;

    /// The answer itself when it has at most SHOWN_BYTES bytes; else its first SHOWN_BYTES
    /// followed by "... (N bytes)".
    static std::string cut(const std::string& answer);
};
