#include "engine/platform/desktop/CurlTransfer.h"

#include <curl/curl.h>

namespace engine {

CurlTransfer::CurlTransfer(HttpJob job) : m_job(std::move(job)), m_errorBuffer(CURL_ERROR_SIZE, '\0') {
    m_handle = curl_easy_init();
    if (m_handle && !configure()) {
        curl_easy_cleanup(m_handle);
        m_handle = nullptr;
    }
}

CurlTransfer::~CurlTransfer() {
    if (m_handle) {
        curl_easy_cleanup(m_handle);
    }
    curl_slist_free_all(m_headerList);
}

bool CurlTransfer::configure() {
    CURL* curl = m_handle;
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, m_job.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer.data()) == CURLE_OK;
    // Signals cannot be used for time-outs on a worker thread.
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                                static_cast<long>(m_job.connectTimeout.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_job.totalTimeout.count())) ==
                   CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlTransfer::appendBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEDATA, this) == CURLE_OK;
    // Refuses an announced oversized answer before its body; appendBody stops one that is not.
    ok = ok && curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(m_job.maxAnswerBytes)) == CURLE_OK;
    if (m_job.method == HttpRequest::Method::Post) {
        // The size is set first so that bodies with zero bytes are sent whole; an empty body
        // still needs a non-null pointer, or libcurl would read the body from stdin.
        ok = ok && curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(m_job.body.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_job.body.c_str()) == CURLE_OK;
    }
    // Without this libcurl waits up to a second for "100 Continue" before sending larger bodies.
    m_headerList = curl_slist_append(m_headerList, "Expect:");
    for (const std::string& line : m_job.headers) {
        m_headerList = curl_slist_append(m_headerList, line.c_str());
    }
    ok =
        ok && m_headerList != nullptr && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_headerList) == CURLE_OK;
    if (!ok) {
        m_setupError = m_errorBuffer.c_str();
        if (m_setupError.empty()) {
            m_setupError = "cannot set up the transfer";
        }
    }
    return ok;
}

size_t CurlTransfer::appendBody(char* data, size_t size, size_t count, void* transfer) {
    auto* self = static_cast<CurlTransfer*>(transfer);
    if (self->m_received.size() + size * count > self->m_job.maxAnswerBytes) {
        // Returning less than was handed over makes libcurl stop the transfer.
        self->m_answerTooLarge = true;
        return 0;
    }
    self->m_received.append(data, size * count);
    return size * count;
}

HttpOutcome CurlTransfer::finish(int curlCode) {
    HttpOutcome outcome;
    outcome.id = m_job.id;
    outcome.succeeded = curlCode == CURLE_OK;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &outcome.statusCode);
    outcome.body = std::move(m_received);
    if (m_answerTooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        outcome.succeeded = false;
        outcome.body.clear();
        outcome.errorText = answerTooLargeText(m_job.maxAnswerBytes);
    } else if (!outcome.succeeded) {
        // The error buffer has the details ("Connection refused", "Operation timed out after …").
        outcome.errorText = m_errorBuffer.c_str();
        if (outcome.errorText.empty()) {
            outcome.errorText = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        }
    }
    return outcome;
}

HttpOutcome CurlTransfer::fail(const std::string& errorText) const {
    HttpOutcome outcome;
    outcome.id = m_job.id;
    outcome.errorText = m_setupError.empty() ? errorText : m_setupError;
    return outcome;
}

} // namespace engine
