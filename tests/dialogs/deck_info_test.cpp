// The deck information of a player snapshot opened through the dialog manager and driven by
// taps and a long press: the monster and equipment cells, the EMPTY text, the evolution text,
// the total level at its cap, a snapshot holding a monster the master data does not know, the
// details its cells open, and the stat row's rules. It stores nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/game_define_enums.h"
#include "data/pvp_history_entry.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_user_deck_info.h"
#include "dialogs/monster_side_road.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "pvp/pvp_profile.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_user_deck_info;
using GameDefine::TextKey;
using nlohmann::json;

// Turns small JSON records into a player snapshot, shows it in the deck dialog and reads the
// result from the UI tree. Monster builds one record, Snapshot wraps the lists as a history entry,
// and OpenDeck hands that entry to the dialog. From there the tests count cells, read their texts,
// and tap through to the monster and item details. Waits follow each opening, tap and close,
// because the next step looks at whichever dialog is then on top.
json Monster(int uid, const char* id, int level, int evolutions = 0) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", evolutions}, {"add_lv", 0}};
}

// A peer's snapshot as the backend gives it (read checked), or as the device kept it.
PvpHistoryEntry Snapshot(json monsters, json equipment, bool fromPeer = true) {
    // The two constructors differ in what happens to an unknown monster id. Given the master
    // database, the profile drops it: an unknown monster and a wolf leave one cell. Without the
    // database the record is kept as it stands, and the same pair gives two cells.
    PvpProfile::DTO dto;
    dto.nick = "Rival";
    dto.uid = "rival-uid";
    dto.monsters = std::move(monsters);
    dto.p_equip = std::move(equipment);
    if (!fromPeer) return PvpHistoryEntry("", PvpProfile(std::move(dto)), 0, 0, 0);
    return PvpHistoryEntry("", PvpProfile(GameContext::MasterDatabase(), std::move(dto), "rival"),
                           0, 0, 0);
}

class DeckInfoTest : public MonsterSideRoad {
  protected:
    // SetData fills the dialog after it opens, and the half second lets it settle before cells are
    // read or tapped.
    dlg_user_deck_info* OpenDeck(const PvpHistoryEntry& entry) {
        auto* d = Open<dlg_user_deck_info>();
        d->SetData(entry);
        Seconds(0.5f);
        return d;
    }
    // Returns the container whose direct children are the cells, so childCount is the number of
    // cells and GetChild picks one by position.
    static eng::Transform* Cells(const dlg_user_deck_info* d, const char* root) {
        return Child(d, root).transform();
    }
    static constexpr const char* kBoard = "board_scroll/viewport/board_scroll_grid";
};

TEST_F(DeckInfoTest, TheCellsShowTheSnapshotsMonstersAndEquipment) {
    struct Case {
        const char* what;
        json monsters;
        json equipment;
        int monsterCells;
        int equipCells;
        const char* total;
    };
    // The total is the monsters' levels past their first (7 + 8 = 15 here at most), cut at 10.
    const Case cases[] = {
        {"no equipment: EMPTY", json::array({Monster(1, "mon_wolf", 3)}), json::array(), 1, 0,
         "Lv.2"},
        {"equipment hides EMPTY",
         {Monster(1, "mon_wolf", 3), Monster(2, "mon_goblin", 4, 1)},
         {{{"id", 201}, {"lv", 2}}, {{"id", 202}, {"lv", 1}}},
         2,
         2,
         nullptr},
        {"a peer's unknown monster id is left out",
         {Monster(1, "mon_from_a_newer_build", 9), Monster(2, "mon_wolf", 2)},
         json::array(),
         1,
         0,
         "Lv.1"},
        {"the total level stops at its cap",
         {Monster(1, "mon_wolf", 8), Monster(2, "mon_goblin", 9)},
         json::array(),
         2,
         0,
         "Lv.10"},
    };
    // With the cap at 10, the last row's 15 is cut to 10. In the unknown-id row only the wolf
    // counts, 2 - 1 = 1; had the dropped monster counted too, the total would be 9. A null total
    // is not compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lowers the cap in the master data to 10 so that two monsters are enough to pass it. The
        // value is written as a string.
        Fresh(json{{"nick", "T"}}, [](const std::string& name, std::vector<json>& rows) {
            if (name == "CommonValueMaster")
                for (auto& r : rows)
                    if (r.value("Key", "") == "MAX_TOTAL_UPGRADE_LEVEL") r["CommonValue"] = "10";
        });
        // Taken after Fresh has written its own save, so the comparison at the end covers only
        // what the dialog does.
        const std::string before = StoredSave();
        auto* d = OpenDeck(Snapshot(c.monsters, c.equipment));
        EXPECT_EQ(Cells(d, kBoard)->childCount(), c.monsterCells);
        EXPECT_EQ(Cells(d, "equip_grid")->childCount(), c.equipCells);
        // EMPTY depends on the equipment alone; monsters are present in all the rows.
        EXPECT_EQ(Active(d, "txt_empty"), c.equipCells == 0);
        if (c.equipCells == 0) {
            EXPECT_EQ(TextAt(d, "txt_empty"), Text(TextKey::EMPTY));
        }
        if (c.total) {
            EXPECT_EQ(TextAt(d, "txt_upgrade_level"), c.total);
        }
        EXPECT_EQ(TextAt(d, "static_upgrade_level"), Text(TextKey::MONSTER_UPGRADE_LEVEL) + ":");
        Tap(d, "btn_ok");
        Seconds(0.5f);
        // Looked up by name, since the pointer may no longer be valid once the dialog has closed.
        EXPECT_FALSE(Dialogs().IsOpen("dlg_user_deck_info"));
        EXPECT_EQ(StoredSave(), before);
    }
}

