// The headless host's --input reader.
#include "host/desktop/InputScript.h"

#include "FuzzEnvironment.h"

namespace {

/// A pad axis the script lets through lies in its range: the sticks −1 … 1, the triggers 0 … 1.
bool padValueInRange(const ScriptedInput& input) {
    if (input.kind != ScriptedInput::Kind::Pad || input.padAction != ScriptedInput::PadAction::Axis) {
        return true;
    }
    bool trigger =
        input.padAxis == ScriptPadAxis::LeftTrigger || input.padAxis == ScriptPadAxis::RightTrigger;
    return input.padValue >= (trigger ? 0.0f : -1.0f) && input.padValue <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment::instance();
    InputScript script = InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "input");
    uint64_t previous = 0;
    for (const ScriptedInput& input : script.getInputs()) {
        // Inputs come in frame order whatever order the lines were in.
        if (input.frame < previous || !padValueInRange(input)) {
            __builtin_trap();
        }
        previous = input.frame;
    }
    return 0;
}
