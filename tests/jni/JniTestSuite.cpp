#include "support/TestBackends.h"

namespace zerbtest {

// The bridge library installs its own services when the JVM loads it.
void installBackends() {}

} // namespace zerbtest
