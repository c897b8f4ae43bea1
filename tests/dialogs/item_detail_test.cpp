// Item detail, the soul dialog and the added-level notice on a small stored fixture: what
// each shows, the boost taken once from the save with its time in the same save, the one
// added-level cap, and a sale that takes the soul before it pays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/game_formula.h"
#include "data/game_constants.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_item_monster.h"
#include "dialogs/dlg_monster_max_up.h"
#include "platform/codec/format.h"
#include "platform/log/log.h"
#include "platform/rx/subscription.h"
#include "player/player_equip_item.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using Dialogs::dlg_item_detail;
using Dialogs::dlg_item_monster;
using Dialogs::dlg_monster_max_up;
using GameDefine::ItemKind;
using GameDefine::TextKey;
using nlohmann::json;

constexpr int kBoost = 103;      // SPEED_UP_2X, 1800 s
constexpr int kSlimeSoul = 151;  // MONSTER_SOUL of monster index 1, sells for 5
constexpr int kNoRow = 199;      // a consume item the master data does not know

// The stack of kNoRow is in the save in every case, with count 1, so a use or sale of an item
// without master data has something it could wrongly take. A count of 0 still writes an entry for
// its item.
json ItemDetailSave(int boosts, int souls, int addLevel, int stone = 10) {
    return {
        {"nick", "Tester"},
        {"stone", stone},
        {"inven",
         {{{"type", "CONSUME"}, {"id", kBoost}, {"count", boosts}},
          {{"type", "CONSUME"}, {"id", kSlimeSoul}, {"count", souls}},
          {{"type", "CONSUME"}, {"id", kNoRow}, {"count", 1}}}},
        {"monsters",
         {{{"uid", 1}, {"id", "mon_slime"}, {"level", 1}, {"ev_count", 0}, {"add_lv", addLevel}}}}};
}

class ItemDetail : public DialogRoad {
  protected:
    // Makes the item handed to a dialog, independent of the save. Tests use this to show a count
    // that the save no longer holds.
    static InventoryItem Item(int id, int count) {
        return InventoryItem(ItemKind::CONSUME, id, count);
    }
    // Gives 0 both when the save has no "time_item" list and when the list lacks this boost, so
    // "never used" needs no special case.
    static int StoredBoostSeconds() {
        for (const auto& t : StoredJson().value("time_item", json::array()))
            if (t.value("key", "") == "SPEED_UP_2X") return t.value("cur", 0);
        return 0;
    }
    // Reads the first monster, the only one in this fixture. A missing field gives -1, which
    // differs from a stored level of 0.
    static int StoredAddLevel() { return StoredJson()["monsters"][0].value("add_lv", -1); }
    static int StoredStone() { return StoredJson().value("stone", 0); }
    // Answers the yes/no box on top with a tap.
    void Answer(bool yes) {
        auto* box = Top<DefaultYesNo>();
        // A fatal assertion in a helper leaves the helper, not the test: with no box on top the
        // test goes on to its own checks.
        ASSERT_NE(box, nullptr) << "a question was asked";
        Frames(2);
        Tap(box, yes ? "button_yes" : "button_no");
        Frames(2);
    }
    // Returns a marker when no OK box is on top, so a comparison with the expected message fails
    // with a readable value instead of reading through null.
    std::string TopOkText() {
        auto* box = Top<DefaultOk>();
        return box ? TextAt(box, "txt_desc") : std::string("<no box>");
    }
};

