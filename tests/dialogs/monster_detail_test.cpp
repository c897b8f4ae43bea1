// The monster detail dialog opened as the player opens it, from a monster row of the
// upgrade panel, and driven by taps: its price label and the coin-paid level step (read back
// from the stored save by a fresh manager), the cap, the rows it builds, the merge lock,
// read-only mode and a record whose monster the master data does not know.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/go_tutorial_manager.h"
#include "battle_view/pnl_monster_upgrade.h"
#include "data/tutorial_step.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_monster_detail.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/tutorial_access.h"
#include "platform/codec/format.h"
#include "platform/core/rect_transform.h"
#include "platform/resources/game_object_template.h"
#include "platform/rx/subscription.h"
#include "platform/ui/list_view.h"
#include "platform/ui/slider.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_monster_detail;
using nlohmann::json;

// The added level is fixed at 0, so these monsters differ just by level and evolution count.
json DetailMonster(std::int64_t uid, const char* id, int level, int evolutions = 0) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", evolutions}, {"add_lv", 0}};
}

using Edit = std::function<void(const std::string&, std::vector<json>&)>;

json MonsterDetailSave(std::int64_t coin, json monsters) {
    return {{"nick", "Tester"}, {"coin", coin}, {"monsters", std::move(monsters)}};
}

// Master rows of one collection matching a key, changed in place.
Edit Rows(std::string collection, std::string key, json value, std::function<void(json&)> change) {
    // Captures by value, because the edit is called later, when the arguments of this function no
    // longer exist. A row without the key compares as null and is left alone. Each matching row is
    // changed, so a caller that wants one evolution has to test its "count" as well.
    return [=](const std::string& name, std::vector<json>& rows) {
        if (name != collection) return;
        for (auto& r : rows)
            if (r.value(key, json()) == value) change(r);
    };
}
// Applies a and then b to the same rows, so b has the last word where both set a field. An empty
// edit is skipped, since calling an empty std::function throws.
Edit Both(Edit a, Edit b) {
    return [=](const std::string& name, std::vector<json>& rows) {
        if (a) a(name, rows);
        if (b) b(name, rows);
    };
}

class MonsterDetailTest : public DialogRoad {
  protected:
    // The detail of the saved monster `uid`, opened by a tap on its row's upgrade button.
    dlg_monster_detail* OpenFromRow(std::int64_t uid) {
        // The panel type is registered before the template is instantiated, so GetComponent below
        // can find the panel on the new object.
        pnl_monster_upgrade::RegisterType();
        auto tpl =
            GameContext::AssetLoader().Load<eng::GameObjectTemplate>("UI/pnl_monster_upgrade");
        if (!tpl) throw std::runtime_error("no panel template");
        eng::GameObject* go = tpl->Instantiate();
        go->SetActive(true);
        panel = go->GetComponent<pnl_monster_upgrade>();
        panel->SetData();
        // The list needs these frames to create its cells before they are searched.
        Frames(2);
        // Looks through the cells the list has active at the moment, so a monster scrolled out of
        // view would not be found. The saves used with this helper hold a single monster.
        for (auto* c : panel->scroller()->activeCells())
            if (auto* cell = dynamic_cast<pnl_monster_upgrade_cell*>(c))
                if (cell->entry() && cell->entry()->GetUid() == uid) {
                    // Fires the button's click handler directly, so where the row lies on screen
                    // does not matter.
                    cell->UpgradeButton()->onClick().Invoke();
                    Seconds(0.5f);  // the opening animation, so taps land where they aim
                    return Top<dlg_monster_detail>();
                }
        throw std::runtime_error("no row for the monster");
    }
    // Opens the dialog without the panel, for an entry and an edit mode the test picks itself: 0
    // is read-only, 1 allows changes. The shared pointer is moved on to the dialog, so a caller
    // that still needs the entry passes a copy.
    dlg_monster_detail* OpenDirect(std::shared_ptr<MonsterSaveEntry> entry, int editable) {
        auto* d = Open<dlg_monster_detail>();
        d->SetData(std::move(entry), User().GetUserData().GetEquipments(),
                   User().GetTotalUpgradeLevel(), editable, 0, 1);
        Seconds(0.5f);
        return d;
    }
    // A fresh manager over the stored save: what the next start reads.
    static json StoredMonster(std::int64_t uid) {
        // A uid that is not stored gives a null value. Calling value() on that throws, so a lost
        // monster ends the test instead of passing as level 0.
        for (const auto& m : StoredJson().value("monsters", json::array()))
            if (m.value("uid", std::int64_t{0}) == uid) return m;
        return json();
    }
    static std::int64_t StoredCoin() { return StoredJson().value("coin", std::int64_t{-1}); }
    static int ChildCount(const Core::Dialog::DialogBase* d, const std::string& path) {
        return static_cast<int>(Child(d, path).transform()->childCount());
    }
    // Asks for the object's own switch and ignores its parents, unlike a check of the whole
    // hierarchy.
    static bool Shown(const Core::Dialog::DialogBase* d, const std::string& path) {
        return Child(d, path).activeSelf();
    }

