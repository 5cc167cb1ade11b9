#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

/// The fields of an application/x-www-form-urlencoded request body, decoded.
class FormFields {
public:
    /// Decodes `body` ("a=1&b=x+y%26z"): "+" becomes a space and "%XX" the byte XX. Returns nullopt
    /// when the body is not well formed: a "%" without two hex digits, a field without "=", a field
    /// with an empty name, or a name given twice (which of two values the sender meant is unknowable).
    /// Empty segments ("a=1&&b=2", a trailing "&") are skipped. Values may hold any bytes.
    static std::optional<FormFields> parse(std::string_view body);

    /// nullptr when the field is absent. The pointer lives as long as this object.
    const std::string* find(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> m_fields;
};

} // namespace ranking
