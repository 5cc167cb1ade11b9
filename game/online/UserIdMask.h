#pragma once

#include <string>

/// The user id is the player's credential at the ranking server, so logs show only its start.
class UserIdMask {
public:
    static constexpr size_t VISIBLE_CHARACTERS = 4;

    /// The first four characters followed by "****"; texts of four characters or fewer (such
    /// as the "0" of an unregistered player) stay as they are.
    static std::string mask(const std::string& userId);
};
