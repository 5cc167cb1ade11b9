/*
 * Shortens a server answer for the log: 200 bytes stay whole, 201 are cut.
 */
#include "game/online/AnswerLogText.h"

std::string AnswerLogText::cut(const std::string& answer) {
    if (answer.size() <= SHOWN_BYTES) {
        return answer;
    }
    return answer.substr(0, SHOWN_BYTES) + "... (" + std::to_string(answer.size()) + " bytes)";
}
