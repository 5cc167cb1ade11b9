#pragma once

namespace zerbtest {

/// A loopback TCP port that was free a moment ago (the kernel's pick for port 0).
int freeLoopbackPort();

} // namespace zerbtest
