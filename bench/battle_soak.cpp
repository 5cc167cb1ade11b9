// Peak memory of a long late battle without drawing: the crowd of 1,000 bugs is crushed and
// renewed all along (death effects, floating scores, dropped items), so anything that is kept
// and never let go shows as growth. One JSON line per run, for bench/run.
//
//   battle_soak --minutes M [--bugs N]

#include "bench/support/LateBattle.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/platform/sdl/SdlServices.h"

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

/// The resident set size now, in kB (from /proc/self/status); 0 when it cannot be read.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    double minutes = 0;
    int bugs = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--minutes") == 0) {
            minutes = std::atof(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--bugs") == 0) {
            bugs = std::atoi(argv[i + 1]);
        }
    }
    if (minutes <= 0 || bugs <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: battle_soak --minutes M [--bugs N]\n");
        return 2;
    }
    const int frames = static_cast<int>(minutes * 60 * 60);
    engine::installSdlServices();
    engine::installDesktopServices();
    LateBattle battle(LateBattle::Options{.bugs = bugs});
    long afterWarmUp = residentKilobytes();
    for (int i = 0; i < frames; ++i) {
        battle.frame();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // What the heap holds against what it took from the system: growth of the second alone is
    // fragmentation, not memory kept.
    struct mallinfo2 heap = mallinfo2();
    std::printf("{\"minutes\":%.1f,\"frames\":%d,\"bugs\":%d,\"living_at_end\":%d,\"kills\":%d,"
                "\"rss_after_warm_up_kb\":%ld,\"rss_at_end_kb\":%ld,\"peak_rss_kb\":%ld,"
                "\"heap_in_use_kb\":%zu,\"heap_from_system_kb\":%zu}\n",
                minutes, frames, bugs, battle.livingBugs(), battle.kills(), afterWarmUp, residentKilobytes(),
                usage.ru_maxrss, heap.uordblks / 1024, (heap.arena + heap.hblkhd) / 1024);
    return 0;
}
