#pragma once

#include "engine/platform/web/StorageArea.h"

#include <memory>

namespace engine {

/// The page's localStorage: synchronous, so a value set is kept by the browser when the call
/// returns, and shared by every tab of the page's address. Keys and values are bytes.
class LocalStorageArea : public StorageArea {
public:
    /// nullptr when the browser gives the page no storage (turned off, or blocked for the site).
    static std::unique_ptr<LocalStorageArea> open();

    std::optional<std::string> get(const std::string& key) override;
    bool set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool isPersistent() const override { return true; }

private:
    LocalStorageArea() = default;
};

} // namespace engine
