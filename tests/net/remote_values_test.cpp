// The remote-configuration values the clock side reads, from their JSON texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "net/black_list.h"
#include "net/remote_gift_list.h"
#include "net/remote_switches.h"
#include "platform/codec/json_record.h"

namespace Brevik {
namespace {

template <class T>
T Read(const char* text) {
    return T(eng::codec::FromJson<typename T::DTO>(nlohmann::json::parse(text)));
}

TEST(RemoteSwitches, OnlyOneTurnsASwitchOn) {
    // The values 2 and -1 show that the test is for exactly 1, not for non-zero or positive.
    // "close_someday" has no accessor here and must not upset the reading of the rest.
    const auto s = Read<RemoteSwitches>(
        R"({"close_ntp": 1, "close_shop_all": 2, "close_league": 1, "close_autosave": -1,
            "close_someday": 1})");
    EXPECT_TRUE(s.IsNtpClosed());
    EXPECT_TRUE(s.IsLeagueClosed());
    EXPECT_FALSE(s.IsShopClosed());
    EXPECT_FALSE(s.IsAutoSaveClosed());
    EXPECT_FALSE(s.IsChatBackendClosed());  // missing
    const RemoteSwitches none;
    EXPECT_FALSE(none.IsNtpClosed());
    // The text "1" is refused with an exception, not converted to the number.
    EXPECT_THROW(Read<RemoteSwitches>(R"({"close_ntp": "1"})"), std::exception);
}

TEST(RemoteGiftList, KeepsTheGiftsInOrderWithTheirTransferMembers) {
    const auto list = Read<RemoteGiftList>(
        R"({"gifts": [
              {"uid": 7, "title": "선물", "titleEng": "Gift", "titleJp": "ギフト", "item_id": 3,
               "item_count": 500, "item_category": "GEM", "starttime": "2024-03-01",
               "endtime": "2024-03-08", "target": "all", "ver_and": "1.2.0", "ver_n": 120,
               "platform": "and"},
              {"uid": 2, "title": "보상", "item_id": 1, "item_count": 10}]})");
    // Fatal, since the entries are indexed below.
    ASSERT_EQ(list.GetGifts().size(), 2u);
    const RemoteGiftEntry& first = list.GetGifts()[0];
    EXPECT_EQ(first.uid, 7);
    EXPECT_EQ(first.titleEng, "Gift");
    EXPECT_EQ(first.titleJp, "ギフト");
    EXPECT_EQ(first.item_count, 500);
    EXPECT_EQ(first.item_category, "GEM");
    EXPECT_EQ(first.endtime, "2024-03-08");
    EXPECT_EQ(first.ver_n, 120);
    // Uid 7 stands before uid 2 in the text and in the list, so the order is that of the text and
    // not of the uids.
    EXPECT_EQ(list.GetGifts()[1].uid, 2);
    // A text member left out of the JSON reads as empty and raises no error.
    EXPECT_TRUE(list.GetGifts()[1].descEng.empty());
    EXPECT_TRUE(RemoteGiftList().IsEmpty());
    EXPECT_THROW(Read<RemoteGiftList>(R"({"gifts": [{"uid": "seven"}]})"), std::exception);
}

TEST(BlackList, FindsTheFirstEntryOfAUser) {
    const auto list = Read<BlackList>(
        R"({"black": [{"uid": "u1", "eng": "first", "endTime": "2024-03-01T10:00:00Z"},
                      {"uid": "u2", "eng": "other"},
                      {"uid": "u1", "eng": "second"}]})");
    ASSERT_NE(list.FindEntry("u1"), nullptr);
    // Of the two entries for u1 only the first has an end time, so this shows which of them was
    // found.
    EXPECT_TRUE(list.FindEntry("u1")->HasEndTime());
    EXPECT_FALSE(list.FindEntry("u2")->HasEndTime());
    EXPECT_EQ(list.FindEntry("u3"), nullptr);
    EXPECT_EQ(list.FindEntry(""), nullptr);
    // All three remain: the second entry for u1 is kept, though FindEntry does not reach it.
    EXPECT_EQ(list.GetEntries().size(), 3u);
    EXPECT_TRUE(Read<BlackList>(R"({"black": []})").GetEntries().empty());
}

}  // namespace
}  // namespace Brevik
