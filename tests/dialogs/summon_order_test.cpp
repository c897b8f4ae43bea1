// The summon order dialog opened through the dialog manager (no part of the game opens it)
// and driven by taps: kinds in the order once, the automatic order by HP with three slots,
// a freed first slot taking the next kind, and the reset that asks first. The order is not
// stored: the stored save stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogs/dlg_summon_order.h"
#include "dialogs/monster_side_road.h"
#include "platform/ui/text.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_summon_order;
using Dialogs::dlg_summon_order_bottom_item;
using GameDefine::TextKey;
using nlohmann::json;

// Monsters built with the same id are one kind to the order; the uid alone tells them apart. The
// two zero counters are the same for all of them, so they differ only by uid, id and level.
json Monster(std::int64_t uid, const char* id, int level = 1) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}

// This run's order boards hold three slots.
void ThreeSlots(const std::string& name, std::vector<json>& rows) {
    // The hook is called with a table's name and its rows; other tables pass through unchanged.
    // The row is appended and its value is the text "3", not a number.
    if (name != "CommonValueMaster") return;
    rows.push_back({{"CommonId", 9001},
                    {"Key", "MAX_TEAM_NUMBER"},
                    {"CommonValue", "3"},
                    {"CommonDisp", ""},
                    {"ETC", ""}});
}

class SummonOrderTest : public MonsterSideRoad {
  protected:
    // Half a second runs after SetData so that the dialog has settled before the caller's first
    // tap.
    dlg_summon_order* OpenOrder() {
        auto* d = Open<dlg_summon_order>();
        d->SetData();
        Seconds(0.5f);
        return d;
    }
    // The slots as seen: the uid in each shown slot with its number, "-" for an empty one.
    static std::vector<std::string> Slots(const dlg_summon_order* d) {
        // A slot counts as filled only if its icon is shown and it holds data; either one missing
        // reads "-". The number comes from the text on screen, not from the loop, so "3#2" means
        // uid 3 in a slot that displays 2.
        std::vector<std::string> out;
        for (const auto& s : d->OrderSlots()) {
            const bool shown = s->transform()->Find("btnBox/iconRoot")->gameObject()->activeSelf();
            if (!shown || !s->Data()) {
                out.push_back("-");
                continue;
            }
            out.push_back(std::to_string(s->Data()->GetUid()) + "#" +
                          s->transform()
                              ->Find("number_root/number")
                              ->gameObject()
                              ->GetComponent<eng::ui::Text>()
                              ->text());
        }
        return out;
    }
    static eng::GameObject* Row(const dlg_summon_order* d, std::int64_t uid) {
        // Hidden children are skipped, so a row that still holds data but is switched off is not
        // found. The result is null when no active row has the uid.
        eng::Transform* content = Child(d, "scrollRect/viewport/content").transform();
        for (int i = 0; i < content->childCount(); ++i) {
            auto* go = content->GetChild(i)->gameObject();
            auto* row = go->GetComponent<dlg_summon_order_bottom_item>();
            if (go->activeSelf() && row && row->Data() && row->Data()->GetUid() == uid) return go;
        }
        return nullptr;
    }
    // A uid without a shown row also reads as not marked, so check Row first where the row's
    // existence matters.
    static bool Marked(const dlg_summon_order* d, std::int64_t uid) {
        auto* row = Row(d, uid);
        return row && row->transform()->Find("selected")->gameObject()->activeSelf();
    }
    void TapRow(const dlg_summon_order* d, std::int64_t uid) {
        auto* row = Row(d, uid);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(row, nullptr) << "no row for " << uid;
        Tap(*row->transform()->Find("btn_main")->gameObject());
        Seconds(0.2f);
    }
    void TapSlot(const dlg_summon_order* d, int i) {
        // The index counts from 0 while the slots display numbers from 1: TapSlot(d, 0) taps the
        // slot that shows 1.
        Tap(*d->OrderSlots()[static_cast<std::size_t>(i)]
                 ->transform()
                 ->Find("btnBox")
                 ->gameObject());
        Seconds(0.2f);
    }
};

