// Any text: the scripted-play parser gives steps within its bounds or throws ScriptError.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto steps = Brevik::Script::ParseScript(text, "fuzz");
        if (steps.size() > Brevik::Script::kMaxSteps) std::abort();
        int line = 0;
        for (const auto& step : steps) {
            if (step.line <= line) std::abort();  // lines in order, each step once
            line = step.line;
            if (step.seconds < 0 || step.seconds > Brevik::Script::kMaxSeconds) std::abort();
            if (step.argument.size() > Brevik::Script::kMaxLineBytes) std::abort();
        }
    } catch (const Brevik::Script::ScriptError&) {
    }
    return 0;
}
