// The local cloud backend's files from any bytes: the backend starts (a broken file is
// kept aside and reported), and a sign-in and a write still complete exactly once.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/cloud/local_backend.h"

using namespace eng::cloud;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kFiles[] = {"database.json",      "accounts.json",
                                         "session.json",       "device/remote_config.json",
                                         "remote_config.json", "device/messaging.json"};
    FuzzedDataProvider in(data, size);
    const char* file = kFiles[in.ConsumeIntegralInRange<std::size_t>(0, 5)];
    fuzz::ClearScratch();
    fuzz::WriteFile(fuzz::Scratch() / file, in.ConsumeRemainingBytesAsString());

    LocalBackendOptions options;
    options.delivery = Delivery::Polled;
    options.seed = 1;
    options.rules.writable = {"*"};
    LocalBackend backend(fuzz::Scratch(), options);
    int signIns = 0, writes = 0, fetches = 0;
    backend.Auth().SignInAnonymously([&](const Result<User>&) { ++signIns; });
    backend.RemoteConfig().Fetch(std::chrono::seconds(0), [&](const Error&) { ++fetches; });
    for (int i = 0; i < 8 && signIns == 0; ++i) backend.Poll();
    backend.Database().GetReference("fuzz/value").SetValue(1, [&](const Error&) { ++writes; });
    for (int i = 0; i < 8; ++i) backend.Poll();
    if (signIns != 1 || writes != 1 || fetches != 1) std::abort();
    return 0;
}
