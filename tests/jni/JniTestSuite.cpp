#include "support/TestSuite.h"

namespace zerbtest {

// The engine lives inside the bridge library: the library installs its own services when the
// JVM loads it, and each test sets up the state it checks.
void installBackends() {}

void resetEngine() {}

} // namespace zerbtest
