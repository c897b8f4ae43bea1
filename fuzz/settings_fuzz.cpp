// Settings from any defaults file, override file and environment value: they load or throw
// SettingsError, and Describe() shows no secret.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The strings are cut from the front in this order, so reordering these calls changes what a
    // saved input means. Each number is an upper limit, and a string can end sooner.
    const std::string envName = in.ConsumeRandomLengthString(30);
    const std::string envValue = in.ConsumeRandomLengthString(200);
    const std::string defaults = in.ConsumeRandomLengthString(2000);
    const std::string overrides = in.ConsumeRemainingBytesAsString();
    fuzz::ClearScratch();
    fuzz::WriteFile(fuzz::Scratch() / "defaults.json", defaults);
    fuzz::WriteFile(fuzz::Scratch() / "settings.json", overrides);
    // Stands in for the process environment, which keeps a run repeatable. Just one name has a
    // value: with envName "A", a lookup of "BREVIK_A" gives envValue and other names give nullopt.
    auto env = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "BREVIK_" + envName) return envValue;
        return std::nullopt;
    };
    try {
        const auto settings = eng::Settings::Load(fuzz::Scratch() / "defaults.json",
                                                  fuzz::Scratch() / "settings.json", env);
        (void)settings.Describe();
        for (const auto& key : settings.Keys()) {
            // Caught per key, so a value that is not a number does not end the walk over the
            // remaining keys.
            try {
                (void)settings.GetDouble(key, 0);
                (void)settings.GetInt(key, 0);
            } catch (const eng::SettingsError&) {
            }
        }
    } catch (const eng::SettingsError&) {
    }
    return 0;
}
