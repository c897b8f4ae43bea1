// The player equipment dialog opened from the main menu's equipment button's road (through
// the dialog manager) and driven by taps and long presses: the slot row of worn, free and
// locked cells for the sample table row and for a formula row, equipping and unequipping read
// back from the stored save, every slot in use, the new badge, the detail and the buy button.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/prefs_store.h"
#include "dialogs/dlg_equip_detail.h"
#include "dialogs/dlg_player_equip.h"
#include "dialogs/monster_side_road.h"
#include "foundation/ui/ugui_dialogs.h"
#include "player/user_data.h"
#include "shop/dlg_random.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_player_equip;
using GameDefine::TextKey;
using nlohmann::json;

constexpr const char* kSlots = "currentEquipRect/viewport/current_equip_root";
constexpr const char* kRows = "invenScrollRect/viewport/invenRoot";

// A single inventory entry. For equipment the count doubles as the level in the sale test below,
// where one sale takes a count of 3 down to 2.
json PlayerEquipItem(int id, int count) {
    return {{"type", "PLAYER_EQUIP"}, {"id", id}, {"count", count}};
}
// The extra brace pair around the upgrade entry makes it an array holding one object. Equipped ids
// are plain numbers in wearing order, and an id may be given here that has no inventory entry.
json Save(int slotLevel, json inventory, json equipped) {
    return {{"nick", "T"},
            {"upgrade", {{{"type", "P_EQUIP_SLOT"}, {"lv", slotLevel}}}},
            {"inven", std::move(inventory)},
            {"p_equip", std::move(equipped)}};
}

// The slot row of P_EQUIP_SLOT as a plain formula: 1 + 1 x (level - 1), four levels.
void FormulaRow(const std::string& name, std::vector<json>& rows) {
    // Any other table passes through unchanged, and within this one only the slot row is
    // rewritten.
    if (name != "PlayerUpgrade") return;
    for (auto& r : rows)
        if (r.value("Key", "") == "P_EQUIP_SLOT") {
            r["CommonTable"] = "";
            // Level 2 gives 1 + 1 x (2 - 1) = 2 usable slots, and the last level gives 1 + 1 x 3 =
            // 4. That last value is also the number of cells, so formula rows are expected with
            // four letters where the sample table gives five.
            r["StartValue"] = 1.0;
            r["UpgradeValue"] = 1.0;
            r["MaxLevel"] = 4;
        }
}

// Tests set up a save with Fresh, open the dialog with OpenEquip, then compare what the cells and
// rows show with what StoredJson or StoredSave reads back, so a change that reached only the
// screen would be noticed.
class PlayerEquipTest : public MonsterSideRoad {
  protected:
    // The returned pointer serves until the dialogs are closed; a test that closes them calls this
    // again for a new one.
    dlg_player_equip* OpenEquip() {
        auto* d = Open<dlg_player_equip>();
        d->SetData();
        Seconds(0.5f);  // the opening animation, so taps land where they aim
        return d;
    }
    // The slot row as seen: E worn, F free, L locked, one letter per cell.
    static std::string SlotRow(const dlg_player_equip* d) {
        std::string out;
        eng::Transform* root = Child(d, kSlots).transform();
        for (int i = 0; i < root->childCount(); ++i) {
            eng::Transform* cell = root->GetChild(i);
            // The worn icon is looked at before the lock, so a cell showing both would read as E.
            // F is what remains when neither is active.
            if (cell->Find("btnBox/iconRoot")->gameObject()->activeSelf())
                out += 'E';
            else if (cell->Find("lock_ob")->gameObject()->activeSelf())
                out += 'L';
            else
                out += 'F';
        }
        return out;
    }
    // The inventory row of an equipment id.
    static eng::GameObject* Row(const dlg_player_equip* d, int id) {
        // Entries without an object or without data are passed over, so the result is null when no
        // filled row carries the id.
        for (const auto& row : d->Rows())
            if (row && row->Data() && row->Data()->GetId() == id) return row->gameObject();
        return nullptr;
    }
    // Also false when the id has no row at all, so a false result alone does not prove that an
    // unworn row is listed.
    static bool Worn(const dlg_player_equip* d, int id) {
        eng::GameObject* row = Row(d, id);
        return row && row->transform()->Find("equip_root")->gameObject()->activeSelf();
    }
    // The order of the ids counts in the comparisons. A save without the key reads as an empty
    // list, the same as nothing worn.
    static std::vector<int> StoredEquipped() {
        return StoredJson().value("p_equip", std::vector<int>{});
    }
    // The fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on after it.
    void TapRow(const dlg_player_equip* d, int id) {
        eng::GameObject* row = Row(d, id);
        ASSERT_NE(row, nullptr) << "no row for " << id;
        Tap(*row->transform()->Find("btnBox")->gameObject());
        Seconds(0.5f);
    }
    // The index counts from 0 in display order, worn cells first, and must be below the number of
    // cells. With 201 and 202 worn, cell 1 is 202.
    eng::GameObject& SlotCell(const dlg_player_equip* d, int index) {
        return *Child(d, kSlots).transform()->GetChild(index)->gameObject();
    }
};

