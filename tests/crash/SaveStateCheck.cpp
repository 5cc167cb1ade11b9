// The checker of the crash harness (tests/crash/run), and the soak's start (bench/soak):
//   zerb_save_check prepare DIR        writes a returning player's saved state into DIR/save.db
//   zerb_save_check prepare-soak DIR   writes a player who cannot die nor level up (bench/soak)
//   zerb_save_check finished DIR       checks that an uninterrupted session left in DIR reached
//                                      every event it is scripted for (the script still fits)
//   zerb_save_check check TRACE DIR    opens DIR/save.db as the game does at start and looks its
//                                      state up in TRACE, the states an uninterrupted run passed
//                                      through at frame ends (zerb --save-trace)
// `check` prints "ok frame N" and exits 0 when the store opened without a complaint and equals the
// state after frame N; otherwise it says what is wrong and exits 1.
#include "engine/base/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/desktop/DesktopServices.h"
#include "engine/storage/KeyValueStore.h"
#include "game/store/SaveKeys.h"
#include "host/desktop/SaveTrace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

/// A registered player who has seen the help, every notice and the review question.
void writeRegisteredPlayer() {
    SaveKeys::helpFinished.write(1);
    SaveKeys::stageSkipNoticeSeen.write(1);
    SaveKeys::levelUpExplanationSeen.write(1);
    SaveKeys::reviewDone.write(1);
    SaveKeys::userId.write("4815162342108");
}

/// A player with a few battles behind them, one level-up away, with coins for the shop, points
/// to spend, and two missions (kill tally 100, MP rank f) reached but not yet announced.
void writeReturningPlayer() {
    writeRegisteredPlayer();
    SaveKeys::homeVisitCount.write(5);
    SaveKeys::coinBalance.write(5000);
    SaveKeys::battlesFinished.write(9);
    SaveKeys::killTally.write(120);
    SaveKeys::playerLevel.write(3);
    SaveKeys::experience.write(430);
    SaveKeys::unspentStatusPoints.write(2);
    SaveKeys::hpLevel.write(3);
    SaveKeys::mpLevel.write(5);
    SaveKeys::mpRank.write("f");
    SaveKeys::mpValue.write(60);
}

/// The events of tests/crash/session.jsonl, each with what it leaves in the saved state of the
/// returning player above; an empty text when all of them happened.
std::string missedEvents() {
    struct Event {
        const char* name;
        bool happened;
    };
    const Event events[] = {
        {"two mission awards at the first home visit and two after the battle",
         SaveKeys::clearedMissions.read().size() == 4},
        {"two purchases", SaveKeys::bombCapacityLevel.read() == 1 && SaveKeys::rapidFireLevel.read() == 1},
        {"a level-up confirmed at home", SaveKeys::hpLevel.read() == 4},
        {"a level-up in battle", SaveKeys::playerLevel.read() == 4},
        {"a level-up confirmed in battle", SaveKeys::mpLevel.read() == 6},
        {"the result records", SaveKeys::battlesFinished.read() == 10},
        {"the way back home", SaveKeys::homeVisitCount.read() == 7},
    };
    std::string missed;
    for (const Event& event : events) {
        if (!event.happened) {
            missed += std::string(missed.empty() ? "" : "; ") + event.name;
        }
    }
    return missed;
}

/// A player whose battle can go on for hours: health that no bug can take in a day, and the top
/// level, so that no level-up layer stops the battle; no mission is within reach either.
void writeUnbeatablePlayer() {
    writeRegisteredPlayer();
    SaveKeys::playerLevel.write(100);
    SaveKeys::hpValue.write(2000000000);
}

/// The name the game gives a stored key ("coinBalance"), or the key itself.
std::string nameOf(const std::string& key) {
    for (const SaveKeys::NamedKey& entry : SaveKeys::all) {
        if (std::visit([&](const auto* saved) { return key == saved->key; }, entry.key)) {
            return entry.name;
        }
    }
    return key;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

/// The keys whose values differ between two states, by their game names.
std::vector<std::string> differingKeys(const engine::Json& a, const engine::Json& b) {
    std::map<std::string, int> seen;
    for (const engine::Json* state : {&a, &b}) {
        for (const auto& [key, value] : state->items()) {
            seen[key] += 1;
        }
    }
    std::vector<std::string> names;
    for (const auto& [key, count] : seen) {
        if (count != 2 || a[key] != b[key]) {
            names.push_back(nameOf(fromHex(key)));
        }
    }
    return names;
}

int check(const std::string& tracePath, const std::string& folder) {
    std::vector<std::string> complaints;
    engine::log::setSink([&](engine::log::Level level, const std::string& tag, const std::string& text) {
        if (level >= engine::log::Level::Warning) {
            complaints.push_back(tag + ": " + text);
        }
    });
    engine::KeyValueStore::instance().open(folder + "/save.db");
    engine::Json state = SaveTrace::storedState();
    engine::KeyValueStore::instance().close();
    if (!complaints.empty()) {
        std::printf("the store did not open cleanly: %s\n", complaints.front().c_str());
        return 1;
    }

    std::ifstream trace(tracePath);
    std::string line;
    size_t fewest = SIZE_MAX;
    std::string nearest;
    while (std::getline(trace, line)) {
        engine::Json entry = engine::Json::parse(line);
        if (entry["saved"] == state) {
            std::printf("ok frame %llu\n", entry["frame"].get<unsigned long long>());
            return 0;
        }
        std::vector<std::string> keys = differingKeys(entry["saved"], state);
        if (keys.size() < fewest) {
            fewest = keys.size();
            nearest = "frame " + std::to_string(entry["frame"].get<unsigned long long>()) + " but for";
            for (const std::string& key : keys) {
                nearest += " " + key;
            }
        }
    }
    std::printf("half-written: the state is no frame's end of the uninterrupted run; nearest: %s\n",
                nearest.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    engine::installDesktopServices();
    if (arguments.size() == 2 && (arguments[0] == "prepare" || arguments[0] == "prepare-soak")) {
        std::filesystem::create_directories(arguments[1]);
        engine::KeyValueStore::instance().open(arguments[1] + "/save.db");
        if (arguments[0] == "prepare") {
            writeReturningPlayer();
        } else {
            writeUnbeatablePlayer();
        }
        engine::KeyValueStore::instance().close();
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == "finished") {
        engine::KeyValueStore::instance().open(arguments[1] + "/save.db");
        std::string missed = missedEvents();
        engine::KeyValueStore::instance().close();
        if (!missed.empty()) {
            std::printf("the scripted session no longer reaches: %s\n", missed.c_str());
            return 1;
        }
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "check") {
        return check(arguments[1], arguments[2]);
    }
    std::fprintf(stderr,
                 "usage: zerb_save_check prepare DIR | prepare-soak DIR | finished DIR | check TRACE DIR\n");
    return 2;
}