TEST_F(ItemDetail, WhatTheDetailShows) {
    Fresh(ItemDetailSave(1, 3, 0));
    struct Case {
        const char* name;
        InventoryItem item;
        // 0 lets the dialog offer a use, 1 forbids it. It is a permission, not a promise: the
        // currency case passes 0 and still expects no use button.
        int viewOnly;
        bool useRow;
    };
    const Case cases[] = {
        {"BoostFromTheInventory", Item(kBoost, 1), 0, true},
        {"BoostFromAShopList", Item(kBoost, 1), 1, false},
        {"CurrencyWithUseAllowed", InventoryItem(ItemKind::GEM, 2, 40), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* d = Open<dlg_item_detail>();
        d->SetData(c.item, c.viewOnly);
        EXPECT_EQ(Active(d, "btn_root2"), c.useRow);
        // The two button rows exclude each other, so both are checked in each case.
        EXPECT_EQ(Active(d, "btn_root1"), !c.useRow);
        EXPECT_EQ(TextAt(d, "txt_count"), "x" + std::to_string(c.item.GetCount()));
        // The dialog is closed and a frame run before the next case opens the same type again.
        d->Close(false);
        Frames(1);
    }

    auto* equip = Open<dlg_item_detail>();
    // The same equipment and level as the inventory item below. It supplies the expected skill
    // value and is later passed to the other SetData overload.
    const PlayerEquipItem sword(201, 3);
    equip->SetData(InventoryItem(ItemKind::PLAYER_EQUIP, 201, 3), 0);
    // For equipment the count is shown as progress towards a maximum of 10, not with the "x" used
    // for other goods.
    EXPECT_EQ(TextAt(equip, "txt_count"), "3/10");
    EXPECT_EQ(TextAt(equip, "txt_desc"),
              eng::codec::Format("Attack +{0}%", sword.GetDisplaySkillValue()));
    EXPECT_FALSE(Active(equip, "btn_root2")) << "equipment is view only";
    // The overload for an equipment object must give the same count text as the one for an
    // inventory item.
    equip->SetData(sword);
    EXPECT_EQ(TextAt(equip, "txt_count"), "3/10");
    equip->Close(false);

    auto* coins = Open<dlg_item_detail>();
    // The count of 2 is not shown as it stands: the label carries the stage gold that the game
    // formula gives for it.
    coins->SetData(InventoryItem(ItemKind::COIN_LEVEL, 0, 2), 1);
    EXPECT_EQ(TextAt(coins, "txt_count"),
              "x" + std::to_string(GameContext::GameFormula().GetStageGold(2.0f, true)));
}

TEST_F(ItemDetail, ABoostIsTakenOnceWithItsTimeInTheSameSave) {
    Fresh(ItemDetailSave(1, 3, 0));
    // Two details of the one boost, as two taps could leave them.
    auto* first = Open<dlg_item_detail>();
    first->SetData(Item(kBoost, 1), 0);
    auto* second = Open<dlg_item_detail>();
    second->SetData(Item(kBoost, 1), 0);
    Frames(2);
    // Kept because the question asked before the use has to name the boost by this title.
    const std::string title = TextAt(second, "txt_title");

    // Stays empty if the event never fires, and an empty optional does not equal 1, so a missing
    // event fails the test too.
    std::optional<int> storedAtPush;
    // The callback reads the stored save at the moment the boost's time changes. Finding the old
    // count of 1 there shows that the reduced stack was not written ahead of the time it pays for.
    auto watch = User().OnTimeItemChanged().Subscribe(
        [&](GameDefine::TimeItemKind) { storedAtPush = StoredCount(kBoost); });
    Tap(second, "btn_root2/btn_use");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    // The question states minutes: 1800 seconds are asked as 30.
    EXPECT_EQ(TextAt(ask, "txt_desc"), GameContext::LocalizeManager().FormatSystemText(
                                           TextKey::ASK_USE_TIME_ITEM, title, 30));
    Answer(true);
    EXPECT_EQ(storedAtPush, 1) << "no durable save between the take and the added time";
    EXPECT_EQ(StoredCount(kBoost), 0);
    EXPECT_EQ(StoredBoostSeconds(), 1800);

    // The other detail still shows one boost: its use is refused and adds nothing.
    first->UseItem();
    // The stale detail still asks its question; the refusal comes after the yes, when the stack in
    // the player data is found empty.
    Answer(true);
    EXPECT_EQ(TopOkText(), Text(TextKey::MSG_ERROR_EXECUTE));
    // Leaves time for a late write to reach the save before the final counts are read.
    Seconds(0.5f);
    EXPECT_EQ(StoredCount(kBoost), 0) << "never below zero";
    EXPECT_EQ(StoredBoostSeconds(), 1800) << "no free boost";
}

// The saves are compared as whole strings, so a change to any stored field would show, not just
// one to the boost or its time.
TEST_F(ItemDetail, NoOnABoostChangesNothing) {
    Fresh(ItemDetailSave(1, 3, 0));
    const std::string before = StoredSave();
    auto* d = Open<dlg_item_detail>();
    d->SetData(Item(kBoost, 1), 0);
    Frames(2);
    Tap(d, "btn_root2/btn_use");
    Answer(false);
    EXPECT_TRUE(Dialogs().IsOpen("dlg_item_detail"));
    EXPECT_EQ(StoredSave(), before);
}

// Walks the boundary: 48 becomes 49, 49 becomes 50, and at 50 the yes is answered with the cap
// message while level and soul stay.
TEST_F(ItemDetail, ASoulRaisesItsMonsterUpToTheOneCap) {
    struct Case {
        const char* name;
        int addLevel;
        bool raised;
    };
    const Case cases[] = {
        {"BelowTheCap", 48, true}, {"LastStep", 49, true}, {"AtTheCap", 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(ItemDetailSave(0, 1, c.addLevel));
        // The cases are built around 50, so the test stops here if the sample data has another
        // cap.
        ASSERT_EQ(GameConstants::GetInt(GameContext::MasterDatabase(),
                                        GameDefine::CommonValueKey::MAX_ADD_LEVEL),
                  50);
        auto* d = Open<dlg_item_monster>();
        d->SetData(Item(kSlimeSoul, 1));
        Frames(2);
        Tap(d, "btn_use");
        Answer(true);
        // Lets the soul dialog close and the notice come up before the top dialog is looked for.
        Seconds(0.5f);
        if (c.raised) {
            EXPECT_EQ(StoredAddLevel(), c.addLevel + 1);
            EXPECT_EQ(StoredCount(kSlimeSoul), 0);
            auto* notice = Top<dlg_monster_max_up>();
            ASSERT_NE(notice, nullptr);
            // The added part is formatted with the level after the raise, c.addLevel + 1. The
            // "LV.1" in front is the monster's own level, which a soul does not change.
            const std::string added = eng::codec::Format(
                GameConstants::GetText(GameContext::MasterDatabase(),
                                       GameDefine::CommonValueKey::ADDITIONAL_LEVEL_FORMAT),
                c.addLevel + 1);
            EXPECT_EQ(TextAt(notice, "slot/txt_level"), "LV.1" + added);
            EXPECT_EQ(TextAt(notice, "slot/txt_evolution"), "") << "no evolution";
            EXPECT_FALSE(Dialogs().IsOpen("dlg_item_monster"));
        } else {
            // The message box is read in place of the notice: at the cap no added-level notice is
            // expected.
            EXPECT_EQ(TopOkText(), Text(TextKey::MAX_ADD_LEVEL));
            EXPECT_EQ(StoredAddLevel(), 50);
            EXPECT_EQ(StoredCount(kSlimeSoul), 1) << "the soul is kept";
        }
    }
}

// One sale takes one soul, not the stack: 3 become 2, and 10 stones become 15 at a price of 5.
TEST_F(ItemDetail, ASaleTakesTheSoulThenPays) {
    Fresh(ItemDetailSave(0, 3, 0, 10));
    auto* d = Open<dlg_item_monster>();
    d->SetData(Item(kSlimeSoul, 3));
    Frames(2);
    EXPECT_EQ(TextAt(d, "btn_sell/txt_price"), "5");
    Tap(d, "btn_sell");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(TextAt(ask, "txt_desc"),
              GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_SELL, "Slime Soul"));
    Answer(true);
    // The message is read straight after the answer; the half second that follows is for the soul
    // dialog to close.
    EXPECT_EQ(TopOkText(), Text(TextKey::SELL_COMPLETE));
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_item_monster"));
    EXPECT_EQ(StoredStone(), 15);
    EXPECT_EQ(StoredCount(kSlimeSoul), 2);

    // A detail left open on a stack that has run out: nothing is paid.
    Fresh(ItemDetailSave(0, 0, 0, 10));
    // The dialog is told there is one soul while the save holds none, so the count it was given
    // must not decide whether the sale pays.
    auto* stale = Open<dlg_item_monster>();
    stale->SetData(Item(kSlimeSoul, 1));
    Frames(2);
    Tap(stale, "btn_sell");
    Answer(true);
    EXPECT_EQ(TopOkText(), Text(TextKey::MSG_ERROR_EXECUTE));
    Seconds(0.5f);
    EXPECT_EQ(StoredStone(), 10);
    EXPECT_EQ(StoredCount(kSlimeSoul), 0);
}

// Item 199 is held in the save but has no master row. Both buttons must answer with the error at
// once, before a question is asked, and leave the save as it was.
TEST_F(ItemDetail, AnItemWithoutItsRowIsNeitherUsedNorSold) {
    Fresh(ItemDetailSave(0, 0, 0, 10));
    const std::string before = StoredSave();
    for (const char* button : {"btn_use", "btn_sell"}) {
        SCOPED_TRACE(button);
        auto* d = Open<dlg_item_monster>();
        d->SetData(Item(kNoRow, 1));
        Frames(2);
        Tap(d, button);
        EXPECT_EQ(Top<DefaultYesNo>(), nullptr) << "nothing to confirm";
        EXPECT_EQ(TopOkText(), Text(TextKey::MSG_ERROR_EXECUTE));
        // Removes the error box as well as the soul dialog, so the second button starts with no
        // dialog open.
        Dialogs().CloseAll(false);
        Frames(2);
    }
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(ItemDetail, WithoutTheCapsRowASoulAtFiftyIsKept) {
    // Without the row the cap is the player data's own default: a monster at 50 gains
    // nothing more, so the soul is not taken.
    Fresh(ItemDetailSave(0, 1, 50), "MAX_ADD_LEVEL");
    // Makes sure the row really is gone; with it present the test would pass without touching the
    // default.
    ASSERT_FALSE(GameContext::MasterDatabase()
                     .GetCommonValueRow(GameDefine::CommonValueKey::MAX_ADD_LEVEL)
                     .has_value());
    auto* d = Open<dlg_item_monster>();
    d->SetData(Item(kSlimeSoul, 1));
    Frames(2);
    Tap(d, "btn_use");
    Answer(true);
    EXPECT_EQ(TopOkText(), Text(TextKey::MAX_ADD_LEVEL));
    Seconds(0.5f);
    EXPECT_EQ(StoredCount(kSlimeSoul), 1) << "the soul is kept";
    EXPECT_EQ(StoredAddLevel(), 50);
}

TEST_F(ItemDetail, AConsumeTypeOfNoKnownKindIsNotUsed) {
    // Read as the first kind it would ask to leave for a monster upgrade.
    Fresh(ItemDetailSave(1, 0, 0), [](const std::string& name, std::vector<json>& rows) {
        if (name != "ConsumeItem") return;
        // Just the boost's row is changed. The save is untouched, so the item is still held but
        // its type name matches no kind.
        for (auto& r : rows)
            if (r.value("itemId", 0) == kBoost) r["ConsumeType"] = "SPEED_UP_9X";
    });
    const std::string before = StoredSave();
    // Created before the tap, so the message logged by the refused use is caught.
    eng::log::TestSink sink;
    auto* d = Open<dlg_item_detail>();
    d->SetData(Item(kBoost, 1), 0);
    Frames(2);
    Tap(d, "btn_root2/btn_use");
    EXPECT_EQ(Top<DefaultYesNo>(), nullptr) << "no question to leave for an upgrade";
    EXPECT_TRUE(sink.Contains("unknown type"));
    EXPECT_TRUE(Dialogs().IsOpen("dlg_item_detail"));
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(ItemDetail, ASoulWithoutItsTextIsOfferedUnderTheDialogsTitle) {
    Fresh(ItemDetailSave(0, 1, 0), {}, [](const std::string& name, std::vector<json>& rows) {
        // Removes the soul's text row while its master row stays, so the sale is still offered. A
        // row without an "itemId" reads as 0 and is kept.
        if (name == "L_Item")
            std::erase_if(rows, [](const json& r) { return r.value("itemId", 0) == kSlimeSoul; });
    });
    auto* d = Open<dlg_item_monster>();
    d->SetData(Item(kSlimeSoul, 1));
    Frames(2);
    Tap(d, "btn_sell");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    // With its text row present the soul is named "Slime Soul", as in the sale test; without it
    // the dialog's own title fills the same place in the question.
    EXPECT_EQ(TextAt(ask, "txt_desc"),
              GameContext::LocalizeManager().FormatSystemText(
                  TextKey::ASK_SELL, Text(TextKey::DLG_ITEM_MONSTER_TITLE)));
}

// Runs without the dialog fixture, as the defaults are read statically and need no save or master
// data.
TEST(AddedLevelCap, OneDefaultForTheCheckAndTheClamp) {
    // Without a row the dialog's test and the player data's clamp read the same number.
    EXPECT_EQ(GameConstants::DefaultInt(GameDefine::CommonValueKey::MAX_ADD_LEVEL), 50);
    const auto* entry = GameConstants::Find(GameDefine::CommonValueKey::MAX_ADD_LEVEL);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count, 1);
}

}  // namespace
}  // namespace Brevik::testing