TEST_F(PlayerEquipTest, TheSlotRowShowsWornThenFreeThenLockedUpToTheLastLevelsValue) {
    struct Case {
        const char* what;
        bool formulaRow;
        int level;
        json equipped;
        const char* row;
    };
    // The length of each expected string is the slot value of the row's last level, whatever the
    // current level is. At level 2 of the sample table two of five slots are usable, so one worn
    // item gives one E, one F and three L.
    const Case cases[] = {
        {"table row, level 1, one worn", false, 1, {201}, "ELLLL"},
        {"table row, level 2, one worn", false, 2, {201}, "EFLLL"},
        {"table row, level 3, none worn", false, 3, json::array(), "FFFLL"},
        {"table row, last level", false, 5, {201, 202}, "EEFFF"},
        {"formula row, level 2, one worn", true, 2, {201}, "EFLL"},
        {"formula row, last level", true, 4, json::array(), "FFFF"},
        {"a worn id without its item gets no cell", false, 2, {209}, "FFLLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case holds 201 and 202 and nothing else, which makes 209 the one worn id without
        // an item behind it.
        Fresh(Save(c.level, {PlayerEquipItem(201, 2), PlayerEquipItem(202, 1)}, c.equipped),
              c.formulaRow ? DialogRoad::MasterEdit(FormulaRow) : DialogRoad::MasterEdit());
        auto* d = OpenEquip();
        EXPECT_EQ(SlotRow(d), c.row);
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

// The save starts with one of two slots in use, so the first tap fills the last free slot, the
// second is refused and the third frees a slot again.
TEST_F(PlayerEquipTest, ATapEquipsWhileASlotIsFreeAndAlwaysUnequips) {
    Fresh(Save(2, {PlayerEquipItem(201, 3), PlayerEquipItem(202, 2), PlayerEquipItem(203, 1)},
               {201}));
    // Recording starts before the dialog opens, so the exact match further down also shows that
    // opening it logs no event.
    RecordAnalytics();
    auto* d = OpenEquip();
    // A row tap toggles, so the starting state has to be certain: had 202 been worn already, the
    // tap would take it off.
    ASSERT_TRUE(Worn(d, 201));
    ASSERT_FALSE(Worn(d, 202));

    TapRow(d, 202);
    // The newly worn id goes to the end of the stored list.
    EXPECT_EQ(StoredEquipped(), (std::vector<int>{201, 202}));
    EXPECT_TRUE(Worn(d, 202));
    EXPECT_EQ(SlotRow(d), "EELLL");
    EXPECT_EQ(EventNames(), std::vector<std::string>{"PlayerEquip"});

    // Every slot in use: a third item is refused and nothing changes.
    backend_->ClearRecordedEvents();
    // The whole save is compared, not just the worn ids, so a refused tap that altered any other
    // field would fail as well.
    const std::string before = StoredSave();
    TapRow(d, 203);
    EXPECT_EQ(TopDesc(), Text(TextKey::NO_MORE_EQUIP_SLOT));
    // The message has to go before the next tap, which is meant for the list beneath it.
    Ok();
    EXPECT_EQ(StoredSave(), before);
    EXPECT_FALSE(Worn(d, 203));

    // ...but a worn one still comes off, and unequipping logs nothing.
    TapRow(d, 201);
    // Both slots are still in use at this point, so a check for a free slot made ahead of the
    // check for a worn item would bring up the message here.
    EXPECT_NE(TopName(), "DefaultOk") << "no slot message for taking one off";
    EXPECT_EQ(StoredEquipped(), std::vector<int>{202});
    EXPECT_FALSE(Worn(d, 201));
    // The remaining item, 202, moves up into the first cell, leaving no gap where 201 was.
    EXPECT_EQ(SlotRow(d), "EFLLL");
    // The recorded events were cleared before the refused tap, so this covers the refusal and the
    // unequipping together.
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(PlayerEquipTest, ASlotCellAsksBeforeUnequippingAndALongPressOpensTheDetail) {
    Fresh(Save(2, {PlayerEquipItem(201, 3), PlayerEquipItem(202, 2)}, {201, 202}));
    auto* d = OpenEquip();

    // The press lands on the same button that a tap uses. If its release also counted as a tap,
    // the unequip question would be on top instead of the detail.
    LongPress(*SlotCell(d, 0).transform()->Find("btnBox")->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(TopName(), "dlg_equip_detail") << "the detail, and no question after the press";
    Tap(Dialogs().TopDialog(), "btn_close");
    Seconds(0.5f);
    ASSERT_EQ(Dialogs().TopDialog(), d);

    const std::string before = StoredSave();
    Tap(*SlotCell(d, 1).transform()->Find("btnBox")->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(TopDesc(), Text(TextKey::ASK_PLAYER_UNEQUIP));
    Answer(false);
    EXPECT_EQ(StoredSave(), before) << "no: nothing";
    EXPECT_TRUE(Worn(d, 202));

    // The cell is looked up again instead of being kept from the first tap. After the refusal,
    // index 1 is still 202.
    Tap(*SlotCell(d, 1).transform()->Find("btnBox")->gameObject());
    Seconds(0.5f);
    Answer(true);
    EXPECT_EQ(StoredEquipped(), std::vector<int>{201});
    EXPECT_FALSE(Worn(d, 202));
    EXPECT_EQ(SlotRow(d), "EFLLL");
}

TEST_F(PlayerEquipTest, TheInventoryListsHeldItemsAndTheNewBadgeShowsOnce) {
    struct Case {
        const char* what;
        json inventory;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"a count of 0 is not listed", {PlayerEquipItem(201, 0), PlayerEquipItem(202, 1)}, {202}},
        {"no equipment: the empty text", json::array(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(Save(1, c.inventory, json::array()));
        auto* d = OpenEquip();
        std::vector<int> ids;
        for (const auto& row : d->Rows())
            if (row && row->Data()) ids.push_back(row->Data()->GetId());
        EXPECT_EQ(ids, c.rows);
        EXPECT_EQ(Active(d, "txt_empty"), c.rows.empty());
        // Counting the children under the root also catches a row object left there that the
        // dialog's own list no longer mentions.
        EXPECT_EQ(Child(d, kRows).transform()->childCount(), static_cast<int>(c.rows.size()));
        Dialogs().CloseAll(false);
        Frames(2);
    }

    Fresh(Save(1, {PlayerEquipItem(201, 1), PlayerEquipItem(202, 1)}, json::array()));
    // The key has to be set after Fresh and before the dialog opens, because opening reads it to
    // place the badge and then stores 0. The default of -1 in the check below tells a stored 0
    // from a missing key.
    GameContext::Prefs().SetInt(dlg_player_equip::kNewEquipKey, 202);
    auto* d = OpenEquip();
    // Captures d by reference, so after d is assigned again the same lambda reads the newly opened
    // dialog.
    auto badges = [&] {
        std::vector<int> out;
        for (const auto& row : d->Rows())
            if (row && row->HasNewBadge()) out.push_back(row->Data()->GetId());
        return out;
    };
    EXPECT_EQ(badges(), std::vector<int>{202});
    EXPECT_EQ(GameContext::Prefs().GetInt(dlg_player_equip::kNewEquipKey, -1), 0);
    // Its detail takes the badge off at once.
    Tap(*Row(d, 202)->transform()->Find("btn_info")->gameObject());
    // No time passes between the tap and this check, so the badge must go with the tap itself and
    // not when the detail closes.
    EXPECT_TRUE(badges().empty());
    EXPECT_EQ(TopName(), "dlg_equip_detail");
    Dialogs().CloseAll(false);
    Frames(2);

    d = OpenEquip();
    EXPECT_TRUE(badges().empty()) << "the next opening shows no badge";
}

TEST_F(PlayerEquipTest, ASaleInTheDetailShowsInTheListWhenTheDetailCloses) {
    struct Case {
        int id;
        int level;
        int after;  // the row's level after the sale, 0: no row
    };
    const Case cases[] = {{201, 1, 0}, {202, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Fresh(Save(1, {PlayerEquipItem(201, 1), PlayerEquipItem(202, 3)}, json::array()));
        auto* d = OpenEquip();
        Tap(*Row(d, c.id)->transform()->Find("btn_info")->gameObject());
        Seconds(0.5f);
        ASSERT_EQ(TopName(), "dlg_equip_detail");
        Tap(Dialogs().TopDialog(), "btn_sell");
        Seconds(0.5f);
        Answer(true);
        EXPECT_EQ(TopDesc(), Text(TextKey::SELL_COMPLETE));
        Ok();
        // The detail has closed along with the question and the message, which leaves the
        // equipment dialog on top.
        ASSERT_EQ(Dialogs().TopDialog(), d);
        // The row is searched for anew, since the one tapped before the sale may be gone. For 201
        // the only piece was sold, so null is the right answer.
        auto* row = Row(d, c.id);
        if (c.after == 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetComponent<Dialogs::dlg_player_equip_item>()->Data()->GetCount(),
                      c.after);
        }
        // A sold-out item is expected to read as -1, which differs from an entry kept with a count
        // of 0.
        EXPECT_EQ(StoredCount(c.id), c.after == 0 ? -1 : c.after);
    }
}

TEST_F(PlayerEquipTest, TheBuyButtonOpensTheBoxAndItsCloseShowsWhatArrived) {
    // The array is spelled out because a lone object in braces can be taken as the object itself
    // instead of a list of one.
    Fresh(Save(2, json::array({PlayerEquipItem(201, 1)}), json::array()));
    auto* d = OpenEquip();
    Tap(d, "btn_buy");
    Seconds(0.5f);
    auto* box = Top<Shop::dlg_random>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Pool().Boxes().empty()) << "the box opened with its candidates";
    EXPECT_FALSE(box->OutSideClose()) << "a tap beside the box keeps it";
    // The item is put straight into the user data while the box is open, so the test needs no
    // purchase and depends only on the list being refilled at the close.
    User().AddInventoryItem(GameDefine::ItemKind::PLAYER_EQUIP, 204, 1);
    Tap(box, "btn_close");
    Seconds(0.5f);
    ASSERT_EQ(Dialogs().TopDialog(), d);
    EXPECT_NE(Row(d, 204), nullptr) << "the list is rebuilt when the box closes";
}

}  // namespace
}  // namespace Brevik::testing
