#include "server/UserId.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <span>
#include <system_error>

namespace ranking {
namespace {

/// Ids shorter than this show no digits at all when masked.
constexpr std::size_t kMaskRevealMinimumLength = 12;
constexpr std::size_t kMaskRevealedDigits = 4;

void fillRandom(std::span<unsigned char> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom() may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop continues from what is already filled.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

} // namespace

std::string newRandomToken() {
    std::array<unsigned char, 16> bytes{};
    fillRandom(bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 0xF];
    }
    return token;
}

std::string newUserId() {
    std::string id;
    std::array<unsigned char, 64> pool{};
    // Starting at the end of the pool forces a fill before the first byte is used.
    std::size_t next = pool.size();
    while (id.size() < kUserIdDigits) {
        if (next == pool.size()) {
            fillRandom(pool);
            next = 0;
        }
        const unsigned char byte = pool[next++];
        // Rejection sampling keeps every digit uniform: 252 = 28 × 9 and 250 = 25 × 10.
        if (id.empty()) {
            // Byte 251 gives 251 % 9 = 8 and so '9'; 252 to 255 are dropped and another byte is
            // drawn.
            if (byte < 252) {
                id += static_cast<char>('1' + byte % 9);
            }
        } else if (byte < 250) {
            id += static_cast<char>('0' + byte % 10);
        }
    }
    return id;
}

bool isWellFormedUserId(std::string_view text) {
    if (text.empty() || text.size() > kUserIdMaxLength) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string maskUserId(std::string_view id) {
    std::string masked;
    // An id of 11 characters becomes "***", while "123456789012" becomes "1234***".
    if (id.size() >= kMaskRevealMinimumLength) {
        for (const char c : id.substr(0, kMaskRevealedDigits)) {
            masked += c >= '0' && c <= '9' ? c : '?';
        }
    }
    masked += "***";
    return masked;
}

} // namespace ranking
