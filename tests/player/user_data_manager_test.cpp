/*
 * Drives a UserDataManager through its operations on small test tables and checks what each one
 * answers, pushes to its streams, marks as new and writes to the store. The fixture brings the
 * manager past its first run and then listens to its streams, so a test sees just the effects of
 * its own calls. Write counts come from the shared store and badges from the preferences, so both
 * are compared or cleared around an operation. Where a test asks what was saved, it builds a
 * second manager, whose Init reads the store the first one wrote. The last tests look at gifts and
 * events, whose marks and texts depend on the calendar.
 */
#include "player/user_data_manager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/battle_define.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/prefs_store.h"
#include "data/recharge_counter.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "net/chat_channel_service.h"
#include "net/i_local_notifier.h"
#include "platform/runtime/runtime.h"
#include "player/game_event.h"
#include "player/gift_info.h"
#include "player/mission_progress.h"
#include "player/player_fixture.h"
#include "player/special_shop_item.h"
#include "player/user_data.h"

namespace Brevik {
namespace {

using GameDefine::ItemKind;
using GameDefine::MissionCounterKind;
using GameDefine::PayType;
using GameDefine::PlayerUpgradeKind;
using GameDefine::TimeItemKind;

// Keeps each notice in memory instead of handing it to a device, so a test can count what was
// scheduled. Cancels are counted too, because scheduling anew is expected to clear the earlier
// notice first.
class RecordingNotifier : public ILocalNotifier {
  public:
    void Init() override {}
    // The title is copied into a string, since a string_view does not keep its text alive after
    // the call. The second text is not recorded.
    void Schedule(std::string_view title, std::string_view, int seconds) override {
        scheduled.push_back({std::string(title), seconds});
    }
    void CancelAll() override { ++cancels; }

    std::vector<std::pair<std::string, int>> scheduled;
    int cancels = 0;
};

// RaisedBadges reports in this order, so an expected list with more than one badge has to follow
// it.
constexpr const char* kBadges[] = {UserDataManager::kMonsterNew, UserDataManager::kInventoryNew,
                                   UserDataManager::kPlayerEquipNew, UserDataManager::kMissionNew};

// A manager after its first run, with every stream recorded by name.
class ManagerTest : public testing::PlayerDataTest {
  protected:
    // The base class prepares the data before Init reads it. The subscriptions come after Init, so
    // nothing the first run pushes ends up in the recorded names.
    void SetUp() override {
        PlayerDataTest::SetUp();
        manager.Init();
        manager.SetNotifier(&notifier);
        subs.push_back(manager.OnCoinChanged().Subscribe([&](std::int64_t) { Push("coin"); }));
        subs.push_back(manager.OnGemChanged().Subscribe([&](int) { Push("gem"); }));
        // Ruby and the mission count also keep the last value pushed, which lets a test check the
        // number and not merely that something was sent.
        subs.push_back(manager.OnRubyChanged().Subscribe([&](int v) {
            Push("ruby");
            lastRuby = v;
        }));
        subs.push_back(manager.OnMissionCountChanged().Subscribe([&](int v) {
            Push("mission");
            lastMissionCount = v;
        }));
        subs.push_back(manager.OnInventoryItemChanged().Subscribe(
            [&](const InventoryItem&) { Push("item"); }));
        subs.push_back(
            manager.OnUpgradeChanged().Subscribe([&](const ItemAmount&) { Push("upgrade"); }));
        subs.push_back(manager.OnTimeItemChanged().Subscribe([&](TimeItemKind) { Push("time"); }));
    }
    void Push(const char* name) { pushes.push_back(name); }
    std::size_t Writes() const { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }
    // A badge counts as raised when its preference is exactly 1. ClearBadges writes 0 and does not
    // remove the key, so a cleared badge and one that was never set may look different in the
    // store but are equal here.
    std::vector<std::string> RaisedBadges() const {
        std::vector<std::string> raised;
        for (const char* b : kBadges)
            if (GameContext::Prefs().GetInt(b) == 1) raised.push_back(b);
        return raised;
    }
    void ClearBadges() {
        for (const char* b : kBadges) GameContext::Prefs().SetInt(b, 0);
    }

