/*
 * Makes views through a replaceable factory, with a fixed-size view as the fallback while none is
 * set.
 */
#include "engine/core/View.h"

namespace engine {
namespace {

// A function-local static is built on first use, so setFactory() works even during static
// initialisation.
std::function<View*(const std::string&)>& viewFactory() {
    static std::function<View*(const std::string&)> factory;
    return factory;
}

class OffscreenView : public View {
public:
    explicit OffscreenView(const std::string& name) : View(name, {1136, 639}) {}
};

} // namespace

View* View::create(const std::string& name) {
    View* view = viewFactory() ? viewFactory()(name) : new OffscreenView(name);
    if (view) {
        view->autorelease();
    }
    return view;
}

void View::setFactory(std::function<View*(const std::string&)> factory) {
    viewFactory() = std::move(factory);
}

} // namespace engine
