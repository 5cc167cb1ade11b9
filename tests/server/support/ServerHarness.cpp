/*
 * Runs the HTTP server inside the test process, on its own thread and a loopback port picked by
 * the kernel, and sends it requests through a client kept open for the harness's lifetime. Log
 * lines are collected under a mutex, since they can come from the server's threads while a test
 * reads them. The helpers for players build on post() and record a test failure when the server
 * refuses. Replies become plain values, so tests need not handle a missing result.
 */
#include "server/support/ServerHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace zerbtest {

// Without a result, as when the connection fails, the reply keeps its default values.
Reply toReply(const httplib::Result& result) {
    Reply reply;
    if (result) {
        reply.status = result->status;
        reply.body = result->body;
        reply.contentType = result->get_header_value("Content-Type");
        reply.connectionHeader = result->get_header_value("Connection");
    }
    return reply;
}

std::string formEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        // isalnum() is undefined for negative values, which a plain char can have for bytes above
        // 127.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // Room for the percent sign, two hex digits and the closing null: a space becomes %20,
            // and the two UTF-8 bytes of é become %C3%A9.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            encoded += escaped;
        }
    }
    return encoded;
}

ServerHarness::ServerHarness(ranking::RankingStore& store, std::size_t rankingSize,
                             const ranking::HttpSettings& settings)
    : m_log([this](const std::string& line) {
          std::lock_guard lock(m_logMutex);
          m_logLines.push_back(line);
          // Wakes a test waiting in logLines() for more lines.
          m_logGrew.notify_all();
      }),
      m_service(store, rankingSize), m_server(m_service, m_log, settings) {
    // Binding comes before the thread starts, so the real port is known when the first client is
    // made.
    m_port = m_server.bind("127.0.0.1", 0);
    m_thread = std::thread([this] { m_server.run(); });
    m_client = newClient();
}

ServerHarness::~ServerHarness() {
    // An open keep-alive connection would hold a worker thread, and with it the stop, until its
    // idle time-out.
    m_client.reset();
    m_server.stop();
    // run() has to return before the members it uses are destroyed, and destroying a thread that
    // was not joined would end the process.
    m_thread.join();
}

Reply ServerHarness::post(const std::string& path, const std::string& body) {
    return toReply(m_client->Post(path.c_str(), body, "application/x-www-form-urlencoded"));
}

Reply ServerHarness::send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& contentType) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    if (!contentType.empty()) {
        request.set_header("Content-Type", contentType);
    }
    return toReply(m_client->send(request));
}

// Each call gives a client with its own connection, so threads need not share one. The five-second
// limits turn a stuck server into a failed request.
std::unique_ptr<httplib::Client> ServerHarness::newClient() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(5, 0);
    return client;
}

// The name is put into the body as it is, so a caller must pass special characters already
// encoded.
std::string ServerHarness::registerPlayer(const std::string& formName) {
    const Reply reply = post(kRegistration, "name=" + formName);
    // The whole body must be a 19-digit id that does not start with 0, a comma, and a name that is
    // not empty and has no comma.
    static const std::regex shape("([1-9][0-9]{18}),[^,]+");
    std::smatch match;
    if (reply.status != 200 || !std::regex_match(reply.body, match, shape)) {
        // Records the failure without leaving the test, so the caller goes on with an empty id.
        ADD_FAILURE() << "registration answered " << reply.status << " \"" << reply.body << "\"";
        return {};
    }
    return match[1];
}

std::string ServerHarness::addPlayerWithScore(const std::string& formName, int score) {
    std::string userId = registerPlayer(formName);
    const Reply reply = post(kSendScore, "userid=" + userId + "&high=" + std::to_string(score));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return userId;
}

std::vector<std::string> ServerHarness::logLines(std::size_t count) const {
    std::unique_lock lock(m_logMutex);
    // A line may be logged only after the client has its answer, hence the wait. It ends at once
    // if enough lines are there; after two seconds the lines so far are returned, so callers must
    // check the count.
    m_logGrew.wait_for(lock, std::chrono::seconds(2), [&] { return m_logLines.size() >= count; });
    return m_logLines;
}

} // namespace zerbtest