TEST_F(DeckInfoTest, AMonsterCellOpensTheReadOnlyDetailWithTheSnapshotsEquipment) {
    Fresh();
    auto* d = OpenDeck(Snapshot({Monster(1, "mon_wolf", 3), Monster(2, "mon_goblin", 4, 1)},
                                {{{"id", 201}, {"lv", 2}}}));
    // Cells keep the order of the snapshot: the wolf is child 0 and the goblin child 1.
    eng::Transform* first = Cells(d, kBoard)->GetChild(0);
    // The cell's own object name goes into the path, so the test does not depend on how cells are
    // named.
    EXPECT_EQ(TextAt(d, std::string(kBoard) + "/" + first->gameObject()->name() +
                            "/btnBox/iconRoot/txt_level"),
              "Lv.3");
    EXPECT_FALSE(first->Find("btnBox/iconRoot/txt_evolution")->gameObject()->activeSelf())
        << "evolution 0: no evolution text";
    // The goblin was built with one evolution, which shows as +1.
    eng::Transform* second = Cells(d, kBoard)->GetChild(1);
    EXPECT_TRUE(second->Find("btnBox/iconRoot/txt_evolution")->gameObject()->activeSelf());
    EXPECT_EQ(second->Find("btnBox/iconRoot/txt_evolution")
                  ->gameObject()
                  ->GetComponent<eng::ui::Text>()
                  ->text(),
              "+1");

    // The tap goes to btnBox inside the cell, not to the cell itself.
    Tap(*first->Find("btnBox")->gameObject());
    Seconds(0.5f);
    auto* detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    // 0 stands for read-only here, which is also why the upgrade button must be hidden.
    EXPECT_EQ(detail->Editable(), 0);
    EXPECT_EQ(detail->Entry()->GetId(), "mon_wolf");
    EXPECT_FALSE(Active(detail, "btn_upgrade"));
    EXPECT_EQ(Child(detail, "apply_equip_root").transform()->childCount(), 1)
        << "the snapshot's sword applies";
    // The detail has to close first, or it would cover the equipment cells pressed next.
    Tap(detail, "btn_close");
    Seconds(0.5f);

    eng::Transform* equip = Cells(d, "equip_grid")->GetChild(0);
    // Letting go after a long press must not count as a tap as well. That is why the deck has to
    // be on top again after a single close: a second item dialog would still be lying there.
    LongPress(*equip->Find("btnBox")->gameObject());
    Seconds(0.5f);
    EXPECT_NE(Top<Dialogs::dlg_item_detail>(), nullptr) << "a long press opens the item";
    Tap(Dialogs().TopDialog(), "btn_close");
    Seconds(0.5f);
    ASSERT_EQ(Dialogs().TopDialog(), d) << "once";
    Tap(*equip->Find("btnBox")->gameObject());
    Seconds(0.5f);
    EXPECT_NE(Top<Dialogs::dlg_item_detail>(), nullptr) << "and so does a tap";
}

