/*
 * Flattens an answer, head and body together, into one string that the connection can send with a
 * single write.
 */
#include "server/HttpAnswerText.h"

namespace ranking {

const char* reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Handlers may set a status not listed here; the status line still stays well formed, as in
    // "HTTP/1.1 418 Unknown".
    default:
        return "Unknown";
    }
}

std::string answerText(const HttpAnswer& answer, bool keepAlive, const HttpSettings& settings) {
    std::string text;
    text.reserve(160 + answer.body.size());
    text += "HTTP/1.1 ";
    text += std::to_string(answer.status);
    text += ' ';
    text += reasonPhrase(answer.status);
    text += "\r\n";
    for (const auto& [name, value] : answer.headers) {
        text.append(name).append(": ").append(value).append("\r\n");
    }
    // HTTP/1.1 connections stay open by default, so only closing has to be announced.
    if (!keepAlive) {
        text += "Connection: close\r\n";
    }
    // Counts bytes, not characters. On a connection that stays open this is how the client finds
    // the end of the answer, so an empty body still sends 0.
    text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    text += "Content-Type: " + answer.contentType + "\r\n";
    if (keepAlive) {
        text += "Keep-Alive: timeout=" + std::to_string(settings.keepAliveTimeout.count()) +
                ", max=" + std::to_string(settings.keepAliveMaxRequests) + "\r\n";
    }
    text += "\r\n";
    text += answer.body;
    return text;
}

} // namespace ranking
