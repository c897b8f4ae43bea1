// The key stores' typed reads: absent keys, texts of another type, and a damaged store.
#include "app/save_dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_store.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

class SaveDictionaryTest : public ::testing::Test {
  protected:
    SaveDictionaryTest() {
        std::random_device rd;
        // Two random numbers in the name keep runs at the same time from sharing a folder.
        root_ = fs::temp_directory_path() /
                ("brevik-keys-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        eng::RuntimeOptions options;
        options.persistentDataPath = root_;
        options.clock = std::make_shared<eng::ManualClock>();
        runtime_ = std::make_unique<eng::Runtime>(options);
    }
    ~SaveDictionaryTest() override {
        // The runtime goes before its folder does. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
};

TEST_F(SaveDictionaryTest, TypedReadsGiveZeroOrNothingForAbsentAndForTextsOfAnotherType) {
    eng::log::TestSink sink;
    SaveDictionary store("rst");
    store.Set("count", 5);
    // 2^40 is 1099511627776, which fits 64 bits but not a 32-bit int, so the same key reads back
    // as the value or as 0 depending on the type asked for.
    store.Set("big", std::int64_t{1} << 40);
    store.Set("name", std::string("Ansgar"));
    // SetRaw takes JSON text as it is. Both texts are well-formed, a string and an object, so the
    // reads below fail on the type and not on the syntax.
    store.SetRaw("broken", "\"not a number\"");
    store.SetRaw("nested", "{\"a\": [1, 2]}");
    struct IntCase {
        const char* key;
        std::int64_t value;
    };
    for (const IntCase c : {IntCase{"count", 5}, IntCase{"big", std::int64_t{1} << 40},
                            IntCase{"missing", 0}, IntCase{"broken", 0}, IntCase{"nested", 0}})
        EXPECT_EQ(store.Get<std::int64_t>(c.key), c.value) << c.key;
    EXPECT_EQ(store.Get<int>("count"), 5);
    EXPECT_EQ(store.Get<int>("big"), 0) << "past the int range: not an int";
    EXPECT_EQ(store.GetOrNull<std::string>("name"), std::optional<std::string>("Ansgar"));
    EXPECT_EQ(store.GetOrNull<std::string>("missing"), std::nullopt);
    EXPECT_EQ(store.GetOrNull<std::string>("count"), std::nullopt);

    // Starts at 3 so that the 9 checked below can only come from the fallback.
    int value = 3;
    EXPECT_FALSE(store.TryGet("broken", value));
    EXPECT_TRUE(store.TryGet("broken", value, std::optional<int>(9)));
    EXPECT_EQ(value, 9) << "the fallback, as for an absent key";
    EXPECT_EQ(store.Get<int>("broken"), 0);
    // By now "broken" has been read four times: in the loop, by both TryGet calls and by Get<int>.
    int warned = 0;
    for (const auto& record : sink.Records())
        if (record.level == eng::log::Level::Warn) {
            EXPECT_EQ(record.message.find("not a number"), std::string::npos) << "no content";
            if (record.message.find("'broken'") != std::string::npos) ++warned;
        }
    EXPECT_EQ(warned, 1) << "once per key";
    EXPECT_EQ(store.GetRaw("broken"), std::optional<std::string>("\"not a number\""));
    store.Save();
    SaveDictionary again("rst");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetRaw("broken"), std::optional<std::string>("\"not a number\""))
        << "kept as it was";
}

TEST_F(SaveDictionaryTest, ADamagedStoreIsKeptAsideAndTheOwnerGoesOnEmpty) {
    fs::create_directories(root_);
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before Load reads it.
    std::ofstream(root_ / "rst.json") << "{\"rst\": [damaged";
    SaveDictionary store("rst");
    try {
        store.Load();
        // Reached only when Load does not throw.
        FAIL() << "a damaged store is reported";
    } catch (const eng::storage::CorruptStoreError& e) {
        EXPECT_TRUE(fs::exists(e.keptAside()));
    }
    EXPECT_TRUE(store.Keys().empty());
    // The same object stays usable after the exception: it saves a new file, which a second store
    // then loads.
    store.Set("k", 1);
    store.Save();
    SaveDictionary again("rst");
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Get<int>("k"), 1);
}

}  // namespace
}  // namespace Brevik
