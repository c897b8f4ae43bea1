// Granting rewards into a sample player's save: each kind, speed-ups by the item count,
// souls of owned and unowned monsters, the rewards refused (no amount, a negative one,
// unknown items, a soul without its monster), the change streams and a reload of "etc".
#include "foundation/util/reward_grant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "foundation/util/game_util.h"
#include "player/player_fixture.h"
#include "player/reward_item.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::ConsumeKind;
using GameDefine::ItemKind;
using State = std::map<std::string, std::int64_t>;

// Extends the player fixture with consumable items and a small save, then compares the player's
// holdings before and after each grant.
class RewardGrantTest : public testing::PlayerDataTest {
  protected:
    // The order matters: the tables are written before the database opens, and the save is written
    // before Init reads it.
    void SetUp() override {
        auto tables = testing::PlayerTables();
        // ItemValue depends on the type: seconds per item for a speed-up, a monster's index for a
        // soul. Index 77 has no monster row, which makes item 205 a soul that cannot be granted.
        tables.emplace_back(
            "ConsumeItem",
            std::vector<nlohmann::json>{
                {{"pid", 1}, {"itemId", 201}, {"ConsumeType", "SPEED_UP_2X"}, {"ItemValue", 600}},
                {{"pid", 2}, {"itemId", 202}, {"ConsumeType", "SPEED_UP_3X"}, {"ItemValue", 300}},
                {{"pid", 3}, {"itemId", 203}, {"ConsumeType", "MONSTER_SOUL"}, {"ItemValue", 3}},
                {{"pid", 4}, {"itemId", 204}, {"ConsumeType", "MONSTER_SOUL"}, {"ItemValue", 4}},
                {{"pid", 5}, {"itemId", 205}, {"ConsumeType", "MONSTER_SOUL"}, {"ItemValue", 77}},
                {{"pid", 6}, {"itemId", 206}, {"ConsumeType", "GOLD_UP"}, {"ItemValue", 2}}});
        run.WriteDataFile("masterdb.db", tables);
        GameContext::MasterDatabase().Open();
        WriteSave();
        manager().Init();
    }
    // Owns m_atk (index 3), not m_def (index 4).
    static void WriteSave() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey,
                     R"({"last_map": 1, "last_stage": 4, "coin": 100,
                         "monsters": [{"uid": 1, "id": "m_atk", "level": 1}]})");
        // Init reads the stored data, so the raw value has to be saved first.
        store.Save();
    }
    static UserDataManager& manager() { return GameContext::UserDataManager(); }

    // Flattens the holdings into one map so that a single comparison covers them all. Inventory
    // items are keyed by kind and id, as in "CONSUME:203", and speed-ups by their kind alone with
    // the total seconds.
    static State Snapshot() {
        const UserData& u = manager().GetUserData();
        State s{{"coin", u.GetCoin()},
                {"gem", u.GetGem()},
                {"ruby", u.GetRuby()},
                {"dia", u.GetDiamond()},
                {"medal", u.GetMedal()},
                {"stone", u.GetStone()},
                {"s_ticket", u.GetSoulTicket()},
                {"monsters", static_cast<std::int64_t>(u.GetMonsterEntries().size())}};
        for (const auto& item : u.GetInventory())
            s[GameDefine::EnumName(item.GetKind()) + ":" + std::to_string(item.GetId())] =
                item.GetCount();
        // A speed-up the player has never had returns null and gets no key.
        for (auto kind : {ConsumeKind::SPEED_UP_2X, ConsumeKind::SPEED_UP_3X})
            if (const auto* t = u.GetTimeItem(kind)) s[GameDefine::EnumName(kind)] = t->GetCount();
        return s;
    }
    // What changed, as "key +delta" (new keys count from 0).
    static std::vector<std::string> Diff(const State& before, const State& after) {
        std::vector<std::string> out;
        // Walks the later state only, in key order. Upper case sorts before lower case, so
        // "CONSUME:204 +2" comes ahead of "monsters +1" in the expected lists.
        for (const auto& [key, value] : after) {
            const auto it = before.find(key);
            const std::int64_t old = it == before.end() ? 0 : it->second;
            // A key that is new is reported even when its value is 0, so an empty inventory entry
            // would show up as "+0".
            if (value != old || it == before.end())
                out.push_back(key + " " + (value >= old ? "+" : "") + std::to_string(value - old));
        }
        return out;
    }
};

