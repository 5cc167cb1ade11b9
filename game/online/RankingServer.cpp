/*
 * Keeps one base address for the whole process and prefixes it to request paths.
 */
#include "game/online/RankingServer.h"

#ifndef ZERB_RANKING_URL
#error "ZERB_RANKING_URL must be defined by the build"
#endif

namespace {

std::string& baseUrl() {
    static std::string url = ZERB_RANKING_URL;
    return url;
}

} // namespace

std::string RankingServer::url(const std::string& path) {
    return baseUrl() + path;
}

const std::string& RankingServer::getBaseUrl() {
    return baseUrl();
}

void RankingServer::setBaseUrl(std::string url) {
    // The request paths begin with "/", so a slash left here would be doubled.
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    baseUrl() = std::move(url);
}
