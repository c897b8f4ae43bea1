// The league and chat bars of the remote configuration, by user id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/codec/json_record.h"
#include "pvp/black_league_list.h"
#include "pvp/black_list_set.h"

namespace Brevik {
namespace {

constexpr const char* kBars = R"({"black": [{"uid": "u1", "eng": "first", "endTime": "2024-03-01"},
                                            {"uid": "u2"}, {"uid": "u1", "eng": "second"}]})";

template <class T>
void ExpectFirstEntryPerUser() {
    const T list(eng::codec::FromJson<typename T::DTO>(nlohmann::json::parse(kBars)));
    const BlackListEntry* u1 = list.FindByUid("u1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(u1, &list.GetEntries()[0]);
    EXPECT_TRUE(u1->HasEndTime());
    EXPECT_NE(list.FindByUid("u2"), nullptr);
    EXPECT_EQ(list.FindByUid("u9"), nullptr);
    EXPECT_EQ(T().FindByUid("u1"), nullptr);
    // Ids are compared exactly: a player whose id differs only in case is not barred.
    for (const char* other : {"U1", "u1 ", "", "u"}) EXPECT_EQ(list.FindByUid(other), nullptr) << other;
    const T empty(eng::codec::FromJson<typename T::DTO>(nlohmann::json::parse(R"({"black": []})")));
    EXPECT_EQ(empty.FindByUid("u1"), nullptr);
}

TEST(BlackLists, LeagueAndChatBarsFindTheFirstEntryOfAUser) {
    ExpectFirstEntryPerUser<BlackLeagueList>();
    ExpectFirstEntryPerUser<BlackListSet>();
}

}  // namespace
}  // namespace Brevik
