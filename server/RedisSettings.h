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
    /// A reward check's claim that is still open after this long was left by a server that died
    /// (or stalled far longer than a check may take): any server then calls it off and queues its
    /// coins again. Calling off is safe at any age; this only decides how soon coins come back
    /// and how long a live server may take to settle its claims.
    std::chrono::seconds rewardClaimTimeout{60};
};

} // namespace ranking
