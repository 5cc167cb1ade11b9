#pragma once

#include <string>

namespace zerbtest {

/// A plain TCP connection to a loopback port, for bytes no HTTP client would send.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    /// One answer: its head and as many body bytes as its Content-Length says. Empty when the
    /// server sends nothing for `timeoutMs`.
    std::string receiveAnswer(int timeoutMs = 2000);

private:
    int m_socket = -1;
};

} // namespace zerbtest
