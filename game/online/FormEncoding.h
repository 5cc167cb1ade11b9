#pragma once

#include <string>

/// Values placed into a form-encoded parameter string ("name=%s&...").
class FormEncoding {
public:
    /// Letters, digits and "-", "_", ".", "~" pass unchanged; every other byte (space, "&", "=",
    /// "+", "%", UTF-8 bytes ...) becomes "%XX", so each value reaches the server as one value.
    static std::string encode(const std::string& value);
};
