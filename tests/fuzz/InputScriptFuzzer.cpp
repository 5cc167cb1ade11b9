// The headless host's --input reader.
#include "host/desktop/InputScript.h"

#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zerbfuzz::FuzzEnvironment::instance();
    InputScript script = InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "input");
    uint64_t previous = 0;
    for (const ScriptedInput& input : script.getInputs()) {
        // Inputs come in frame order whatever order the lines were in.
        if (input.frame < previous) {
            __builtin_trap();
        }
        previous = input.frame;
    }
    return 0;
}
