#pragma once

/// Switches the running scene with a 1.0 s cross-fade.
class SceneManager {
public:
    static constexpr int BATTLE = 0;
    static constexpr int HOME = 2;

    /// BATTLE or HOME; any other code leaves the running scene as it is.
    static void moveScene(int code);
};
