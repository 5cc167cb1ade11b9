#pragma once

namespace zerbtest {

// What the test main does for its suite; each suite links one definition of these.

/// Installs the backends' services that the suite's tests run on; called once.
void installBackends();
/// Puts the engine back as a fresh process has it; called before every test.
void resetEngine();

} // namespace zerbtest