TEST_F(DeckInfoTest, AKeptRecordOfAnUnknownMonsterIsDrawnWithoutItsIconAndOpensUnknown) {
    Fresh();
    // The last argument, false, builds the entry as a kept record, so the unknown monster survives
    // into the deck.
    auto* d =
        OpenDeck(Snapshot({Monster(1, "mon_from_a_newer_build", 4), Monster(2, "mon_wolf", 2)},
                          json::array(), false));
    ASSERT_EQ(Cells(d, kBoard)->childCount(), 2);
    eng::Transform* unknown = Cells(d, kBoard)->GetChild(0);
    // The level comes from the record itself and needs no master data, so it is still drawn.
    EXPECT_EQ(unknown->Find("btnBox/iconRoot/txt_level")
                  ->gameObject()
                  ->GetComponent<eng::ui::Text>()
                  ->text(),
              "Lv.4");
    Tap(*unknown->Find("btnBox")->gameObject());
    Seconds(0.5f);
    auto* detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    // With no master row for the name or the stats, the detail falls back to a fixed title and to
    // 0 instead of failing to open.
    EXPECT_EQ(TextAt(detail, "title"), "Unknown");
    EXPECT_EQ(TextAt(detail, "atk/current"), "0");
}

TEST_F(DeckInfoTest, TheStatRowShowsNextAndBonusByItsRules) {
    Fresh();
    auto* d = OpenDeck(Snapshot(json::array({Monster(1, "mon_wolf", 3)}), json::array()));
    Tap(*Cells(d, kBoard)->GetChild(0)->Find("btnBox")->gameObject());
    Seconds(0.5f);
    auto* detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    // The row is borrowed from a real detail dialog and then fed directly, so its rules are tested
    // apart from the wolf's own numbers.
    auto* row = Child(detail, "atk").GetComponent<Dialogs::status_item>();
    ASSERT_NE(row, nullptr);
    struct Case {
        TextKey key;
        int current, next, bonus;
        bool showNext, showBonus;
        const char* nextText;   // null: hidden, with the arrow
        const char* bonusText;  // null: hidden
    };
    // The next value appears only when it is allowed and differs from the current one: 10 to 12
    // shows 12, 10 to 10 shows nothing. The bonus is printed as given, not as a difference from
    // the current value, and a bonus of 0 is hidden. SPD turns the sign round, so 12 reads (-12)
    // where ATK reads (+12).
    const Case cases[] = {
        {TextKey::ATK, 10, 10, 0, true, true, nullptr, nullptr},
        {TextKey::ATK, 10, 12, 0, true, true, "12", nullptr},
        {TextKey::ATK, 10, 12, 0, false, true, nullptr, nullptr},
        {TextKey::ATK, 10, 10, 12, true, true, nullptr, "(+12)"},
        {TextKey::SPD, 10, 10, 12, true, true, nullptr, "(-12)"},
        {TextKey::HP, 10, 10, 12, true, false, nullptr, nullptr},
    };
    // One row object takes all the cases in turn, so a case that hides a text also proves that the
    // text shown before it was cleared: the third must remove the 12 left by the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(GameDefine::EnumName(c.key)) + " " + std::to_string(c.next) + " " +
                     std::to_string(c.bonus));
        row->SetData(c.key, c.current, c.next, c.bonus, c.showNext, c.showBonus);
        EXPECT_EQ(TextAt(detail, "atk/current"), std::to_string(c.current));
        EXPECT_EQ(Active(detail, "atk/next"), c.nextText != nullptr);
        // The arrow shares the next value's condition; neither may show without the other.
        EXPECT_EQ(Active(detail, "atk/arrow"), c.nextText != nullptr);
        if (c.nextText) {
            EXPECT_EQ(TextAt(detail, "atk/next"), c.nextText);
        }
        EXPECT_EQ(Active(detail, "atk/equip"), c.bonusText != nullptr);
        if (c.bonusText) {
            EXPECT_EQ(TextAt(detail, "atk/equip"), c.bonusText);
        }
    }
}

}  // namespace
}  // namespace Brevik::testing
