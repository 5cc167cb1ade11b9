/*
 * Shortens an id for logging: "12345" becomes "1234****".
 */
#include "game/online/UserIdMask.h"

std::string UserIdMask::mask(const std::string& userId) {
    if (userId.size() <= VISIBLE_CHARACTERS) {
        return userId;
    }
    return userId.substr(0, VISIBLE_CHARACTERS) + "****";
}
