#pragma once

#include <chrono>
#include <string>

namespace ranking {

/// Where the Redis store connects and how.
struct RedisSettings {
    std::string host = "127.0.0.1";
    int port = 6379;
    /// The logical database (SELECT); 0 is Redis's default.
    int database = 0;
    /// Empty for no AUTH. Set from the environment, never from a built-in value.
    std::string username;
    std::string password;
    /// Every key starts with this, so that several games or test runs can share one Redis.
    std::string keyPrefix = "zerb:";
    /// Limit for connecting and for each command's answer.
    std::chrono::milliseconds timeout{2000};
};

} // namespace ranking
