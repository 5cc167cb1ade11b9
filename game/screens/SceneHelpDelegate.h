#pragma once

/// Told when the help overlay is closed, just before it removes itself.
class SceneHelpDelegate {
public:
    virtual void onFinishHelp() = 0;

protected:
    ~SceneHelpDelegate() = default;
};
