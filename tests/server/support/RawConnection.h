#pragma once

#include <string>

namespace zerbtest {

/// A plain TCP connection to a loopback port, for bytes no HTTP client would send.
class RawConnection {
public:
    /// Connects to `port` on 127.0.0.1 from `sourceAddress`, another loopback address by which
    /// the server tells clients apart. Throws std::runtime_error when it cannot connect.
    explicit RawConnection(int port, const std::string& sourceAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// Sends all of `bytes`; false when the server closed the connection meanwhile.
    bool send(const std::string& bytes);
    /// Tells the server that nothing more will be sent, keeping the connection open for reading.
    void shutdownWrite();
    /// One answer: its head and as many body bytes as its Content-Length says. Empty when the
    /// server sends nothing for `timeoutMs`.
    std::string receiveAnswer(int timeoutMs = 2000);
    /// True when the server closes the connection within `timeoutMs`; what it sends first is dropped.
    bool closedByServer(int timeoutMs);
    int handle() const { return m_socket; }

private:
    int m_socket = -1;
};

} // namespace zerbtest
