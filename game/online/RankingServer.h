#pragma once

#include <string>

/// Where the ranking server answers: the base address of the build (a setting), followed by
/// one path per request.
class RankingServer {
public:
    static constexpr const char* REGISTRATION_PATH = "/Zerb/registration.php";
    static constexpr const char* RANKING_PATH = "/Zerb/ranking_json.php";
    static constexpr const char* REWARD_PATH = "/Zerb/checkReward.php";
    static constexpr const char* SCORE_PATH = "/Zerb/sendscore.php";

    /// The base address followed by `path`.
    static std::string url(const std::string& path);
    /// Scheme and host, without a trailing "/"; the build's setting unless replaced.
    static const std::string& getBaseUrl();
    /// Talks to another server from now on (a local test server, a command-line choice).
    static void setBaseUrl(std::string baseUrl);
};
