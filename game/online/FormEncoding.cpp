/*
 * Percent-encodes a value byte by byte, so multi-byte characters become several "%XX" groups.
 */
#include "game/online/FormEncoding.h"

std::string FormEncoding::encode(const std::string& value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (char c : value) {
        // A plain char may be negative for UTF-8 bytes, which would index outside HEX.
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                          byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first: "&" is 0x26 and gives "%26".
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}