    // The last panel made by OpenFromRow; a second opening instantiates a new one and replaces it.
    pnl_monster_upgrade* panel = nullptr;
};

// The price is the table price times the monster's rate times the rate of its evolution. The exact
// product of the last case is 2,999,999,970, but the label expects 3,000,000,000: that is the
// single-precision result, as a float cannot hold 99999999 and rounds it to 100000000.
TEST_F(MonsterDetailTest, ThePriceLabelMultipliesTheRatesRoundsHalvesToEvenAndGroups) {
    struct Case {
        const char* what;
        double priceRate;
        int tablePrice;
        int evolutions;
        double evolutionRate;
        const char* label;
    };
    const Case cases[] = {
        {"1.5 x 1000 x 1.2", 1.5, 1000, 1, 1.2, "1,800"},
        {"a rate of 0 counts 1", 0.0, 1000, 0, 1.0, "1,000"},
        {"2.5 rounds to 2", 0.5, 5, 0, 1.0, "2"},
        {"3.5 rounds to 4", 0.5, 7, 0, 1.0, "4"},
        {"beyond 2^31", 20.0, 99999999, 1, 1.5, "3,000,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(MonsterDetailSave(0, json::array({DetailMonster(7, "mon_slime", 1, c.evolutions)})),
              Both(Both(Rows("MonsterMaster", "MonsterId", "mon_slime",
                             [&](json& r) { r["PriceRate"] = c.priceRate; }),
                        Rows("MonsterUpgradePrice", "Level", 1,
                             [&](json& r) { r["Price"] = c.tablePrice; })),
                   Rows("MonsterEvolution", "Key", "evo_slime", [&](json& r) {
                       // The rate is set on the row of evolution 1 alone, so it counts in the
                       // cases whose monster has evolved once.
                       if (r.value("count", 0) == 1) r["UpgradePriceRate"] = c.evolutionRate;
                   })));
        auto* d = OpenFromRow(7);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TextAt(d, "btn_upgrade/priceLabel"), c.label);
        // The save has no coins, so the button must stay usable when the price cannot be paid; the
        // cap is what disables it.
        EXPECT_TRUE(ButtonAt(d, "btn_upgrade")->interactable());
    }
}

