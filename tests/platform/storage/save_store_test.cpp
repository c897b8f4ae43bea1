/*
 * Checks SaveStore, a named set of JSON values kept in one file, and SaveStores, which hands out
 * the stores of a folder by name. Values are set in memory, written by Save and brought back by
 * Load, usually in a second instance so that the file itself is what gets tested. Load either
 * replaces the entries, reports the store missing and leaves memory alone, or throws after moving
 * a broken file aside. The other concern is the gate on the way in: what a store accepts at Set it
 * must be able to save and load again, so depth, range and encoding are tried on both sides of
 * their limits.
 */
#include "platform/storage/save_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/codec/json_limits.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_stores.h"
#include "temp_folder.h"

namespace {

using eng::storage::CorruptStoreError;
using eng::storage::LoadResult;
using eng::storage::SaveStore;
using eng::storage::SaveStores;
using eng::storage::SimulatedCrash;
using eng::storage::StorageError;
using eng::storage::StorageFaults;
using eng::storage::StorageOptions;
using eng::storage::WriteStep;
using eng::testing::TempFolder;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::int64_t kSaveStoreAboveDoublePrecision = (std::int64_t{1} << 53) + 1;
// Passed to stores as their clock, so the time stamp in the name of a file kept aside is known
// beforehand.
const auto kWhen = std::chrono::system_clock::time_point(
    std::chrono::seconds(1709296496));  // 2024-03-01 12:34:56Z

// A caller's own type. The JSON library finds the two friend functions by argument-dependent
// lookup, which is why Set and TryGet work on it without any registration. Reading uses at(),
// which throws when the value is not an object or a field is absent; on such a value TryGet
// answers nullopt.
struct Reward {
    std::string item;
    int count = 0;
    friend void to_json(json& j, const Reward& r) { j = {{"item", r.item}, {"count", r.count}}; }
    friend void from_json(const json& j, Reward& r) {
        j.at("item").get_to(r.item);
        j.at("count").get_to(r.count);
    }
};

TEST(SaveStore, WhatOneRunSavesTheNextReadsExactly) {
    TempFolder folder;
    {
        SaveStores stores(folder.path());
        auto& etc = stores.Get("etc");
        etc.Set("int", -42);
        etc.Set("long.max", std::numeric_limits<std::int64_t>::max());
        etc.Set("long.min", std::numeric_limits<std::int64_t>::min());
        etc.Set("long.odd", kSaveStoreAboveDoublePrecision);
        etc.Set("double", 0.1);
        etc.Set("bool", true);
        etc.Set("text", "quote \" ünïcödé");
        // Holds a null inside a nested object, which must survive as null and not vanish with its
        // key.
        etc.Set("json", json{{"list", {1, 2, 3}}, {"nested", {{"a", nullptr}}}});
        etc.Set("record", Reward{"gem", 3});
        etc.SetRaw("raw", R"({"b":[true,false]})");
        etc.Save();
    }
    SaveStores next(folder.path());
    auto& etc = next.Get("etc");
    ASSERT_EQ(etc.Load(), LoadResult::Loaded);
    EXPECT_EQ(etc.Get("int", 0), -42);
    EXPECT_EQ(etc.Get<std::int64_t>("long.max", 0), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(etc.Get<std::int64_t>("long.min", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(etc.Get<std::int64_t>("long.odd", 0), kSaveStoreAboveDoublePrecision);
    // The raw text shows all digits; a trip through a double would have ended in 2 instead of 3.
    EXPECT_EQ(etc.GetRaw("long.odd"), "9007199254740993");
    EXPECT_EQ(etc.Get("double", 0.0), 0.1);
    EXPECT_EQ(etc.Get("bool", false), true);
    EXPECT_EQ(etc.Get("text", ""), "quote \" ünïcödé");
    EXPECT_EQ(etc.GetRaw("text"), R"("quote \" ünïcödé")");
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(etc.Get("json", json()), (json{{"list", {1, 2, 3}}, {"nested", {{"a", nullptr}}}}));
    const auto reward = etc.TryGet<Reward>("record");
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(reward->item, "gem");
    EXPECT_EQ(reward->count, 3);
    EXPECT_EQ(etc.GetRaw("raw"), R"({"b":[true,false]})");
    // Keys come back in sorted order, not in the order they were set: "int" went in first but
    // stands third.
    EXPECT_THAT(etc.Keys(), ElementsAre("bool", "double", "int", "json", "long.max", "long.min",
                                        "long.odd", "raw", "record", "text"));
}

TEST(SaveStore, TheFileIsOneJsonObjectNamedAfterTheStore) {
    TempFolder folder;
    SaveStore ts(folder.path(), "ts");
    ts.Set("last", kSaveStoreAboveDoublePrecision);
    ts.Save();
    EXPECT_EQ(ts.path(), folder / "ts.json");
    // Parsed before comparing, so the test fixes what the file contains and not how it is spaced.
    EXPECT_EQ(json::parse(TempFolder::Read(folder / "ts.json")),
              (json{{"last", kSaveStoreAboveDoublePrecision}}));
}

TEST(SaveStore, ALoadedValueKeepsTheExactTextOfTheFile) {
    TempFolder folder;
    // Digits no double holds, an escaped key, spacing: each value's text is the file's own.
    const std::string file =
        "{ \"seed\" : 123456789012345678901234567890,\n \"big\":18446744073709551617,"
        "\"k\\u00e9y\": {\"a\": [1, 2.50]}, \"seed\": 98765432109876543210987 }";
    TempFolder::Write(folder / "etc.json", file);
    SaveStore etc(folder.path(), "etc");
    ASSERT_EQ(etc.Load(), LoadResult::Loaded);
    // The key written with an escape in the file answers to its plain spelling, and the doubled
    // "seed" counts once.
    EXPECT_THAT(etc.Keys(), ElementsAre("big", "k\u00e9y", "seed"));
    EXPECT_EQ(etc.GetRaw("seed"), "98765432109876543210987") << "the last of a doubled key";
    // 2^64 + 1 fits no 64-bit integer, so it can only survive because the text itself is kept.
    EXPECT_EQ(etc.GetRaw("big"), "18446744073709551617");
    EXPECT_EQ(etc.GetRaw("k\u00e9y"), R"({"a": [1, 2.50]})");
    // A typed read goes by value: 2.50 in the file equals 2.5 here, while GetRaw still shows both
    // digits.
    EXPECT_EQ(etc.Get("k\u00e9y", json()), json::parse(R"({"a":[1,2.5]})"));
    // Saved again, the texts are written as they were read.
    etc.Set("added", 1);
    etc.Save();
    // Spacing between entries is not kept, keys are sorted and the escaped key is written out, but
    // the text inside each value, such as the space after "a": and the 2.50, stays as it was.
    EXPECT_EQ(TempFolder::Read(folder / "etc.json"),
              "{\"added\":1,\"big\":18446744073709551617,\"k\u00e9y\":{\"a\": [1, 2.50]},"
              "\"seed\":98765432109876543210987}");
    // A file that begins with a byte-order mark reads as the parser reads it.
    TempFolder::Write(folder / "etc.json", "\xEF\xBB\xBF {\"a\":1}");
    ASSERT_EQ(etc.Load(), LoadResult::Loaded);
    EXPECT_EQ(etc.GetRaw("a"), "1");
}

TEST(SaveStore, ACheckedTextIsStoredWithoutAnotherCheck) {
    TempFolder folder;
    SaveStore etc(folder.path(), "etc");
    // CheckValue is static and needs no store, so the costly check can be made apart from the
    // store and only its result handed over.
    etc.SetChecked("one", SaveStore::CheckValue("one", R"({"x":[1,2]})"));
    EXPECT_EQ(etc.GetRaw("one"), R"({"x":[1,2]})");
    const std::size_t limit = eng::codec::kMaxJsonDepth - 1;
    // Malformed JSON, a byte that is never valid in UTF-8, a number beyond double, and one level
    // of nesting too many.
    for (const std::string& bad :
         {std::string("{not json"), std::string("\"\xff\""), std::string("1e999"),
          std::string(limit + 1, '[') + std::string(limit + 1, ']')}) {
        SCOPED_TRACE(bad.substr(0, 12));
        EXPECT_THROW(SaveStore::CheckValue("k", bad), std::invalid_argument);
    }
    // The key is checked as well as the value, because it ends up in the same file.
    EXPECT_THROW(SaveStore::CheckValue("bad\xff", "1"), std::invalid_argument);
    // Exactly limit levels pass where limit + 1 failed above, which pins the boundary from both
    // sides.
    EXPECT_NO_THROW(SaveStore::CheckValue("k", std::string(limit, '[') + std::string(limit, ']')));
}

TEST(SaveStore, LoadTellsAMissingStoreFromALoadedOne) {
    TempFolder folder;
    SaveStore core(folder.path(), "core");
    EXPECT_FALSE(core.Exists());
    core.Set("pending", 1);
    // Missing is an answer, not an error: a first run has no file, and values set before Load must
    // outlive it.
    EXPECT_EQ(core.Load(), LoadResult::Missing);
    EXPECT_TRUE(core.Contains("pending")) << "a missing store keeps what is in memory";
    core.Save();
    EXPECT_TRUE(core.Exists());

    core.Set("unsaved", 2);
    // Neither the new key nor this deletion was saved, so the Load below undoes both.
    core.Delete("pending");
    EXPECT_EQ(core.Load(), LoadResult::Loaded);
    EXPECT_THAT(core.Keys(), ElementsAre("pending")) << "loading replaces the entries";
}

TEST(SaveStore, ATypedReadOfAnotherTypeAnswersTheDefault) {
    TempFolder folder;
    SaveStore store(folder.path(), "mbc");
    store.SetRaw("int", "5");
    // This is 2^32, one bit too wide for an int; the next value is 2^64 - 1, which only an
    // unsigned 64-bit integer can hold.
    store.SetRaw("big", "4294967296");
    store.SetRaw("huge", "18446744073709551615");
    store.SetRaw("fraction", "1.5");
    store.SetRaw("text", R"("5")");
    store.SetRaw("flag", "true");
    store.SetRaw("null", "null");

    // Text is not converted, even when it spells a number.
    EXPECT_EQ(store.Get("text", -1), -1);
    // A fraction is not cut to 1; only a whole number in range reads as an integer.
    EXPECT_EQ(store.Get("fraction", -1), -1);
    EXPECT_EQ(store.Get("big", -1), -1) << "out of int range";
    EXPECT_EQ(store.Get<std::int64_t>("huge", -1), -1);
    EXPECT_EQ(store.Get<std::uint64_t>("huge", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(store.Get("flag", -1), -1);
    // Converting 5 to bool would give true, so false shows that the default was answered.
    EXPECT_EQ(store.Get("int", false), false);
    EXPECT_EQ(store.Get("int", std::string("d")), "d");
    // A stored null exists as an entry but is no string, so it reads like any other mismatch.
    EXPECT_EQ(store.Get("null", std::string("d")), "d");
    EXPECT_EQ(store.TryGet<Reward>("int"), std::nullopt);
    EXPECT_EQ(store.Get("int", 0.0), 5.0) << "an integer reads as a double";
    EXPECT_EQ(store.Get<std::int64_t>("big", 0), 4294967296);
    EXPECT_EQ(store.Get("absent", 7), 7);
}

TEST(SaveStore, BadValuesAreRefusedWhenSetNotWhenSaved) {
    TempFolder folder;
    SaveStore store(folder.path(), "rst");
    // JSON can write neither NaN nor infinity. Refusing them here tells the caller who made the
    // value, instead of failing a later Save that covers the whole store.
    EXPECT_THROW(store.Set("nan", std::nan("")), std::invalid_argument);
    EXPECT_THROW(store.Set("inf", std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(store.Set("text", std::string("\xff\xfe")), std::invalid_argument);
    EXPECT_THROW(store.SetRaw("raw", "{not json"), std::invalid_argument);
    EXPECT_TRUE(store.Keys().empty());
    // The refused values left nothing behind, so the store can still be saved.
    EXPECT_NO_THROW(store.Save());
}

TEST(SaveStore, AnUnreadableFileIsKeptAsideReportedAndNeverOverwritten) {
    // what labels the trace, because a content may be binary or very long.
    struct Case {
        const char* what;
        std::string content;
    };
    // Four of the contents carry "hunter2", so a message that quotes the file gives itself away.
    // The binary one is built with its length, since it begins with a NUL and would otherwise be
    // an empty string.
    const Case cases[] = {{"truncated", R"({"player_data":{"gold":120, "password":"hunter2")"},
                          {"not an object", R"(["hunter2"])"},
                          {"empty", ""},
                          {"binary", std::string("\0\x01\x02", 3)},
                          {"number out of range", R"({"password":"hunter2","gold":1e999})"},
                          {"nested too deep", "{\"hunter2\":" + std::string(100000, '[') +
                                                  std::string(100000, ']') + "}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto file = folder / "etc.json";
        TempFolder::Write(file, c.content);
        SaveStore etc(folder.path(), "etc", StorageOptions{nullptr, [] { return kWhen; }});
        // Set before the failing Load to show that a broken file also empties memory, unlike a
        // missing one.
        etc.Set("memory", 1);
        // Written as try and catch because the message and keptAside() are examined; ADD_FAILURE
        // covers the case where nothing is thrown.
        try {
            etc.Load();
            ADD_FAILURE() << "a broken store loaded";
        } catch (const CorruptStoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
            EXPECT_THAT(e.what(), Not(HasSubstr("hunter2")));
            EXPECT_THAT(e.what(), Not(HasSubstr("1e999")));
            EXPECT_EQ(e.keptAside(), folder / "etc.json.corrupt-20240301T123456Z");
        }
        EXPECT_TRUE(etc.Keys().empty()) << "the store starts empty";

        etc.Set("fresh", 2);
        etc.Save();
        // Read after the Save, which had to create a new etc.json and leave the copy alone.
        EXPECT_EQ(TempFolder::Read(folder / "etc.json.corrupt-20240301T123456Z"), c.content);
        EXPECT_EQ(SaveStore(folder.path(), "etc").Load(), LoadResult::Loaded);
    }
}

TEST(SaveStore, ValuesNestedPastTheFileLimitAreRefusedWhenSet) {
    TempFolder folder;
    SaveStore store(folder.path(), "etc");
    const std::size_t limit = eng::codec::kMaxJsonDepth - 1;  // the store's object is one more
    // Far past the limit, this must end in an exception and not in a stack overflow; the next
    // check sits one level past it.
    EXPECT_THROW(store.SetRaw("deep", std::string(100000, '[') + std::string(100000, ']')),
                 std::invalid_argument);
    EXPECT_THROW(store.SetRaw("deep", std::string(limit + 1, '[') + std::string(limit + 1, ']')),
                 std::invalid_argument);
    // Starts at one level and wraps limit times, giving limit + 1: with a limit of 3, i runs over
    // 1, 2, 3 and the result is four levels deep. Moving the inner array avoids copying the whole
    // nest at every turn.
    json deep = json::array();
    for (std::size_t i = 1; i < limit + 1; ++i) {
        json outer = json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    // A json value takes the same depth check as raw text, though nothing had to be parsed.
    EXPECT_THROW(store.Set("deep", deep), std::invalid_argument);
    EXPECT_FALSE(store.Contains("deep"));

    store.SetRaw("fits", std::string(limit, '[') + std::string(limit, ']'));
    store.Save();
    SaveStore again(folder.path(), "etc");
    EXPECT_EQ(again.Load(), LoadResult::Loaded) << "what a store accepts it can load again";
    EXPECT_TRUE(again.Contains("fits"));
}

TEST(SaveStore, AFloatReadOfANumberBeyondFloatsRangeAnswersTheDefault) {
    TempFolder folder;
    SaveStore store(folder.path(), "etc");
    store.Set("huge", 1e300);
    store.Set("small", -3.5);
    // 1e300 fits a double but lies far beyond float's largest value, about 3.4e38. The read
    // answers nothing rather than infinity.
    EXPECT_EQ(store.TryGet<float>("huge"), std::nullopt);
    EXPECT_EQ(store.Get<float>("huge", 7.0f), 7.0f);
    EXPECT_EQ(store.TryGet<double>("huge"), 1e300);
    // -3.5 is exact in binary, so narrowing loses nothing and plain equality holds.
    EXPECT_EQ(store.TryGet<float>("small"), -3.5f);
}

TEST(SaveStore, LoadingRemovesTheTemporariesOfInterruptedSaves) {
    TempFolder folder;
    TempFolder::Write(folder / "etc.json", R"({"gold":1})");
    TempFolder::Write(folder / ".etc.json.tmp-0123456789abcdef", R"({"gold":2})");
    TempFolder::Write(folder / ".other.json.tmp-0123456789abcdef", R"({"gold":3})");
    SaveStore etc(folder.path(), "etc");
    EXPECT_EQ(etc.Load(), LoadResult::Loaded);
    // Only the temporary of etc.json is gone. The one of another store stays, since loading this
    // store says nothing about it.
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{".other.json.tmp-0123456789abcdef", "etc.json"}));
}

TEST(SaveStore, AFolderInPlaceOfTheFileIsUnreadableNotMissing) {
    TempFolder folder;
    // A path that exists but cannot be read as a file must not pass for a first run, or the next
    // save would be aimed at something still in use.
    std::filesystem::create_directory(folder / "pp.json");
    TempFolder::Write(folder / "pp.json" / "inside", "kept");
    SaveStore pp(folder.path(), "pp", StorageOptions{nullptr, [] { return kWhen; }});
    EXPECT_TRUE(pp.Exists());
    EXPECT_THROW(pp.Load(), CorruptStoreError);
    // The folder was moved aside whole, with its contents.
    EXPECT_EQ(TempFolder::Read(folder / "pp.json.corrupt-20240301T123456Z" / "inside"), "kept");
}

TEST(SaveStore, NamesThatCouldLeaveTheFolderAreRejected) {
    TempFolder folder;
    // A name becomes part of a path, so separators, dots, a drive prefix and the empty name are
    // out. So are an embedded NUL, which would cut the path short in a C call, letters beyond
    // ASCII, and a name of 65 characters. The NUL case passes its length so that the "x" after it
    // is kept.
    const std::string bad[] = {"../etc",
                               "a/b",
                               "..",
                               ".",
                               "",
                               "a.b",
                               "with space",
                               "C:x",
                               std::string("nul\0x", 5),
                               "\xc3\xa9t\xc3\xa9",
                               std::string(65, 'a'),
                               "back\\slash"};
    SaveStores stores(folder / "saves");
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        try {
            stores.Get(name);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr("save store name"));
        }
        // The constructor keeps the same rule, so making a store directly is no way around it.
        EXPECT_THROW(SaveStore(folder.path(), name), std::invalid_argument);
    }
    for (const char* good : {"etc", "core", "btsc", "Slot_2-b", "0"}) {
        EXPECT_TRUE(SaveStore::IsValidName(good)) << good;
        EXPECT_EQ(stores.Get(good).path(), folder / "saves" / (std::string(good) + ".json"));
    }
    // Not even the "saves" folder was made: asking for a store touches no disk, only saving does.
    EXPECT_THAT(folder.Names(), ElementsAre()) << "nothing was written anywhere";
}

TEST(SaveStore, SaveStoresHandsOutOneInstancePerName) {
    TempFolder folder;
    SaveStores stores(folder.path());
    auto& first = stores.Get("pp");
    first.Set("rank", 3);
    // Two instances of one name would each hold their own entries, and whichever saved last would
    // replace the other's file.
    EXPECT_EQ(&stores.Get("pp"), &first);
    EXPECT_EQ(stores.Get("pp").Get("rank", 0), 3);
    EXPECT_NE(&stores.Get("dg"), &first);
    EXPECT_THAT(stores.Names(), ElementsAre("dg", "pp"));
}

TEST(SaveStore, AnInterruptedSaveLeavesTheLastSavedStore) {
    TempFolder folder;
    {
        SaveStore etc(folder.path(), "etc");
        etc.Set("gold", 100);
        etc.Save();
    }
    // The save is cut short at two points. Each round loads the file first, so the second also
    // shows that the first left it readable.
    for (const auto step : {WriteStep::WriteTemp, WriteStep::SyncTemp}) {
        StorageFaults faults;
        faults.crashAfter = step;
        SaveStores crashing(folder.path(), StorageOptions{&faults});
        auto& etc = crashing.Get("etc");
        ASSERT_EQ(etc.Load(), LoadResult::Loaded);
        etc.Set("gold", 999);
        EXPECT_THROW(etc.Save(), SimulatedCrash);
    }
    SaveStore next(folder.path(), "etc");
    ASSERT_EQ(next.Load(), LoadResult::Loaded);
    EXPECT_EQ(next.Get("gold", 0), 100);
}

TEST(SaveStore, AnUnwritableFolderFailsTheSaveAndKeepsTheEntries) {
    TempFolder folder;
    TempFolder::Write(folder / "blocker", "x");
    SaveStore store(folder / "blocker" / "saves", "etc");
    // A path that runs through a plain file holds no store, so Load reports it missing; the
    // obstacle only shows when Save needs the folder.
    EXPECT_EQ(store.Load(), LoadResult::Missing);
    store.Set("gold", 5);
    try {
        store.Save();
        ADD_FAILURE() << "saved into a file";
    } catch (const StorageError& e) {
        EXPECT_THAT(e.what(), HasSubstr((folder / "blocker").string()));
    }
    EXPECT_EQ(store.Get("gold", 0), 5);

    StorageFaults full;
    // failAt makes the step report failError, here a full disk, and Save turns it into a
    // StorageError instead of the SimulatedCrash that crashAfter gives.
    full.failAt = WriteStep::WriteTemp;
    full.failError = std::make_error_code(std::errc::no_space_on_device);
    SaveStore onFullDisk(folder.path(), "etc", StorageOptions{&full});
    onFullDisk.Set("gold", 5);
    EXPECT_THROW(onFullDisk.Save(), StorageError);
    // No etc.json appeared: a first save that fails must not leave a partial file that a later
    // Load would call corrupt.
    EXPECT_FALSE(onFullDisk.Exists());
}

}  // namespace
