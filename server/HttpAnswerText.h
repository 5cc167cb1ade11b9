#pragma once

#include "server/HttpExchange.h"
#include "server/HttpSettings.h"

#include <string>

namespace ranking {

/// The bytes of an answer on the wire: status line, the answer's own headers, then Connection
/// (only when closing), Content-Length, Content-Type and Keep-Alive (only when staying open),
/// always in this order, so that clients see the same bytes from one version to the next.
std::string answerText(const HttpAnswer& answer, bool keepAlive, const HttpSettings& settings);

/// The standard reason phrase of a status code ("Not Found").
const char* reasonPhrase(int status);

} // namespace ranking