    UserDataManager manager;
    RecordingNotifier notifier;
    // Declared after the manager and therefore destroyed before it, so the subscriptions end while
    // the streams they belong to still exist.
    std::vector<eng::rx::Subscription> subs;
    std::vector<std::string> pushes;
    // Both start at -1, which is neither a balance nor a count, so a value that was never pushed
    // is easy to tell apart.
    int lastRuby = -1;
    int lastMissionCount = -1;
};

// The rows run in order on one manager, so later ones build on earlier ones: the repeated gift and
// the repeated mission are refused only because the row before each has just succeeded. Keep this
// order when adding a row. The answer and the number of writes are separate facts: CompleteMission
// answers true without a write, while UnlockNextMap and EquipPlayerItem answer false here and
// still write once.
TEST_F(ManagerTest, EachOperationPushesRaisesAndSavesAsItSays) {
    using Strings = std::vector<std::string>;
    const struct {
        const char* name;
        // Each operation is reduced to a bool so that one table fits them all. Calls that return a
        // pointer are compared with nullptr, and calls without a useful answer return a fixed
        // true.
        std::function<bool(UserDataManager&)> op;
        bool result;
        std::size_t saves;
        Strings badges;
        Strings pushes;
    } cases[] = {
        {"AddCoin", [](auto& m) { return m.AddCoin(100); }, true, 1, {}, {"coin"}},
        {"SpendCoin", [](auto& m) { return m.SpendCoin(10); }, true, 1, {}, {"coin"}},
        {"AddCoin refused", [](auto& m) { return m.AddCoin(-1); }, false, 0, {}, {}},
        {"AddGem", [](auto& m) { return m.AddGem(5); }, true, 1, {}, {"gem"}},
        {"AddRuby", [](auto& m) { return m.AddRuby(3); }, true, 1, {}, {"ruby"}},
        {"SpendRuby", [](auto& m) { return m.SpendRuby(1); }, true, 1, {}, {"ruby"}},
        {"AddMedal", [](auto& m) { return m.AddMedal(4); }, true, 1, {}, {}},
        {"AddDiamond", [](auto& m) { return m.AddDiamond(4); }, true, 1, {}, {}},
        {"SpendStone", [](auto& m) { return m.SpendStone(4); }, true, 1, {}, {}},
        {"AddSoulTicket refused", [](auto& m) { return m.AddSoulTicket(-4); }, false, 0, {}, {}},
        {"AddInventoryItem consume",
         [](auto& m) { return m.AddInventoryItem(ItemKind::CONSUME, 12, 2) != nullptr; },
         true,
         1,
         {UserDataManager::kInventoryNew},
         {"item"}},
        {"AddInventoryItem equipment",
         [](auto& m) { return m.AddInventoryItem(ItemKind::PLAYER_EQUIP, 3, 1) != nullptr; },
         true,
         1,
         {UserDataManager::kPlayerEquipNew},
         {"item"}},
        {"AddInventoryItem refused",
         [](auto& m) { return m.AddInventoryItem(ItemKind::CONSUME, 12, -2) != nullptr; },
         false,
         0,
         {},
         {}},
        {"UseInventoryItem missing",
         [](auto& m) { return m.UseInventoryItem(ItemKind::CONSUME, 999); },
         false,
         0,
         {},
         {}},
        {"AddTimeItem",
         [](auto& m) { return m.AddTimeItem(TimeItemKind::SPEED_UP_2X, 3); },
         true,
         1,
         {},
         {"time"}},
        {"LevelUpUpgrade",
         [](auto& m) { return m.LevelUpUpgrade(PlayerUpgradeKind::SOUL_MAX).GetLevel() == 2; },
         true,
         1,
         {},
         {"upgrade"}},
        {"CountMonsterKill",
         [](auto& m) {
             // The true below is fixed, so this row checks just the side effects: a kill alone
             // causes no write, badge or push, and its count reaches the store with some later
             // save.
             m.CountMonsterKill();
             return true;
         },
         true,
         0,
         {},
         {}},
        {"CountBossClear below its goal",
         [](auto& m) { return m.CountBossClear(); },
         false,
         0,
         {},
         {}},
        {"CountPvpPlay at its goal",
         [](auto& m) { return m.CountPvpPlay(); },
         true,
         0,
         {UserDataManager::kMissionNew},
         {"mission"}},
        {"CountDefenceClear without a mission",
         [](auto& m) { return m.CountDefenceClear(); },
         false,
         0,
         {},
         {}},
        {"RecordStageWin",
         [](auto& m) {
             // A stage win is written at once, unlike the move of the last stage in the next row.
             m.RecordStageWin(1, 1);
             return true;
         },
         true,
         1,
         {},
         {}},
        {"UpdateLastStage",
         [](auto& m) {
             // The stage moves in memory without a write, so the caller has to save afterwards.
             // The answer is read back from the model to show that the move did happen.
             m.UpdateLastStage(1, 4);
             return m.GetUserData().GetLastStage() == 4;
         },
         true,
         0,
         {},
         {}},
        {"UnlockNextMap of an earlier map",
         [](auto& m) { return m.UnlockNextMap(0); },
         false,
         1,
         {},
         {}},
        {"TryUseCharges too many",
         [](auto& m) { return m.TryUseCharges("KEY_X", 99); },
         false,
         0,
         {},
         {}},
        {"TryUseCharges", [](auto& m) { return m.TryUseCharges("KEY_X", 2); }, true, 1, {}, {}},
        {"MarkGiftReceived", [](auto& m) { return m.MarkGiftReceived(42); }, true, 1, {}, {}},
        {"MarkGiftReceived again",
         [](auto& m) { return m.MarkGiftReceived(42); },
         false,
         0,
         {},
         {}},
        {"AddMonster owned",
         [](auto& m) { return m.AddMonster("m_atk") != nullptr; },
         false,
         0,
         {},
         {}},
        {"AddMonster unknown",
         [](auto& m) { return m.AddMonster("m_none") != nullptr; },
         false,
         0,
         {},
         {}},
        {"CompleteMission", [](auto& m) { return m.CompleteMission(4); }, true, 0, {}, {}},
        {"CompleteMission again", [](auto& m) { return m.CompleteMission(4); }, false, 0, {}, {}},
        {"EquipPlayerItem not owned",
         [](auto& m) { return m.EquipPlayerItem(77); },
         false,
         1,
         {},
         {}},
        {"SetCurrentTeam",
         [](auto& m) {
             // Choosing a team also changes memory alone and leaves the write to a later save.
             m.SetCurrentTeam(2);
             return true;
         },
         true,
         0,
         {},
         {}},
    };
    // Badges, pushes and the write count are reset or read again for each row, so what is compared
    // belongs to one operation even though the player's data carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBadges();
        pushes.clear();
        const std::size_t before = Writes();
        // The operation runs inside this check, so it has to come before the three that look at
        // its effects.
        EXPECT_EQ(c.op(manager), c.result);
        EXPECT_EQ(Writes() - before, c.saves);
        EXPECT_EQ(RaisedBadges(), c.badges);
        EXPECT_EQ(pushes, c.pushes);
    }
    // The table adds 3 rubies and spends 1, so the last value pushed has to be 2.
    EXPECT_EQ(lastRuby, 2);
}

// The fixture does not fix which two monsters the first run gives, so the test looks for the one
// that is not owned instead of naming it.
TEST_F(ManagerTest, AnOwnedMonsterIsNotAddedTwiceAndANewOneRaisesItsBadge) {
    // The first run took two of the three monsters.
    std::string missing;
    for (const char* id : {"m_atk", "m_def", "m_cheap"})
        if (!manager.GetUserData().FindMonster(id)) missing = id;
    // Without this stop an empty id would be passed to AddMonster, and the failure would point at
    // the wrong place.
    ASSERT_FALSE(missing.empty());
    ClearBadges();
    const std::size_t before = Writes();
    auto entry = manager.AddMonster(missing);
    ASSERT_NE(entry, nullptr);
    // The first run gave out uids for two monsters, so the next one is 3.
    EXPECT_EQ(entry->GetUid(), 3);
    EXPECT_EQ(Writes() - before, 1u);
    EXPECT_EQ(RaisedBadges(), std::vector<std::string>{UserDataManager::kMonsterNew});
    // The monster is owned since the call above, so the same id now gives no entry.
    EXPECT_EQ(manager.AddMonster(missing), nullptr);
}

// CanAfford only answers, while TrySpend also takes the price from the balance. A purchase with
// real money shows the difference: it counts as affordable, but no balance can pay for it, so
// TrySpend refuses.
TEST_F(ManagerTest, PayingGoesByTheBalanceOfThePayType) {
    auto& u = manager.GetUserData();
    u.SetCoin(4'999);
    EXPECT_FALSE(manager.CanAfford(PayType::COIN, 5'000));
    // Three billion is past the int range. Cut to 32 bits it would become -1294967296 and the
    // price of two billion would look too high, so the comparison has to be made in 64 bits.
    u.SetCoin(3'000'000'000);
    EXPECT_TRUE(manager.CanAfford(PayType::COIN, 2'000'000'000));
    EXPECT_TRUE(manager.CanAfford(PayType::PURCHASE, 0));
    EXPECT_FALSE(manager.TrySpend(PayType::PURCHASE, 0));
    // A negative price is refused for any balance, since paying it would add gems.
    EXPECT_FALSE(manager.CanAfford(PayType::GEM, -1));

    std::size_t before = Writes();
    // An advertisement costs no balance, so even a price of 999 succeeds. With nothing changed
    // there is nothing to write, although the same last argument leads to a write for gems below.
    EXPECT_TRUE(manager.TrySpend(PayType::ADS, 999, true));
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(u.GetCoin(), 3'000'000'000);

    u.SetGem(10);
    std::vector<int> gems;
    auto sub = manager.OnGemChanged().Subscribe([&](int g) { gems.push_back(g); });
    // A price equal to the balance is allowed. The gem stream then carries the new balance, 0, and
    // not the amount spent.
    EXPECT_TRUE(manager.TrySpend(PayType::GEM, 10, true));
    EXPECT_EQ(gems, std::vector<int>{0});
    EXPECT_EQ(Writes(), before + 1);
    u.SetGem(9);
    // One gem short refuses the whole price: nothing is taken and nothing is written.
    EXPECT_FALSE(manager.TrySpend(PayType::GEM, 10, true));
    EXPECT_EQ(u.GetGem(), 9);
    EXPECT_EQ(Writes(), before + 1);
    // The same by item kind.
    EXPECT_TRUE(manager.TrySpend(ItemKind::GEM, 9));
    // A consumable has no balance to pay from, so it is refused even at a price of 0.
    EXPECT_FALSE(manager.TrySpend(ItemKind::CONSUME, 0));
}

// Level 2 starts at 100 experience in these tables, which is why 50 gives a progress of 0.5.
// Another 60 makes 110 and crosses the level, and the tickets then rise to the maximum of the new
// level and not merely to the old one.
TEST_F(ManagerTest, ExperienceCrossingALevelRefillsThePlayTickets) {
    ASSERT_EQ(manager.GetUserLevel(), 1);
    auto& tickets = manager.GetStaminaCounter();
    // Kept as a number before any experience is added, because the counter behind the reference
    // takes a new maximum at level 2.
    const int max1 = tickets.GetMax();
    ASSERT_TRUE(manager.UseStamina(3));
    EXPECT_FALSE(manager.AddExp(50));
    EXPECT_EQ(manager.GetStamina(), max1 - 3) << "no level crossed, no refill";
    EXPECT_FLOAT_EQ(manager.GetLevelProgress(), 0.5f);
    EXPECT_TRUE(manager.AddExp(60));
    EXPECT_EQ(manager.GetUserLevel(), 2);
    EXPECT_EQ(manager.GetStaminaCounter().GetMax(), max1 + 2) << "level 2 has 2 more";
    EXPECT_EQ(manager.GetStamina(), max1 + 2);
    // A negative amount is refused and the total stays at 110, so a level once reached cannot be
    // lost this way.
    EXPECT_FALSE(manager.AddExp(-5));
    EXPECT_EQ(manager.GetExp(), 110);
}

// The notice depends on the share of tickets left after a use: 6 of 10 schedules nothing and 2 of
// 10 does. The one cancel next to the one notice shows that the old notice is cleared when a new
// one is set, so two are never pending.
TEST_F(ManagerTest, TheFullStaminaNoticeComesBelowItsRate) {
    const int max = manager.GetStaminaCounter().GetMax();
    ASSERT_EQ(max, 10);                  // PLAYTICKET 5 + MaxStamina 5 of level 1
    EXPECT_TRUE(manager.UseStamina(4));  // 6 of 10 left
    EXPECT_TRUE(notifier.scheduled.empty());
    EXPECT_EQ(notifier.cancels, 0);
    EXPECT_TRUE(manager.UseStamina(4));  // 2 of 10
    ASSERT_EQ(notifier.scheduled.size(), 1u);
    EXPECT_EQ(notifier.cancels, 1);
    // A refusal schedules nothing and saves nothing.
    const std::size_t before = Writes();
    // Five tickets from a stock of two are refused as a whole; the two that are there are not used
    // up.
    EXPECT_FALSE(manager.UseStamina(5));
    EXPECT_EQ(notifier.scheduled.size(), 1u);
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(manager.GetStamina(), 2);
}

// CountBossClear answers true on the count that reaches the goal, not on each count and not on
// those below it. The loop therefore ends with exactly one success, and the pushed value 10 shows
// that it was the tenth.
TEST_F(ManagerTest, ARepeatMissionPushesItsCountOnceWhenItReachesItsGoal) {
    // BOSS_COUNT: a fresh mission's goal is its MissionValue 10.
    int reached = 0;
    for (int i = 1; i <= 10; ++i) {
        // Cleared in each round, so a badge still raised after the loop was set by the tenth
        // count.
        ClearBadges();
        if (manager.CountBossClear()) ++reached;
    }
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(lastMissionCount, 10);
    EXPECT_EQ(RaisedBadges(), std::vector<std::string>{UserDataManager::kMissionNew});
    // Collected: the next cycle's goal is clamped to MaxCount 8; two below it push nothing.
    auto progress = *manager.GetUserData().GetRepeatMission(MissionCounterKind::BOSS_COUNT);
    // The progress is a copy of the one in the model, so clearing it has no effect until
    // SetRepeatMission hands it back.
    progress.Clear();
    manager.SetRepeatMission(progress);
    // Emptied here so that the check below sees the next count alone and not what storing the
    // progress may have pushed.
    pushes.clear();
    EXPECT_FALSE(manager.CountBossClear());
    EXPECT_TRUE(pushes.empty());
}

// The last stage is ordered by map first and stage second, so 2-9 does not replace 3-5. The unlock
// check then sets the position back to 3-2 to show that the furthest map opens the next one
// whatever its stage, and that the current map follows to 4.
TEST_F(ManagerTest, ProgressAndSkillsFollowTheirRules) {
    auto& u = manager.GetUserData();
    u.SetLastStage(3, 5);
    manager.UpdateLastStage(3, 5);
    manager.UpdateLastStage(2, 9);
    EXPECT_EQ(u.GetLastMap(), 3);
    EXPECT_EQ(u.GetLastStage(), 5);
    manager.UpdateLastStage(4, 1);
    EXPECT_EQ(u.GetLastMap(), 4);
    EXPECT_EQ(u.GetLastStage(), 1);
    u.SetLastStage(3, 2);
    EXPECT_FALSE(manager.UnlockNextMap(2));
    EXPECT_TRUE(manager.UnlockNextMap(3));
    EXPECT_EQ(u.GetLastMap(), 4);
    EXPECT_EQ(u.GetCurrentMap(), 4);
    EXPECT_EQ(u.GetLastStage(), 1);

    // Level 1: no frozen skill (5), tornado needs 50; the slot upgrade is always open.
    EXPECT_FALSE(manager.IsUpgradeUnlocked(PlayerUpgradeKind::FROZEN_CT));
    EXPECT_FALSE(manager.IsUpgradeUnlocked(PlayerUpgradeKind::TORNADO_CT));
    EXPECT_TRUE(manager.IsUpgradeUnlocked(PlayerUpgradeKind::P_EQUIP_SLOT));
    // The hero summon is open from level 1, where the two cooldown upgrades above are still
    // locked.
    EXPECT_TRUE(manager.IsSkillUnlocked(GameDefine::PlayerSkillKind::HERO_SUMMON));
}

// The item does not hold a purchase count itself. The manager keeps the log, and the count is
// passed in for each question about price, stock or sale.
TEST_F(ManagerTest, SpecialShopPricesRiseWithLoggedPurchasesOfLimitedGoods) {
    AutoGenerated::DB::SpecialShop row;
    row.pid = 31;
    row.shop_type = "STONE";
    row.limited_num = 3;
    row.item_type = "CONSUME";
    row.item_id = 5;
    row.item_num = 2;
    row.item_price = 100;
    row.add_price = 50;
    const SpecialShopItem limited(row);
    EXPECT_EQ(limited.GetKind(), ItemKind::CONSUME);
    EXPECT_EQ(limited.GetShopKind(), GameDefine::SpecialShopKind::STONE);
    const auto bought = [&](const SpecialShopItem& item) {
        return manager.GetSpecialShopPurchaseCount(item);
    };
    manager.RecordSpecialShopPurchase(limited);
    manager.RecordSpecialShopPurchase(limited);
    // Two of three are bought, so one is left. The price is the base of 100 plus 2 times the rise
    // of 50, which makes 200.
    EXPECT_EQ(limited.GetRemaining(bought(limited)), 1);
    EXPECT_EQ(limited.GetPrice(bought(limited)), 200);
    EXPECT_FALSE(limited.IsSoldOut(bought(limited)));
    manager.RecordSpecialShopPurchase(limited);
    EXPECT_EQ(limited.GetRemaining(bought(limited)), 0);
    EXPECT_TRUE(limited.IsSoldOut(bought(limited)));

    row.pid = 32;
    // A limit of 0 means no limit. The manager then answers a count of 0 for the item although the
    // log holds one purchase, and that keeps the price at 100 and the item on sale.
    row.limited_num = 0;
    const SpecialShopItem open(row);
    manager.RecordSpecialShopPurchase(open);
    EXPECT_FALSE(open.IsLimited());
    EXPECT_EQ(bought(open), 0);
    EXPECT_FALSE(open.IsSoldOut(bought(open)));
    EXPECT_EQ(open.GetPrice(bought(open)), 100);
    EXPECT_EQ(manager.GetUserData().GetSpecialShopPurchaseCount(32), 1) << "logged all the same";
    // An item made without a row has no kind, so code that looks at the kind can tell that nothing
    // is offered.
    EXPECT_EQ(SpecialShopItem(std::nullopt).GetKind(), ItemKind::NONE);
}

TEST_F(ManagerTest, SettingsAndOlderKeysOfTheStore) {
    // The mode is not merely remembered: it takes effect at once on the running application, with
    // 30 frames a second when on and 60 when off.
    manager.SetBatteryMode(true);
    EXPECT_TRUE(manager.IsBatteryMode());
    EXPECT_EQ(eng::Runtime::Current()->application().targetFrameRate(), 30);
    manager.SetBatteryMode(false);
    EXPECT_EQ(eng::Runtime::Current()->application().targetFrameRate(), 60);

    manager.SetBgmMuted(true);
    EXPECT_TRUE(manager.IsBgmMuted());
    manager.SetBgmMuted(false);
    EXPECT_FALSE(manager.IsBgmMuted());

    // Earlier steps may already have restarted the chat, so the difference is checked and not the
    // absolute count.
    const int restarts = GameContext::ChatChannel().GetRestartCount();
    manager.SetLanguage(GameDefine::Language::Kor);
    EXPECT_EQ(GameContext::ChatChannel().GetRestartCount(), restarts + 1);
    EXPECT_EQ(GameContext::ChatChannel().GetChannel(), "channel_1");

    // An older save kept its last stage apart.
    {
        SaveDictionary etc(UserDataManager::kStoreName);
        // Loaded before the new key is set, so the save keeps the other entries. The language
        // chosen above is read back at the end and would be gone otherwise.
        etc.Load();
        etc.Set(UserDataManager::kCurrentStageKey, 7);
        etc.Save();
    }
    UserDataManager next;
    next.Init();
    // The model alone still says stage 1, while the manager's GetLastStage falls back to the 7
    // kept under the older key.
    EXPECT_EQ(next.GetUserData().GetLastStage(), 1);
    EXPECT_EQ(next.GetLastStage(), 7);
    next.GetUserData().SetLastStage(1, 2);
    // Once the model has moved past its first stage it decides, even though 2 is lower than the
    // older 7. The answer is thus not the larger of the two.
    EXPECT_EQ(next.GetLastStage(), 2);
    EXPECT_EQ(next.GetLanguage(), GameDefine::Language::Kor);
}

TEST_F(ManagerTest, TheStoredFirstMissionsMarkOpenOnesReached) {
    {
        SaveDictionary etc(UserDataManager::kStoreName);
        etc.Load();
        // Mission 4 is open in the model, and 99 matches none of the open ones. The unknown id
        // must not disturb the load and has to stay in the record.
        etc.Set(UserDataManager::kFirstMissionKey, FirstMissionRecord{{4, 99}});
        etc.Save();
    }
    UserDataManager next;
    next.Init();
    const auto& open = next.GetUserData().GetOpenMissions();
    // The element is read right after this, so the test stops if the list is empty.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].IsComplete());
    EXPECT_EQ(next.GetFirstMissions().clear_id, (std::vector<int>{4, 99}));
}

TEST_F(ManagerTest, AStoreWithoutASaveGivesANewPlayerWithoutGrants) {
    {
        SaveDictionary etc(UserDataManager::kStoreName);
        etc.Load();
        // Removes the player data but leaves the store with its other keys. That separates a
        // player whose save is gone from a first run: the store exists, so neither monsters nor
        // start coins are granted again.
        etc.Remove(UserDataManager::kPlayerDataKey);
        etc.Save();
    }
    UserDataManager next;
    next.Init();
    // Neither a first run nor a load: both flags are false when the store is there but holds no
    // player data.
    EXPECT_FALSE(next.GetLoadReport().firstRun);
    EXPECT_FALSE(next.GetLoadReport().loaded);
    EXPECT_TRUE(next.GetUserData().GetMonsterEntries().empty());
    EXPECT_EQ(next.GetCoin(), 0);
}

// The uid 10005 follows the pattern of event gifts, 10000 plus the event's pid. Such a mark is
// kept in the preferences under its own key and also in the player data, and a second attempt
// answers false without a write.
TEST_F(ManagerTest, EventGiftMarksAreNewOnlyOnce) {
    EXPECT_TRUE(manager.MarkGiftReceived(10005));
    EXPECT_TRUE(GameContext::Prefs().HasKey("GIFT_EVENT_10005"));
    EXPECT_TRUE(manager.GetUserData().IsGiftReceived(10005));
    const std::size_t before = Writes();
    EXPECT_FALSE(manager.MarkGiftReceived(10005));
    EXPECT_EQ(Writes(), before);
    EXPECT_FALSE(manager.GetUserData().IsGiftReceived(10006));
}

// In the old form a weekly gift was marked by the row's uid plus the week number, which does not
// tell one year from another. Form version 0 still honours such a mark for the running week, and
// version 1 ignores it.
TEST_F(ManagerTest, AnOldWeeklyMarkCountsForTheWeekRunningNow) {
    const auto start = GameUtil::StartOfWeek(Util::GameClock::UtcNow(), std::chrono::Wednesday);
    // For row 100 in week 5 the old mark would be 105. The week is taken from the clock, so the
    // test holds whenever it is run.
    const int oldUid = 100 + GameUtil::GetWeekOfYear(start);
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        const std::string text = R"({"gift":[)" + std::to_string(oldUid) + R"(],"form_ver":)" +
                                 std::to_string(version) + "}";
        UserData u(UserData::FormFromText(text));
        EXPECT_EQ(u.IsWeeklyGiftReceived(100, start), version == 0);
        // Seven days later the week is another one, so the old mark no longer counts in either
        // version.
        EXPECT_FALSE(u.IsWeeklyGiftReceived(100, start + std::chrono::hours(24 * 7)));
        // What an old form honoured is kept in the new form.
        UserData again(
            UserData::FormFromJson(nlohmann::json::parse(UserData::FormToText(u.GetDto()))));
        // The form is written and read once more, by then no longer as version 0. The gift stays
        // received only if the old mark was turned into the new kind while loading.
        EXPECT_EQ(again.IsWeeklyGiftReceived(100, start), version == 0);
    }
}

TEST_F(ManagerTest, AWeeklyGiftIsMarkedByItsRowAndWeek) {
    AutoGenerated::DB::GiftMaster row;
    row.uid = 100;
    row.RepeatWeekDay = 3;
    // Wednesday 2025-01-29 is in week 5: the old mark was uid 105, another gift's.
    const auto week5 = Util::FromSystem(
        std::chrono::sys_days(std::chrono::year(2025) / std::chrono::January / 29) +
        std::chrono::hours(10));
    // The moment is passed in and not taken from the clock, so the week number stays 5 whenever
    // the test runs.
    const GiftInfo weekly(row, week5);
    ASSERT_EQ(weekly.GetUid(), 105);
    EXPECT_TRUE(manager.MarkGiftReceived(weekly));
    EXPECT_FALSE(manager.MarkGiftReceived(weekly));
    auto& u = manager.GetUserData();
    // Asking with the GiftInfo compares the row and the week, while asking with a plain number
    // compares the uid. Marking the weekly gift must not mark the ordinary gift that happens to
    // have the uid 105.
    EXPECT_TRUE(u.IsGiftReceived(weekly));
    EXPECT_FALSE(u.IsGiftReceived(105)) << "gift 105 is another gift";
    // Next week and the same week number a year later are open again.
    EXPECT_FALSE(u.IsGiftReceived(GiftInfo(row, week5 + std::chrono::hours(24 * 7))));
    // 364 days are exactly 52 weeks, so this is again a Wednesday in week 5, now in 2026. The uid
    // is 105 as before, which shows that the mark has to hold more than the week number.
    const GiftInfo nextYear(row, week5 + std::chrono::hours(24 * 364));
    EXPECT_EQ(nextYear.GetUid(), 105);
    EXPECT_FALSE(u.IsGiftReceived(nextYear));
    // The mark is saved.
    UserDataManager next;
    // MarkGiftReceived wrote the mark itself, so a second manager finds it without a Save in
    // between.
    next.Init();
    EXPECT_TRUE(next.GetUserData().IsGiftReceived(weekly));
}

TEST_F(ManagerTest, AnEventPostNamesItsEndInLocalTime) {
    // The text has to be written before the localization is opened, which is when the table is
    // read. The {0} stands where the end of the event is put in.
    run.WriteDataFile(
        LocalizeManager::kFileName,
        {{"L_System",
          {nlohmann::json{{"Key", "EVENT_POST_COIN"}, {"ENG", "Coin festival until {0}"}}}}});
    GameContext::LocalizeManager().Open();
    AutoGenerated::DB::EventMaster row;
    row.pid = 7;
    row.event_type = "COIN";
    row.start = "2030-01-01";
    row.end = "2030-06-30 18:30";
    const GameEvent event(row);
    // The event's end may count in a different unit than the system clock, so it is cast before
    // the conversion to time_t.
    const std::time_t end = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(event.GetEnd()));
    std::tm local{};
    ::localtime_r(&end, &local);
    char expected[64];
    // The expected text is built from the same instant in the machine's own time zone, so the test
    // passes in whatever zone it runs. Seconds are left out, as in the post.
    std::strftime(expected, sizeof expected, "Coin festival until %Y-%m-%d %H:%M", &local);
    EXPECT_EQ(event.GetPostText(), expected);
    // The gift of an event gets its uid from the event's pid: 10000 + 7.
    EXPECT_EQ(event.GetGiftUid(), 10007);
}

// The period from 2000 to 2999 contains the present, so the type is the one thing that can keep
// the event from running. Changing just the type on the same row then makes it active, which rules
// out the dates and the value as the cause.
TEST_F(ManagerTest, EventsOfAnUnknownTypeNeverRun) {
    AutoGenerated::DB::EventMaster row;
    row.pid = 5;
    row.event_type = "DOUBLE_XP";
    row.event_value = 50;
    row.start = "2000-01-01";
    row.end = "2999-01-01";
    const GameEvent unknown(row);
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_FALSE(unknown.IsActiveAt(Util::GameClock::UtcNow()));
    row.event_type = "RANDOM_SOUL";
    const GameEvent soul(row);
    EXPECT_TRUE(soul.IsActiveAt(Util::GameClock::UtcNow()));
    EXPECT_EQ(soul.GetEventType(), GameDefine::EventKind::RANDOM_SOUL);
}

}  // namespace
}  // namespace Brevik
