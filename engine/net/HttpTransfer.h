#pragma once

#include "engine/net/HttpRequest.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct curl_slist;

namespace engine {

/// What the worker needs to perform one request: a plain copy of the request's fields, so the
/// worker thread never touches the reference-counted request itself.
struct HttpJob {
    uint64_t id = 0;
    HttpRequest::Method method = HttpRequest::Method::Get;
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
};

/// How one job ended, handed from the worker back to the main thread.
struct HttpOutcome {
    uint64_t id = 0;
    bool succeeded = false;
    long statusCode = 0;
    std::string body;
    std::string errorText;
};

/// One libcurl easy transfer: owns the easy handle, the header list and the buffers the handle
/// points into, so none of them can outlive the others. Lives on the worker thread only.
class HttpTransfer {
public:
    explicit HttpTransfer(HttpJob job);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    uint64_t getId() const { return m_job.id; }
    /// The easy handle to add to a multi handle; nullptr when libcurl could not make one.
    void* getHandle() const { return m_handle; }
    /// The outcome once libcurl reports the transfer done with `curlCode` (a CURLcode).
    HttpOutcome finish(int curlCode);
    /// The outcome of a transfer that never started.
    HttpOutcome fail(const std::string& errorText) const;

private:
    /// Sets every option; false (with the reason in `m_setupError`) when libcurl refuses one.
    bool configure();
    static size_t appendBody(char* data, size_t size, size_t count, void* transfer);

    HttpJob m_job;
    void* m_handle = nullptr;
    curl_slist* m_headerList = nullptr;
    std::string m_received;
    std::string m_errorBuffer;
    std::string m_setupError;
};

} // namespace engine
