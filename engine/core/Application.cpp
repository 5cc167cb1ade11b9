/*
 * Records the one application object in a file-local pointer for its lifetime, so getInstance()
 * gives null before construction and after destruction.
 */
#include "engine/core/Application.h"

#include "engine/base/Assert.h"

namespace engine {
namespace {
Application* currentApplication = nullptr;
}

Application::Application() {
    ZERB_ASSERT(currentApplication == nullptr, "Application: only one application object may exist");
    currentApplication = this;
}

Application::~Application() {
    currentApplication = nullptr;
}

Application* Application::getInstance() {
    return currentApplication;
}

} // namespace engine
