// The player and monster upgrade panels from their templates over the sample content: the
// lists on the recycled list view, the locked kinds, buying, the top level, the title cell
// and the refresh after the monster detail dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "app/save_dictionary.h"
#include "battle/harness/battle_harness.h"
#include "battle_view/player_upgrade_host.h"
#include "battle_view/pnl_monster_upgrade.h"
#include "battle_view/pnl_player_upgrade.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::PlayerUpgradeKind;
using nlohmann::json;

json UpgradePanelsMonster(std::int64_t uid, const char* id, int level) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

struct TopBar final : IPlayerUpgradeHost {
    void UpdateTop() override { ++updates; }
    int updates = 0;
};

class UpgradePanelsTest : public ::testing::Test {
  protected:
    UpgradePanelsTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-upgrade-panels-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~UpgradePanelsTest() override {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
    void Fresh(json monsters, json wallet = {{"coin", 100000}}) {
        session.reset();
        BattleScenario scenario;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        json save = {{"nick", "Upgrader"}, {"monsters", monsters}};
        save.update(wallet);
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
    }
    template <class P>
    P* FromTemplate(const char* path) {
        P::RegisterType();
        auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(path);
        EXPECT_TRUE(tpl) << path;
        eng::GameObject* go = tpl ? tpl->Instantiate() : eng::GameObject::CreateUI(path);
        go->SetActive(true);
        auto* p = go->GetComponent<P>();
        return p ? p : go->AddComponent<P>();
    }
    template <class Cell>
    std::vector<Cell*> Cells(eng::ui::ListView* list) {
        std::vector<Cell*> out;
        for (auto* c : list->activeCells())
            if (auto* cell = dynamic_cast<Cell*>(c)) out.push_back(cell);
        return out;
    }
    void Frames(int n) { session->runner().Run(n); }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
};

TEST_F(UpgradePanelsTest, ThePlayerPanelListsUnlockedKindsAndBuysCoinLevelsAtOnce) {
    Fresh(json::array());
    TopBar top;
    auto* panel = FromTemplate<pnl_player_upgrade>("UI/pnl_player_upgrade");
    panel->SetData(&top);
    auto& user = GameContext::UserDataManager();
    for (const auto& e : panel->entries())
        EXPECT_TRUE(user.IsUpgradeUnlocked(e.GetKind())) << GameDefine::EnumName(e.GetKind());
    bool frozenListed = false;
    for (const auto& e : panel->entries()) frozenListed |= e.GetKind() == PlayerUpgradeKind::FROZEN_TIME;
    EXPECT_FALSE(frozenListed) << "a skill not unlocked at level 1 is not listed";
    Frames(1);
    auto cells = Cells<pnl_player_upgrade_cell>(panel->scroller());
    ASSERT_FALSE(cells.empty());
    pnl_player_upgrade_cell* cell = cells.front();
    const PlayerUpgradeKind kind = cell->kind();
    const std::int64_t coin = user.GetCoin();
    const int price = cell->Price();
    ASSERT_GT(price, 0);
    cell->UpgradeButton()->onClick().Invoke();
    EXPECT_EQ(user.GetUserData().GetUpgradeLevel(kind), 2) << "coin buys without asking";
    EXPECT_EQ(user.GetCoin(), coin - price);
    EXPECT_EQ(top.updates, 1);
    EXPECT_EQ(cell->Text("lv"), "2");
    // At the top level: "-" next and "MAX" for the price, and a tap only tells.
    while (user.GetUserData().GetUpgradeLevel(kind) < panel->entries().front().GetMaster()->MaxLevel)
        user.LevelUpUpgrade(kind);
    cell->Refresh();
    EXPECT_EQ(cell->Text("price"), "MAX");
    EXPECT_EQ(cell->Text("after"), "-");
    const std::int64_t before = user.GetCoin();
    cell->UpgradeButton()->onClick().Invoke();
    EXPECT_EQ(user.GetCoin(), before);
    EXPECT_NE(GameContext::DialogManager().TopDialog(), nullptr);
}

TEST_F(UpgradePanelsTest, TheMonsterPanelSortsOwnedMonstersAfterItsTitleAndLeavesOutUnknownOnes) {
    struct Case {
        const char* what;
        json monsters;
        std::vector<std::int64_t> uids;  // after the title entry
    };
    const Case cases[] = {
        {"no monsters", json::array(), {}},
        {"sorted, an unknown one left out",
         {UpgradePanelsMonster(30, "mon_golem", 1), UpgradePanelsMonster(20, "mon_goblin", 1),
          UpgradePanelsMonster(10, "mon_golem", 1), UpgradePanelsMonster(40, "mon_gone", 1)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(c.monsters);
        auto* panel = FromTemplate<pnl_monster_upgrade>("UI/pnl_monster_upgrade");
        panel->SetData();
        Frames(1);
        const auto& entries = panel->entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front(), nullptr) << "the title entry leads";
        for (std::size_t i = 1; i < entries.size(); ++i) {
            ASSERT_TRUE(entries[i] && entries[i]->GetOwnedMonster());
            if (i > 1) {
                const int a = entries[i - 1]->GetOwnedMonster()->GetMonsterIndex();
                const int b = entries[i]->GetOwnedMonster()->GetMonsterIndex();
                EXPECT_TRUE(a < b || (a == b && entries[i - 1]->GetUid() < entries[i]->GetUid()));
            }
            EXPECT_NE(entries[i]->GetUid(), 40) << "no master row: left out";
        }
        EXPECT_EQ(entries.size(), c.monsters.size() == 0 ? 1u : 4u);
        ASSERT_NE(panel->titleCell(), nullptr);
        if (c.monsters.empty()) {
            EXPECT_EQ(panel->titleCell()->Atk(), "-");
            EXPECT_EQ(panel->titleCell()->Hp(), "-");
            EXPECT_EQ(panel->titleCell()->Level(), "0");
        }
    }
}

TEST_F(UpgradePanelsTest, AnUpgradeInTheDetailDialogRefreshesItsCellAndTheTitle) {
    Fresh(json::array({UpgradePanelsMonster(10, "mon_goblin", 1)}));
    auto* panel = FromTemplate<pnl_monster_upgrade>("UI/pnl_monster_upgrade");
    panel->SetData();
    Frames(1);
    auto cells = Cells<pnl_monster_upgrade_cell>(panel->scroller());
    ASSERT_EQ(cells.size(), 1u);
    const std::string levelBefore = cells[0]->Text("level");
    const std::string titleBefore = panel->titleCell()->Level();
    cells[0]->UpgradeButton()->onClick().Invoke();
    auto* detail =
        dynamic_cast<Dialogs::dlg_monster_detail*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Entry(), cells[0]->entry());
    for (int i = 0; i < 4; ++i) detail->Entry()->LevelUp();
    GameContext::UserDataManager().Save();
    detail->Close(false);
    Frames(1);
    EXPECT_NE(cells[0]->Text("level"), levelBefore);
    EXPECT_EQ(panel->titleCell()->Level(),
              std::to_string(GameContext::UserDataManager().GetTotalUpgradeLevel()));
    (void)titleBefore;
}

TEST_F(UpgradePanelsTest, ARecycledCellOfAKindWithoutPriceShowsThatKindAndDoesNotSell) {
    Fresh(json::array());
    TopBar top;
    auto* panel = FromTemplate<pnl_player_upgrade>("UI/pnl_player_upgrade");
    panel->SetData(&top);
    Frames(1);
    auto cells = Cells<pnl_player_upgrade_cell>(panel->scroller());
    ASSERT_FALSE(cells.empty());
    pnl_player_upgrade_cell* cell = cells.front();
    ASSERT_TRUE(cell->CanBuy());
    ASSERT_NE(cell->Text("price"), "-");
    // The same cell given a kind whose price table has no row.
    auto row = *panel->entries().at(1).GetMaster();
    row.PriceTable = "PT_NOT_IN_THE_TABLE";
    cell->SetData(panel, PlayerUpgradeEntry(std::optional<AutoGenerated::DB::PlayerUpgrade>(row)));
    EXPECT_FALSE(cell->CanBuy());
    EXPECT_EQ(cell->Text("price"), "-");
    EXPECT_EQ(cell->Text("lv"), "1");
    EXPECT_FALSE(cell->UpgradeButton()->IsInteractable());
    auto& user = GameContext::UserDataManager();
    const std::int64_t coin = user.GetCoin();
    cell->OnClickUpgrade();
    EXPECT_EQ(user.GetCoin(), coin);
    EXPECT_EQ(user.GetUserData().GetUpgradeLevel(cell->kind()), 1);
    EXPECT_EQ(top.updates, 0);
}


// A cell of the panel showing `kind` (the first cell, filled again as the list view does).
pnl_player_upgrade_cell* CellOf(pnl_player_upgrade* panel, std::vector<pnl_player_upgrade_cell*> cells,
                                PlayerUpgradeKind kind) {
    for (const auto& e : panel->entries())
        if (e.GetKind() == kind && !cells.empty()) {
            cells.front()->SetData(panel, e);
            return cells.front();
        }
    ADD_FAILURE() << "no entry " << GameDefine::EnumName(kind);
    return nullptr;
}

TEST_F(UpgradePanelsTest, CoinBuysAtOnceAndEveryOtherCurrencyAsksFirst) {
    struct Case {
        const char* what;
        PlayerUpgradeKind kind;
        GameDefine::PayType pay;
        bool asks;
    };
    const Case cases[] = {
        {"coin", PlayerUpgradeKind::SOUL_MAX, GameDefine::PayType::COIN, false},
        {"gem", PlayerUpgradeKind::P_EQUIP_SLOT, GameDefine::PayType::GEM, true},
        {"ruby", PlayerUpgradeKind::CREATE_MAX, GameDefine::PayType::RUBY, true},
    };
    const auto balance = [](GameDefine::PayType pay) -> std::int64_t {
        auto& user = GameContext::UserDataManager();
        switch (pay) {
            case GameDefine::PayType::GEM: return user.GetGem();
            case GameDefine::PayType::RUBY: return user.GetRuby();
            default: return user.GetCoin();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(json::array(), {{"coin", 100000}, {"gem", 1000}, {"ruby", 1000}});
        TopBar top;
        auto* panel = FromTemplate<pnl_player_upgrade>("UI/pnl_player_upgrade");
        panel->SetData(&top);
        Frames(1);
        pnl_player_upgrade_cell* cell =
            CellOf(panel, Cells<pnl_player_upgrade_cell>(panel->scroller()), c.kind);
        ASSERT_NE(cell, nullptr);
        const int price = cell->Price();
        ASSERT_GT(price, 0);
        const std::int64_t before = balance(c.pay);
        auto level = [&c] {
            return GameContext::UserDataManager().GetUserData().GetUpgradeLevel(c.kind);
        };
        cell->UpgradeButton()->onClick().Invoke();
        auto* ask = dynamic_cast<Dialogs::dlg_pay_yesno*>(GameContext::DialogManager().TopDialog());
        EXPECT_EQ(ask != nullptr, c.asks);
        if (ask) {
            EXPECT_EQ(level(), 1) << "nothing bought before the answer";
            EXPECT_EQ(balance(c.pay), before);
            ask->button_no_()->onClick().Invoke();
            Frames(30);
            EXPECT_EQ(level(), 1) << "no buys nothing";
            cell->UpgradeButton()->onClick().Invoke();
            ask = dynamic_cast<Dialogs::dlg_pay_yesno*>(GameContext::DialogManager().TopDialog());
            ASSERT_NE(ask, nullptr);
            ask->button_yes_()->onClick().Invoke();
            Frames(30);
        }
        EXPECT_EQ(level(), 2);
        EXPECT_EQ(balance(c.pay), before - price);
        EXPECT_EQ(top.updates, 1);
    }
}

TEST_F(UpgradePanelsTest, TheUpgradeAndLoseTutorialGroupsPayNothing) {
    struct Case {
        GameDefine::TutorialGroup group;
        bool free;
    };
    const Case cases[] = {{GameDefine::TutorialGroup::UPGRADE, true},
                          {GameDefine::TutorialGroup::LOSE, true},
                          {GameDefine::TutorialGroup::FIRST, false},
                          {GameDefine::TutorialGroup::NONE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GameDefine::EnumName(c.group));
        Fresh(json::array(), {{"coin", 0}});
        if (c.group != GameDefine::TutorialGroup::NONE)
            GameContext::Tutorial().StartTutorial(static_cast<int>(c.group), [](bool) {});
        TopBar top;
        auto* panel = FromTemplate<pnl_player_upgrade>("UI/pnl_player_upgrade");
        panel->SetData(&top);
        Frames(1);
        pnl_player_upgrade_cell* cell =
            CellOf(panel, Cells<pnl_player_upgrade_cell>(panel->scroller()), PlayerUpgradeKind::SOUL_MAX);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Price() == 0, c.free);
        // A group's own talk box may be open already; the prompt would come on top of it.
        const auto* shownBefore = GameContext::DialogManager().TopDialog();
        cell->UpgradeButton()->onClick().Invoke();
        auto& user = GameContext::UserDataManager();
        EXPECT_EQ(user.GetUserData().GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX), c.free ? 2 : 1);
        EXPECT_EQ(user.GetCoin(), 0);
        EXPECT_EQ(GameContext::DialogManager().TopDialog() != shownBefore, !c.free)
            << "without the tutorial: the not-enough-coin prompt";
    }
}

}  // namespace
}  // namespace Brevik
