// Granting rewards: each kind, speed-ups by the item count, souls of owned and unowned
// monsters, and the rewards refused (no amount, a negative one, unknown items).
#include "foundation/util/reward_grant.h"

#include <memory>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "player/player_fixture.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::ItemKind;

// Records each add as a line; owns the monsters of the given indices.
struct FakeManager {
    struct Entry {
        int index;
        int GetMonsterIndex() const { return index; }
    };
    struct Data {
        std::vector<std::shared_ptr<Entry>> entries;
        const std::vector<std::shared_ptr<Entry>>& GetMonsterEntries() const { return entries; }
    };
    Data data;
    std::vector<std::string> log;

    void Add(const std::string& what, long long amount) {
        log.push_back(what + " " + std::to_string(amount));
    }
    void AddCoin(long long a) { Add("coin", a); }
    void AddGem(int a) { Add("gem", a); }
    void AddRuby(int a) { Add("ruby", a); }
    void AddDiamond(int a) { Add("dia", a); }
    void AddMedal(int a) { Add("medal", a); }
    void AddStone(int a) { Add("stone", a); }
    void AddSoulTicket(int a) { Add("s_ticket", a); }
    void AddInventoryItem(ItemKind kind, int id, int a) {
        Add(GameDefine::EnumName(kind) + ":" + std::to_string(id), a);
    }
    void AddTimeItem(GameDefine::ConsumeKind kind, int seconds) {
        Add(GameDefine::EnumName(kind), seconds);
    }
    void AddMonster(const std::string& id) { log.push_back("monster " + id); }
    const Data& GetUserData() const { return data; }
};

class RewardGrantTest : public testing::PlayerDataTest {
  protected:
    void SetUp() override {
        auto tables = testing::PlayerTables();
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
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, R"({"last_map": 1, "last_stage": 4})");
        store.Save();
        GameContext::UserDataManager().Init();
        manager.data.entries.push_back(std::make_shared<FakeManager::Entry>(FakeManager::Entry{3}));
    }
    FakeManager manager;
};

TEST_F(RewardGrantTest, EachKindGrantsWhatItSays) {
    const int stageGold = GameContext::GameFormula().GetStageGold(3, true);
    ASSERT_GT(stageGold, 0);
    ASSERT_EQ(stageGold % 10, 0);
    struct Case {
        ItemKind kind;
        int id, amount;
        std::vector<std::string> granted;
    };
    const Case cases[] = {
        {ItemKind::COIN, 0, 500, {"coin 500"}},
        {ItemKind::GEM, 0, 30, {"gem 30"}},
        {ItemKind::RUBY, 0, 2, {"ruby 2"}},
        {ItemKind::DIAMOND, 0, 4, {"dia 4"}},
        {ItemKind::MEDAL, 0, 5, {"medal 5"}},
        {ItemKind::STONE, 0, 6, {"stone 6"}},
        {ItemKind::SOUL_TICKET, 0, 7, {"s_ticket 7"}},
        {ItemKind::COIN_LEVEL, 0, 3, {"coin " + std::to_string(stageGold)}},
        {ItemKind::PLAYER_EQUIP, 4, 1, {"PLAYER_EQUIP:4 1"}},
        {ItemKind::CONSUME, 201, 5, {"SPEED_UP_2X 3000"}},  // 5 x 600 s
        {ItemKind::CONSUME, 202, 1, {"SPEED_UP_3X 300"}},
        {ItemKind::CONSUME, 204, 3, {"monster m_def", "CONSUME:204 2"}},  // unowned
        {ItemKind::CONSUME, 204, 1, {"monster m_def"}},
        {ItemKind::CONSUME, 203, 3, {"CONSUME:203 3"}},  // owned
        {ItemKind::CONSUME, 206, 2, {"CONSUME:206 2"}},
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
        manager.log.clear();
        GrantRewardTo(manager, c.kind, c.id, c.amount);
        EXPECT_EQ(manager.log, c.granted);
    }
}

TEST_F(RewardGrantTest, AListGrantsInOrder) {
    struct Reward {
        ItemKind kind;
        int id, count;
        ItemKind GetKind() const { return kind; }
        int GetItemId() const { return id; }
        int GetCount() const { return count; }
    };
    GrantRewardsTo(manager, std::vector<Reward>{{ItemKind::GEM, 0, 30}, {ItemKind::COIN, 0, 500}});
    EXPECT_EQ(manager.log, (std::vector<std::string>{"gem 30", "coin 500"}));
    manager.log.clear();
    GrantRewardsTo(manager, std::vector<Reward>{});
    EXPECT_TRUE(manager.log.empty());
}

}  // namespace
}  // namespace Brevik
