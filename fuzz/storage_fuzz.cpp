// A save store and the player prefs read from any file: they load, or report a corrupt
// file as CorruptStoreError / loadError(), never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/save_store.h"

using namespace eng::storage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::ClearScratch();
    fuzz::WriteFile(fuzz::Scratch() / "etc.json", bytes);
    SaveStore store(fuzz::Scratch(), "etc");
    try {
        store.Load();
    } catch (const CorruptStoreError&) {
    }
    for (const auto& key : store.Keys()) {
        (void)store.TryGet<float>(key);
        (void)store.TryGet<std::int32_t>(key);
        (void)store.TryGet<std::string>(key);
        (void)store.GetRaw(key);
    }
    store.Save();

    fuzz::WriteFile(fuzz::Scratch() / PlayerPrefs::kFileName, bytes);
    PlayerPrefs prefs(fuzz::Scratch());
    prefs.SetString("fuzz", "value");
    prefs.Save();
    return 0;
}