TEST_F(RewardGrantTest, EachKindGrantsWhatItSays) {
    const int stageGold = GameContext::GameFormula().GetStageGold(3, true);
    // With no gold, the COIN_LEVEL case would have no change to report.
    ASSERT_GT(stageGold, 0);
    ASSERT_EQ(stageGold % 10, 0);
    struct Case {
        ItemKind kind;
        int id, amount;
        std::vector<std::string> changed;
    };
    // The cases run in sequence on one save, so their order counts. Three souls of unowned monster
    // 204 turn one into the monster and leave two; the next case finds the monster owned and keeps
    // its soul. COIN_LEVEL with amount 3 pays the formula's stage gold, not 3 coins.
    const Case cases[] = {
        {ItemKind::COIN, 0, 500, {"coin +500"}},
        {ItemKind::GEM, 0, 30, {"gem +30"}},
        {ItemKind::RUBY, 0, 2, {"ruby +2"}},
        {ItemKind::DIAMOND, 0, 4, {"dia +4"}},
        {ItemKind::MEDAL, 0, 5, {"medal +5"}},
        {ItemKind::STONE, 0, 6, {"stone +6"}},
        {ItemKind::SOUL_TICKET, 0, 7, {"s_ticket +7"}},
        {ItemKind::COIN_LEVEL, 0, 3, {"coin +" + std::to_string(stageGold)}},
        {ItemKind::PLAYER_EQUIP, 4, 1, {"PLAYER_EQUIP:4 +1"}},
        {ItemKind::CONSUME, 201, 5, {"SPEED_UP_2X +3000"}},  // 5 x 600 s
        {ItemKind::CONSUME, 202, 1, {"SPEED_UP_3X +300"}},
        {ItemKind::CONSUME, 203, 3, {"CONSUME:203 +3"}},                 // owned: souls
        {ItemKind::CONSUME, 204, 3, {"CONSUME:204 +2", "monsters +1"}},  // unowned
        {ItemKind::CONSUME, 204, 1, {"CONSUME:204 +1"}},  // owned since the line above
        {ItemKind::CONSUME, 206, 2, {"CONSUME:206 +2"}},
        // Refused: unknown item, a soul without its monster row, no or a negative amount.
        {ItemKind::CONSUME, 999, 1, {}},
        {ItemKind::CONSUME, 205, 2, {}},
        {ItemKind::COIN, 0, 0, {}},
        {ItemKind::GEM, 0, -50, {}},
        {ItemKind::CONSUME, 201, -1, {}},
        {ItemKind::NONE, 1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << GameDefine::EnumName(c.kind) << " " << c.id << " x" << c.amount);
        const State before = Snapshot();
        GameUtil::GrantReward(c.kind, c.id, c.amount);
        EXPECT_EQ(Diff(before, Snapshot()), c.changed);
    }
}

// The one soul is used up by the monster. An inventory entry left at 0 would fail this too,
// because Diff reports new keys.
TEST_F(RewardGrantTest, AnUnownedSoulOfOneGivesOnlyTheMonster) {
    const State before = Snapshot();
    GameUtil::GrantReward(ItemKind::CONSUME, 204, 1);
    EXPECT_EQ(Diff(before, Snapshot()), (std::vector<std::string>{"monsters +1"}));
}

TEST_F(RewardGrantTest, GrantsArePublishedAndSurviveAReload) {
    // Declared before the subscriptions, whose callbacks hold a reference to it, so it is
    // destroyed after them.
    std::vector<std::string> pushed;
    auto& m = manager();
    auto s1 = m.OnCoinChanged().Subscribe(
        [&](std::int64_t v) { pushed.push_back("coin " + std::to_string(v)); });
    auto s2 =
        m.OnGemChanged().Subscribe([&](int v) { pushed.push_back("gem " + std::to_string(v)); });
    auto s3 =
        m.OnRubyChanged().Subscribe([&](int v) { pushed.push_back("ruby " + std::to_string(v)); });
    auto s4 = m.OnInventoryItemChanged().Subscribe([&](const InventoryItem& i) {
        pushed.push_back("item " + std::to_string(i.GetId()) + " " + std::to_string(i.GetCount()));
    });
    // This stream carries only the kind, so a listener has to look up the new total itself.
    auto s5 = m.OnTimeItemChanged().Subscribe(
        [&](ConsumeKind k) { pushed.push_back("time " + GameDefine::EnumName(k)); });
    EXPECT_TRUE(pushed.empty()) << "no value on subscribe";

    const std::vector<RewardItem> rewards = {
        RewardItem(ItemKind::COIN, 0, 500), RewardItem(ItemKind::GEM, 0, 30),
        RewardItem(ItemKind::RUBY, 0, 2), RewardItem(ItemKind::CONSUME, 203, 3),
        RewardItem(ItemKind::CONSUME, 201, 2)};
    // Changes are published in the order of the rewards, and with the new total, not the amount:
    // 100 coins plus 500 gives "coin 600".
    GameUtil::GrantRewards(rewards);
    EXPECT_EQ(pushed, (std::vector<std::string>{"coin 600", "gem 30", "ruby 2", "item 203 3",
                                                "time SPEED_UP_2X"}));
    // Neither a null list nor an empty one may fail, and the snapshot below is taken after both.
    GameUtil::GrantRewards(nullptr);
    GameUtil::GrantRewards(std::vector<RewardItem>{});

    const State granted = Snapshot();
    // The test itself saves nothing after granting, so an equal snapshot shows that the grants had
    // already reached the store.
    m.Init();  // reads the "etc" store again
    EXPECT_EQ(Snapshot(), granted);
    EXPECT_EQ(granted.at("coin"), 600);
    // Two items of 600 seconds each.
    EXPECT_EQ(granted.at("SPEED_UP_2X"), 1200);
}

}  // namespace
}  // namespace Brevik
