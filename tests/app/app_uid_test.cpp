/*
 * Checks the life of the app's id: made on the first read, kept in a save store, and replaced only
 * by an id that passes validation. Two tests open that store directly through SaveDictionary,
 * under AppUid's own store and entry names, to see or plant what Get works with. Each test starts
 * with its own DataRun.
 */
#include "app/app_uid.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>

#include "app/save_dictionary.h"
#include "data/master_database_fixture.h"

namespace Brevik {
namespace {

TEST(AppUidTest, AFirstStartMakesOneIdAndKeepsIt) {
    testing::DataRun run;
    const std::string id = AppUid::Get();
    // The form of a random UUID: lower-case hex in groups of 8-4-4-4-12, the third group starting
    // with version digit 4 and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(AppUid::Get(), id);
    SaveDictionary store(AppUid::kStoreName);
    ASSERT_TRUE(store.Load());
    std::string stored;
    ASSERT_TRUE(store.TryGet<std::string>(AppUid::kEntry, stored));
    EXPECT_EQ(stored, id);
    EXPECT_NE(AppUid::Generate(), AppUid::Generate());
}

TEST(AppUidTest, SetIdsAreUsableAsOneCloudNodeName) {
    testing::DataRun run;
    AppUid::Set("restored-account-7");
    EXPECT_EQ(AppUid::Get(), "restored-account-7");
    // The explicit length of 4 keeps the zero byte in the "nul" entry; a plain literal would stop
    // before it and give a valid id. The last entry is one character over the limit of 128 that is
    // accepted below.
    const std::string bad[] = {"",
                               "a/b",
                               "../x",
                               "a.b",
                               "a#b",
                               "a$b",
                               "a[0]",
                               "tab\t",
                               std::string("nul\0", 4),
                               "del\x7F",
                               std::string(129, 'a')};
    for (const auto& id : bad) {
        EXPECT_FALSE(AppUid::IsValid(id)) << id;
        EXPECT_THROW(AppUid::Set(id), std::invalid_argument) << id;
    }
    EXPECT_EQ(AppUid::Get(), "restored-account-7");  // nothing replaced
    EXPECT_TRUE(AppUid::IsValid(std::string(128, 'a')));
    EXPECT_TRUE(AppUid::IsValid("플레이어-1"));
}

TEST(AppUidTest, AStoredEmptyIdIsReportedNotReplaced) {
    testing::DataRun run;
    {
        // The inner scope ends this store before Get reads the saved entry.
        SaveDictionary store(AppUid::kStoreName);
        store.Set(AppUid::kEntry, std::string());
        store.Save();
    }
    EXPECT_THROW(AppUid::Get(), std::runtime_error);
    SaveDictionary store(AppUid::kStoreName);
    store.Load();
    // Starts as "x" so that the empty text below can only come from the stored entry; a read that
    // found nothing would leave "x".
    std::string stored = "x";
    store.TryGet<std::string>(AppUid::kEntry, stored);
    EXPECT_EQ(stored, "");
}

}  // namespace
}  // namespace Brevik
