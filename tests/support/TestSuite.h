#pragma once

namespace zerbtest {

/// Installs the backends' services that the suite's tests run on; the test main calls it once.
void installBackends();

} // namespace zerbtest
