#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine {

/// The surface the game is shown on: a window on the desktop, nothing in headless runs.
class View : public Ref {
public:
    /// Makes the platform's default view; without a platform (tests) a view of 1136 × 639 pixels
    /// that shows nothing.
    static View* create(const std::string& name);
    /// Lets a platform backend decide what `create` makes.
    static void setFactory(std::function<View*(const std::string& name)> factory);

    const std::string& getName() const { return m_name; }
    virtual Size getFrameSize() const { return m_frameSize; }

protected:
    View(std::string name, Size frameSize) : m_name(std::move(name)), m_frameSize(frameSize) {}

private:
    std::string m_name;
    Size m_frameSize;
};

} // namespace engine