TEST_F(SummonOrderTest, AKindStandsOnceAndAFreedFirstSlotTakesTheNextKind) {
    // Uids 1 and 2 are both wolves at different levels, which lets the test tell a rule about the
    // kind from a rule about the single monster.
    Fresh({{"nick", "T"},
           {"monsters",
            {Monster(1, "mon_wolf"), Monster(2, "mon_wolf", 5), Monster(3, "mon_goblin"),
             Monster(4, "mon_archer")}}},
          ThreeSlots);
    // Taken after Fresh has written its save and before the dialog opens, so the comparison at the
    // end covers every tap between.
    const std::string before = StoredSave();
    auto* d = OpenOrder();
    ASSERT_EQ(d->OrderSlots().size(), 3u);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"-", "-", "-"}));

    TapRow(d, 1);
    TapRow(d, 2);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"1#1", "-", "-"}))
        << "the second wolf adds nothing";
    EXPECT_TRUE(Marked(d, 2)) << "yet its row is marked: the order holds its kind";
    TapRow(d, 3);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"1#1", "3#2", "-"}));

    // Freeing the first slot does not move the others up: uid 3 keeps number 2, and the gap is
    // what the next kind fills.
    TapSlot(d, 0);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"-", "3#2", "-"}));
    EXPECT_FALSE(Marked(d, 1));
    EXPECT_FALSE(Marked(d, 2)) << "the rows of the kind follow the slot";
    TapRow(d, 4);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"4#1", "3#2", "-"})) << "slot 1 first";

    TapRow(d, 4);
    EXPECT_EQ(Slots(d), (std::vector<std::string>{"-", "3#2", "-"}))
        << "a marked row's tap removes";
    Tap(d, "btn_close");
    Seconds(0.5f);
    EXPECT_EQ(StoredSave(), before) << "the order is not stored";
}

TEST_F(SummonOrderTest, TheAutomaticOrderTakesTheStrongestOfEachKindUntilTheSlotsRunOut) {
    Fresh({{"nick", "T"},
           {"monsters",
            {Monster(1, "mon_slime", 40), Monster(2, "mon_wolf", 1), Monster(3, "mon_slime", 1),
             Monster(4, "mon_dragon", 30), Monster(5, "mon_goblin", 20),
             Monster(6, "mon_knight", 2), Monster(7, "mon_archer", 10)}}},
          ThreeSlots);
    auto* d = OpenOrder();
    // Each button is paired with the getter it sorts by, so the expected order is worked out from
    // the game's own values and no HP or attack figure is written here.
    struct Case {
        const char* button;
        int (OwnedMonster::*stat)() const;
    };
    const Case cases[] = {{"btn_auto_hp", &OwnedMonster::GetHp},
                          {"btn_auto_atk", &OwnedMonster::GetAttack}};
    // Both buttons are tapped in the same open dialog without a reset between them, so the second
    // order has to replace the first one, not add to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // By falling value (stored order among equals), the first three kinds met.
        const auto& stored = User().GetUserData().GetMonsterEntries();
        std::vector<std::shared_ptr<MonsterSaveEntry>> entries(stored.begin(), stored.end());
        // The comparison is strict, so equal values compare as neither first and the stable sort
        // leaves them in stored order.
        std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
            return ((*a->GetOwnedMonster()).*c.stat)() > ((*b->GetOwnedMonster()).*c.stat)();
        });
        std::vector<std::string> expected, kinds;
        // Once one slime has taken a place, the other is passed over wherever it stands. Both
        // lists grow together, so the size of kinds is the slot number: the second kind taken
        // gives "#2".
        for (const auto& e : entries) {
            if (std::find(kinds.begin(), kinds.end(), e->GetId()) != kinds.end()) continue;
            kinds.push_back(e->GetId());
            expected.push_back(std::to_string(e->GetUid()) + "#" + std::to_string(kinds.size()));
            if (expected.size() == 3) break;
        }
        Tap(d, c.button);
        Seconds(0.2f);
        EXPECT_EQ(Slots(d), expected);
        // Records may hold entries that have no row on screen, and those are skipped. The mark is
        // expected by kind, so the slime that was passed over is marked along with the one in the
        // order.
        for (const auto& e : d->Records())
            if (Row(d, e->GetUid())) {  // the rows shown
                EXPECT_EQ(Marked(d, e->GetUid()),
                          std::find(kinds.begin(), kinds.end(), e->GetId()) != kinds.end())
                    << e->GetUid();
            }
    }
}

TEST_F(SummonOrderTest, TheResetAsksFirst) {
    // No table hook is passed here, so the slot count comes from the unchanged master data.
    Fresh({{"nick", "T"}, {"monsters", {Monster(1, "mon_wolf"), Monster(2, "mon_goblin")}}});
    auto* d = OpenOrder();
    ASSERT_EQ(d->OrderSlots().size(), 7u) << "MAX_TEAM_NUMBER's default";
    TapRow(d, 1);
    TapRow(d, 2);
    Tap(d, "btn_reset");
    Seconds(0.5f);
    EXPECT_EQ(TopDesc(), Text(TextKey::ASK_SUMMON_ORDER_RESET));
    Answer(false);
    // Index 1 is the second slot, which the goblin with uid 2 took.
    EXPECT_EQ(Slots(d)[1], "2#2") << "no: the order stays";
    Tap(d, "btn_reset");
    Seconds(0.5f);
    Answer(true);
    EXPECT_EQ(Slots(d), std::vector<std::string>(7, "-"));
    EXPECT_FALSE(Marked(d, 1));
    EXPECT_FALSE(Marked(d, 2));
}

}  // namespace
}  // namespace Brevik::testing
