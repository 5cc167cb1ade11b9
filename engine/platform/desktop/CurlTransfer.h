#pragma once

#include "engine/net/HttpTransport.h"

#include <string>

struct curl_slist;

namespace engine {

/// One libcurl easy transfer: owns the easy handle, the header list and the buffers the handle
/// points into, so none of them can outlive the others. Lives on the worker thread only.
class CurlTransfer {
public:
    explicit CurlTransfer(HttpJob job);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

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
    bool m_answerTooLarge = false;
};

} // namespace engine