TEST_F(MonsterDetailTest, AnUpgradePaysAndStoresTheLevelOrOnlyAsksForTheStore) {
    struct Case {
        const char* what;
        std::int64_t coin;
        int tutorialGroup;  // 0: no tutorial
        int price;          // table price of level 1 (rates 1)
        bool upgraded;
        std::int64_t coinAfter;
    };
    // The first two cases sit on the boundary: 55 coins pay a price of 55 and leave 0, while 54
    // are refused and stay. Tutorial groups 2 and 5 raise the level with no coins at all; group 3
    // gets no such favour.
    const Case cases[] = {
        {"coins equal to the price", 55, 0, 55, true, 0},
        {"one coin short", 54, 0, 55, false, 54},
        {"free in the upgrade tutorial", 0, 2, 55, true, 0},
        {"free in the lose tutorial", 0, 5, 55, true, 0},
        {"full price in another tutorial", 0, 3, 55, false, 0},
        {"a price beyond 2^31 paid in full", 3'000'000'001, 0, 99999999, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One flag turns on the whole large case: an evolved monster with rates of 20 and 1.5
        // costs 3,000,000,000, which leaves 1 of 3,000,000,001 coins. In the other cases the rates
        // are 1 and the table price is the price.
        const bool huge = c.coin > 2'000'000'000;
        Fresh(MonsterDetailSave(c.coin,
                                json::array({DetailMonster(7, "mon_slime", 1, huge ? 1 : 0)})),
              Both(Rows("MonsterUpgradePrice", "Level", 1, [&](json& r) { r["Price"] = c.price; }),
                   Both(Rows("MonsterMaster", "MonsterId", "mon_slime",
                             [&](json& r) { r["PriceRate"] = huge ? 20.0 : 1.0; }),
                        Rows("MonsterEvolution", "Key", "evo_slime",
                             [&](json& r) { r["UpgradePriceRate"] = huge ? 1.5 : 1.0; }))));
        // The group has to be running when the button is pressed, so it starts before the dialog
        // opens and is stopped only after the press.
        if (c.tutorialGroup)
            GameContext::Tutorial().GetTutorialManager()->TutorialStart(
                c.tutorialGroup,
                {TutorialStep(GameDefine::TutorialStepKind::DELAY, "1000", std::nullopt)}, {});
        auto* d = OpenFromRow(7);
        ASSERT_NE(d, nullptr);
        // Taken after the dialog has opened, so the comparison covers the press alone.
        const std::string saveBefore = StoredSave();
        // A running group's layer takes every finger but its own target's: press the button.
        if (c.tutorialGroup)
            ButtonAt(d, "btn_upgrade")->onClick().Invoke();
        else
            Tap(d, "btn_upgrade");
        Frames(2);
        if (c.tutorialGroup) GameContext::Tutorial().StopTutorial();
        EXPECT_EQ(User().GetCoin(), c.coinAfter);
        if (c.upgraded) {
            // The level is checked in the entry the dialog shows and again in the stored save, as
            // either could change without the other.
            EXPECT_EQ(d->Entry()->GetLevel(), 2);
            EXPECT_EQ(StoredMonster(7).value("level", 0), 2);
            EXPECT_EQ(StoredCoin(), c.coinAfter);
            EXPECT_EQ(TextAt(d, "mask/level").find('2') != std::string::npos, true);
        } else {
            EXPECT_EQ(d->Entry()->GetLevel(), 1);
            EXPECT_EQ(StoredSave(), saveBefore);
            EXPECT_NE(Top<Core::Dialog::UGUI::DefaultYesNo>(), nullptr) << "the store question";
        }
    }
}

TEST_F(MonsterDetailTest, ThePaymentAndTheLevelReachTheStoreInOneWrite) {
    Fresh(MonsterDetailSave(1000, json::array({DetailMonster(7, "mon_slime", 1)})));
    auto* d = OpenFromRow(7);
    ASSERT_NE(d, nullptr);
    // When the level reaches the saved data, the store must still hold the old pair (coins
    // and level), never the new coins with the old level: a crash there loses neither.
    std::vector<std::pair<std::int64_t, int>> seen;
    // The stream delivers its current value on subscribing; that first call is not an upgrade and
    // must not be recorded.
    bool first = true;
    auto sub = User().TotalLevelStream().Subscribe([&](int) {
        if (std::exchange(first, false)) return;  // the current value on subscribe
        seen.emplace_back(StoredCoin(), StoredMonster(7).value("level", 0));
    });
    Tap(d, "btn_upgrade");
    Frames(1);
    // One tap must push the total level once; a second push would mean a second level step or a
    // repeated notice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(std::int64_t{1000}, 1));
    // After the frame both halves have arrived: 1000 coins less the table price of 55, and level
    // 2.
    EXPECT_EQ(StoredCoin(), 1000 - 55);
    EXPECT_EQ(StoredMonster(7).value("level", 0), 2);
    // The callback refers to locals of this test, so it is detached before they go out of scope.
    sub.Dispose();
}

TEST_F(MonsterDetailTest, AtTheCapThePriceIsADashAndNothingNextShows) {
    // One step below the cap of a monster with a next evolution.
    Fresh(MonsterDetailSave(1'000'000, json::array({DetailMonster(7, "mon_slime", 49)})));
    auto* d = OpenFromRow(7);
    ASSERT_NE(d, nullptr);
    const int cap = d->Entry()->GetOwnedMonster()->GetMaxLevel();
    // The monster is saved at level 49, so the single tap below reaches the cap only if the cap is
    // 50.
    ASSERT_EQ(cap, 50) << "sample cap";
    // Below the cap the next value shows and the evolution mark does not; after the tap both are
    // expected the other way round.
    EXPECT_TRUE(Shown(d, "atk/next"));
    EXPECT_FALSE(Shown(d, "evolution_mark"));
    Tap(d, "btn_upgrade");
    Frames(1);
    EXPECT_EQ(d->Entry()->GetLevel(), cap);
    EXPECT_EQ(TextAt(d, "btn_upgrade/priceLabel"), "-");
    EXPECT_FALSE(ButtonAt(d, "btn_upgrade")->interactable());
    for (const char* row : {"atk", "hp", "def", "res", "spd", "move"}) {
        EXPECT_FALSE(Shown(d, std::string(row) + "/next")) << row;
        EXPECT_FALSE(Shown(d, std::string(row) + "/arrow")) << row;
    }
    EXPECT_TRUE(Shown(d, "evolution_mark"));
    const std::int64_t coin = User().GetCoin();
    Tap(d, "btn_upgrade");
    Frames(1);
    EXPECT_EQ(User().GetCoin(), coin) << "a disabled button pays nothing";
}

TEST_F(MonsterDetailTest, ReadOnlyHidesTheControlsAndTheNextValuesAndStoresNothing) {
    Fresh(MonsterDetailSave(1000, json::array({DetailMonster(7, "mon_slime", 3)})));
    const std::string before = StoredSave();
    // The player's own entry, not a copy, so a change made through the dialog would reach the save
    // compared at the end.
    auto entry = User().GetUserData().GetMonsterEntries().front();
    auto* d = OpenDirect(entry, 0);
    for (const char* hidden : {"static_max_count", "max_count", "sldier_lock", "btn_upgrade",
                               "btn_evolution", "btn_upgrade_10", "btn_inventory"})
        EXPECT_FALSE(Shown(d, hidden)) << hidden;
    for (const char* row : {"atk", "hp", "def", "res", "spd", "move"})
        EXPECT_FALSE(Shown(d, std::string(row) + "/next")) << row;
    // The save is compared after closing, so a write made on the way out would be noticed as well.
    Tap(d, "btn_close");
    Seconds(1);
    EXPECT_EQ(Top<dlg_monster_detail>(), nullptr);
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(MonsterDetailTest, TheReductionsFollowDefenceAndItsBonus) {
    struct Case {
        const char* what;
        int defence;
        bool shield;  // an equipped item that adds defence
        bool shown;
    };
    const Case cases[] = {
        {"defence 0 with a bonus", 0, true, false},
        {"defence 100, no bonus", 100, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json save = MonsterDetailSave(0, json::array({DetailMonster(7, "mon_slime", 1)}));
        // Owning the item is not enough: "inven" holds it and "p_equip" puts it on, and both are
        // needed for its bonus.
        if (c.shield) {
            save["inven"] = json::array({{{"type", "PLAYER_EQUIP"}, {"id", 202}, {"count", 1}}});
            save["p_equip"] = json::array({202});
        }
        Fresh(save, Rows("MonsterMaster", "MonsterId", "mon_slime", [&](json& r) {
                  // Lowest and highest defence are set to the same number, so the monster's level
                  // has no part in the result.
                  r["DefMin"] = c.defence;
                  r["DefMax"] = c.defence;
              }));
        auto* d = OpenFromRow(7);
        ASSERT_NE(d, nullptr);
        // Confirms that this is the monster's own defence: it is still 0 with the shield equipped.
        ASSERT_EQ(d->Entry()->GetOwnedMonster()->GetDefense(), c.defence);
        if (c.shown)
            EXPECT_EQ(TextAt(d, "def_reduce"), GameContext::LocalizeManager().FormatSystemText(
                                                   GameDefine::TextKey::DEF_REDUCE_FORMAT, 50.0f));
        else
            EXPECT_EQ(TextAt(d, "def_reduce"), "");
        // The equipment row appears whenever the shield is worn, even while a defence of 0 leaves
        // the reduction text empty.
        EXPECT_EQ(ChildCount(d, "apply_equip_root"), c.shield ? 1 : 0);
    }
}

TEST_F(MonsterDetailTest, SkillAndPassiveRowsAndTheScrollHeight) {
    struct Case {
        const char* what;
        const char* monster;
        int evolutions;
        int rows;
    };
    // The slime's chain here brings passives at evolutions 1 and 2.
    const Case cases[] = {
        {"two skills, two passives, one locked", "mon_dragon", 0, 5},
        {"evolved once: the second chain passive locked", "mon_slime", 1, -1},
        {"no skill, no passive", "en_bat", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(MonsterDetailSave(0, json::array({DetailMonster(7, c.monster, 1, c.evolutions)})),
              Rows("MonsterEvolution", "Key", "evo_slime", [](json& r) {
                  // Gives the slime a passive on the row of evolution 1, which the second case has
                  // already reached; the passive of evolution 2 is then the locked one.
                  if (r.value("count", 0) == 1) r["PassiveSkill"] = "ps_dragon_scale";
              }));
        auto entry = User().GetUserData().GetMonsterEntries().front();
        auto* d = OpenDirect(entry, 1);
        // -1: the skill, the passives it holds now, and the one of evolution 2 locked.
        const int rows = c.rows >= 0
                             ? c.rows
                             : 2 + static_cast<int>(entry->GetOwnedMonster()->GetPassives().size());
        EXPECT_EQ(ChildCount(d, "scroll/viewport/scroll_rt/skill_root"), rows);
        auto* content = Child(d, "scroll/viewport/scroll_rt").GetComponent<eng::RectTransform>();
        // A fixed 273 units and 70 for each row: 5 rows give 623, and a monster without rows keeps
        // the 273.
        EXPECT_FLOAT_EQ(content->sizeDelta().y, 273.0f + 70.0f * static_cast<float>(rows));
        d->Close(false);
        Frames(1);
    }
}

TEST_F(MonsterDetailTest, TheMergeLockIsStoredPerMonsterAndReadBack) {
    Fresh(MonsterDetailSave(0, json::array({DetailMonster(7, "mon_slime", 1)})));
    auto* d = OpenFromRow(7);
    ASSERT_NE(d, nullptr);
    auto* slider = Child(d, "sldier_lock").GetComponent<eng::ui::Slider>();
    EXPECT_EQ(slider->value(), 0.0f);
    slider->SetValue(1.0f);  // as the switch's drag sets it
    // The key is made from the monster's id, not from the uid 7 of this one record.
    EXPECT_EQ(GameContext::Prefs().GetInt("merge_lock_mon_slime", 0), 1);
    d->Close(false);
    Frames(2);
    d = OpenFromRow(7);
    slider = Child(d, "sldier_lock").GetComponent<eng::ui::Slider>();
    EXPECT_EQ(slider->value(), 1.0f) << "read back on opening, firing nothing";
    // The stored value must still be 1: setting the slider during opening must not run the handler
    // that stores the switch.
    EXPECT_EQ(GameContext::Prefs().GetInt("merge_lock_mon_slime", 0), 1);
    slider->SetValue(0.0f);
    // The fallback is 1 here, so the 0 has to come from a value that was really written.
    EXPECT_EQ(GameContext::Prefs().GetInt("merge_lock_mon_slime", 1), 0);
}

TEST_F(MonsterDetailTest, AnUnknownMonsterOpensReadOnlyAndEmpty) {
    Fresh(MonsterDetailSave(1000, json::array({DetailMonster(7, "mon_from_a_newer_build", 4)})));
    const std::string before = StoredSave();
    // Built by hand with the id and level of the stored record, and opened without the upgrade
    // panel.
    auto entry = std::make_shared<MonsterSaveEntry>(7, "mon_from_a_newer_build", 4, 0, 0);
    ASSERT_EQ(entry->GetOwnedMonster(), nullptr);
    // Changes are allowed by the argument, yet the controls below must be hidden: without master
    // data the dialog falls back to read-only by itself.
    auto* d = OpenDirect(entry, 1);
    EXPECT_EQ(TextAt(d, "title"), "Unknown");
    EXPECT_EQ(TextAt(d, "atk/current"), "0");
    EXPECT_EQ(ChildCount(d, "scroll/viewport/scroll_rt/skill_root"), 0);
    EXPECT_FALSE(Shown(d, "btn_upgrade"));
    EXPECT_FALSE(Shown(d, "sldier_lock"));
    Tap(d, "btn_close");
    Seconds(1);
    // The record must outlive opening and closing as it was stored, although the master data has
    // no such monster.
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(MonsterDetailTest, EquipmentForOtherSummonWaysShowsNoRowAndAddsNothing) {
    struct Case {
        const char* what;
        int equipId;
        const char* custom;
        const char* monster;
        int rows;
    };
    // The same equipment is worn by the same player each time; the one thing that varies is the
    // way of summoning it applies to. Just "NONE", which sets no restriction, gives the row.
    const Case cases[] = {
        {"manual summons only", 201, "MANUAL_SUMMON", "mon_slime", 0},
        {"board summons only", 201, "BOARD_SUMMON", "mon_slime", 0},
        {"hero summons only", 201, "HERO_SUMMON", "mon_slime", 0},
        {"every summon", 201, "NONE", "mon_slime", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json save = MonsterDetailSave(0, json::array({DetailMonster(7, c.monster, 1)}));
        save["inven"] = json::array({{{"type", "PLAYER_EQUIP"}, {"id", c.equipId}, {"count", 3}}});
        save["p_equip"] = json::array({c.equipId});
        // The restriction is written into the master row of this equipment; the save says only
        // that it is held and worn.
        Fresh(save, Rows("PlayerEquipMaster", "EquipId", c.equipId,
                         [&](json& r) { r["CustomApply"] = c.custom; }));
        auto* d = OpenFromRow(7);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(ChildCount(d, "apply_equip_root"), c.rows);
        // The bonus next to the attack value must appear together with the equipment row and be
        // absent without it.
        EXPECT_EQ(Shown(d, "atk/equip"), c.rows > 0);
    }
}

}  // namespace
}  // namespace Brevik::testing
