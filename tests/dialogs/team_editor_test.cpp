// The team editor opened as the main menu's team button opens it and driven by taps and long
// presses: slots filled and emptied through the monster rows and the slot cells, the pages
// switched with the carousel's buttons, the close that saves (read back from the stored save
// and by a new run), an all-empty current team at the close, and the monster detail opened
// from a slot and from a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogs/dlg_monster_detail.h"
#include "dialogs/dlg_summon_unit_edit.h"
#include "dialogs/dlg_summon_unit_edit_main.h"
#include "dialogs/monster_side_road.h"
#include "player/monster_save_entry.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_summon_unit_edit_bottom_item;
using Dialogs::dlg_summon_unit_edit_main;
using GameDefine::TextKey;
using nlohmann::json;
using Units = std::vector<std::int64_t>;

// Each test loads a built save, opens the editor over it, drives it by taps and long presses, and
// compares up to three views of the result: the slots of the selected page, the marks on the
// monster rows and the stored save. Rows and slots are looked up again at every call, so a helper
// follows the page that is selected at that moment. Gestures are followed by a wait, because the
// next lookup or assertion reads live objects. The stored save is read only after the editor has
// closed.
json EditorMonster(std::int64_t uid, const char* id, int level = 1) {
    return {{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}};
}
// The position in units is the slot. A list shorter than the page leaves the remaining slots
// empty: {1} is shown as {1, 0, 0, 0, 0, 0, 0}.
json Team(int number, Units units) {
    return {{"unitId", number}, {"units", std::move(units)}};
}
// current is matched against a team's unitId, not its place in the list, so team 1 is the first
// one.
json Save(json monsters, json teams, int current = 1) {
    return {{"nick", "T"},
            {"coin", 1000000},
            {"monsters", std::move(monsters)},
            {"unit_teams", std::move(teams)},
            {"cur_team", current}};
}

class TeamEditorTest : public MonsterSideRoad {
  protected:
    dlg_summon_unit_edit_main* OpenEditor() {
        auto* d = Open<dlg_summon_unit_edit_main>(Core::Dialog::DialogOption::BLACK_MASK |
                                                  Core::Dialog::DialogOption::STOP_TIME_SCAIL);
        // The dialog is filled after it is opened, and the half second lets it settle before the
        // first tap. The pointer belongs to this run, so a test that calls Fresh again must open
        // the editor again.
        d->SetData();
        Seconds(0.5f);
        return d;
    }
    // The visible row of a monster.
    static eng::GameObject* Row(const dlg_summon_unit_edit_main* d, std::int64_t uid) {
        // The search goes by the monster a row holds, not by child position, so it does not depend
        // on how the list is sorted. Inactive children and children without data are passed over,
        // and a uid with no visible row gives null.
        eng::Transform* content = Child(d, "scrollRect/viewport/content").transform();
        for (int i = 0; i < content->childCount(); ++i) {
            auto* go = content->GetChild(i)->gameObject();
            auto* row = go->GetComponent<dlg_summon_unit_edit_bottom_item>();
            if (go->activeSelf() && row && row->Data() && row->Data()->GetUid() == uid) return go;
        }
        return nullptr;
    }
    // False means either an unmarked row or no row at all. Where the difference matters, call
    // TapRow first, since it fails on a missing row.
    static bool Selected(const dlg_summon_unit_edit_main* d, std::int64_t uid) {
        eng::GameObject* row = Row(d, uid);
        return row && row->transform()->Find("selected")->gameObject()->activeSelf();
    }
    void TapRow(const dlg_summon_unit_edit_main* d, std::int64_t uid,
                const char* part = "btn_main") {
        eng::GameObject* row = Row(d, uid);
        // A failed ASSERT leaves only this helper and the calling test goes on, so the uid in the
        // message is what ties the failure to its tap.
        ASSERT_NE(row, nullptr) << "no row for " << uid;
        Tap(*row->transform()->Find(part)->gameObject());
        Seconds(0.3f);
    }
    static eng::GameObject& Slot(const dlg_summon_unit_edit_main* d, int i) {
        // Counts from 0 on the page selected now. The result is a reference and cannot express
        // "none", and ASSERT works only in void functions, so a missing page or an index past the
        // last slot throws, which fails the test.
        auto* page = d->Carousel()->SelectedCellObject();
        if (!page || i >= static_cast<int>(page->Slots().size()))
            throw std::runtime_error("no slot");
        return *page->Slots()[static_cast<std::size_t>(i)]->transform()->Find("btn")->gameObject();
    }
    // What the selected page shows: a uid per slot, 0 for an empty one.
    static Units Shown(const dlg_summon_unit_edit_main* d) {
        Units out;
        // Gaps keep their place, so the result has one entry per slot and an expected value must
        // list all seven. A page must be selected, which is why the page helpers wait before
        // returning.
        for (const auto& s : d->Carousel()->SelectedCellObject()->Slots())
            out.push_back(s && s->Monster() ? s->Monster()->GetUid() : 0);
        return out;
    }
    void NextPage(const dlg_summon_unit_edit_main* d) {
        Tap(d, "btn_next");
        Seconds(0.5f);
    }
    void PrevPage(const dlg_summon_unit_edit_main* d) {
        Tap(d, "btn_prev");
        Seconds(0.5f);
    }
    void CloseWith(const dlg_summon_unit_edit_main* d, const char* button) {
        Tap(d, button);
        Seconds(0.5f);
    }
    static Units StoredTeam(int number) {
        // An unknown team and a team stored with an empty list both come back as {}. Emptied slots
        // are different: they are stored as zeros, as in {0, 0}.
        for (const auto& t : StoredJson().value("unit_teams", json::array()))
            if (t.value("unitId", 0) == number) return t.value("units", Units{});
        return {};
    }
};

TEST_F(TeamEditorTest, AFreedSlotTakesTheNextMonsterAndTwoOfAKindShareATeam) {
    // Eight monsters; the one outside the team has the lowest index, so its row is first.
    Fresh(Save({EditorMonster(1, "mon_wolf"), EditorMonster(2, "mon_wolf"),
                EditorMonster(3, "mon_goblin"), EditorMonster(4, "mon_archer"),
                EditorMonster(5, "mon_knight"), EditorMonster(6, "mon_mage"),
                EditorMonster(7, "mon_golem"), EditorMonster(8, "mon_slime")},
               {Team(1, {1, 3, 4, 5, 6, 7, 2}), Team(2, {}), Team(3, {})}));
    auto* d = OpenEditor();
    ASSERT_EQ(Shown(d), (Units{1, 3, 4, 5, 6, 7, 2}));
    EXPECT_TRUE(Selected(d, 1));
    EXPECT_TRUE(Selected(d, 2)) << "two wolves in one team";

    // All seven slots are taken, so the tap must leave both the team and the row's mark as they
    // were.
    TapRow(d, 8);
    EXPECT_EQ(Shown(d), (Units{1, 3, 4, 5, 6, 7, 2})) << "a full team takes nothing";
    EXPECT_FALSE(Selected(d, 8));

    // Index 1 is the second slot, holding uid 3. Emptying it must leave a 0 there, with 4, 5, 6, 7
    // and 2 not moving up.
    Tap(Slot(d, 1));
    Seconds(0.3f);
    EXPECT_EQ(Shown(d), (Units{1, 0, 4, 5, 6, 7, 2}));
    TapRow(d, 8);
    EXPECT_EQ(Shown(d), (Units{1, 8, 4, 5, 6, 7, 2})) << "into the freed slot, not at the end";
    EXPECT_TRUE(Selected(d, 8));

    CloseWith(d, "btn_ok");
    EXPECT_FALSE(Dialogs().IsOpen("dlg_summon_unit_edit_main"));
    EXPECT_EQ(StoredTeam(1), (Units{1, 8, 4, 5, 6, 7, 2}));
}

TEST_F(TeamEditorTest, TheCloseFillsAnEmptiedCurrentTeamWithTheLargestUidOnly) {
    // The uids are listed as 4, 9, 2 so that the largest is neither first nor last. A fill that
    // took the first or the last monster would store 4 or 2 and fail.
    Fresh(Save({EditorMonster(4, "mon_wolf"), EditorMonster(9, "mon_goblin"),
                EditorMonster(2, "mon_archer")},
               {Team(1, {4}), Team(2, {9, 2}), Team(3, {})}));
    auto* d = OpenEditor();
    // Team 2 emptied, then team 1 emptied and left current.
    NextPage(d);
    EXPECT_EQ(User().GetCurrentTeam(), 2);
    // Tapping the row of a monster already in the team takes it out, so these two taps empty team
    // 2.
    TapRow(d, 9);
    TapRow(d, 2);
    EXPECT_EQ(Shown(d), (Units{0, 0, 0, 0, 0, 0, 0}));
    PrevPage(d);
    EXPECT_EQ(User().GetCurrentTeam(), 1);
    Tap(Slot(d, 0));
    Seconds(0.3f);
    CloseWith(d, "btn_close");
    EXPECT_EQ(StoredTeam(1), (Units{9})) << "the largest uid, in the first slot";
    // Team 2 was saved with two units and keeps two entries, both 0. Only the team that is current
    // at the close gets the fill.
    EXPECT_EQ(StoredTeam(2), (Units{0, 0})) << "another team may stay empty";
    EXPECT_EQ(StoredJson().value("cur_team", 0), 1);
}

TEST_F(TeamEditorTest, ThePageChosenStaysCurrentThroughTheCloseAndANewRun) {
    // Teams 2 and 3 hold different monsters, so marks left over from team 2's page would show up
    // on team 3's.
    Fresh(Save({EditorMonster(1, "mon_wolf"), EditorMonster(2, "mon_goblin")},
               {Team(1, {1}), Team(2, {2}), Team(3, {1})}));
    auto* d = OpenEditor();
    NextPage(d);
    NextPage(d);
    EXPECT_EQ(User().GetCurrentTeam(), 3);
    EXPECT_TRUE(Selected(d, 1));
    EXPECT_FALSE(Selected(d, 2)) << "the marks follow the page";
    CloseWith(d, "btn_close");
    EXPECT_EQ(StoredJson().value("cur_team", 0), 3);

    // The save just written becomes the input of a new run, which proves that the chosen team
    // survives loading as well as storing.
    Fresh(StoredJson());
    EXPECT_EQ(User().GetCurrentTeam(), 3);
    d = OpenEditor();
    EXPECT_EQ(Shown(d), (Units{1, 0, 0, 0, 0, 0, 0})) << "the new run opens on team 3";
    PrevPage(d);
    BackKey();
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_summon_unit_edit_main"));
    EXPECT_EQ(StoredJson().value("cur_team", 0), 2) << "the back key's close saves as well";
}

TEST_F(TeamEditorTest, EmptySlotsAndAMissingTeamOrMonsterChangeNothing) {
    struct Case {
        const char* what;
        json monsters;
        int current;
        Units teamAfter;  // team 1 as stored after the close
    };
    const Case cases[] = {
        {"no monster owned: nothing added at the close", json::array(), 1, Units{}},
        // A save naming a missing team is repaired on load; a run can still point at one.
        {"no current team: a row tap and the close add nothing",
         json::array({EditorMonster(5, "mon_wolf")}), 7, Units{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(Save(c.monsters, {Team(1, {}), Team(2, {}), Team(3, {})}));
        // Set after Fresh, because loading would repair the number. Team 7 does not exist among
        // teams 1 to 3, and the last check expects that 7 to be stored unchanged.
        User().SetCurrentTeam(c.current);
        auto* d = OpenEditor();
        // With no monster owned there is no row, and TapRow would fail on the missing one.
        if (!c.monsters.empty()) TapRow(d, 5);
        Tap(Slot(d, 0));
        Seconds(0.3f);
        LongPress(Slot(d, 0));
        Seconds(0.3f);
        // The editor still being on top shows that neither the tap nor the long press opened a
        // detail or a message box.
        EXPECT_EQ(Dialogs().TopDialog(), d) << "an empty slot opens nothing";
        CloseWith(d, "btn_close");
        EXPECT_FALSE(Dialogs().IsOpen("dlg_summon_unit_edit_main")) << "the close still runs";
        EXPECT_EQ(StoredTeam(1), c.teamAfter);
        EXPECT_EQ(StoredJson().value("cur_team", 0), c.current) << "and the save";
    }
}

TEST_F(TeamEditorTest, AMonsterAboveTheSoulMaximumIsAddedWithAWarning) {
    // A cost above the "Max" soul row of level 1 (its Grade8, 180).
    Fresh(Save({EditorMonster(1, "mon_dragon"), EditorMonster(2, "mon_slime")},
               {Team(1, {}), Team(2, {})}),
          [](const std::string& name, std::vector<json>& rows) {
              // The edit is handed tables by name, so others must pass through untouched. Setting
              // the cost to 250, above the 180 limit, keeps the test independent of the dragon's
              // regular cost.
              if (name != "MonsterMaster") return;
              for (auto& r : rows)
                  if (r.value("MonsterId", "") == "mon_dragon") r["Cost"] = 250;
          });
    auto* d = OpenEditor();
    TapRow(d, 2);
    EXPECT_EQ(Dialogs().TopDialog(), d) << "a cheap monster: no warning";
    TapRow(d, 1);
    EXPECT_EQ(TopDesc(), Text(TextKey::WARRNING_NOT_ENOUGH_SOUL_MAX));
    Ok();
    // The warning does not block: the dragon is in the team after OK, in the slot after the slime,
    // which was tapped first.
    EXPECT_EQ(Shown(d), (Units{2, 1, 0, 0, 0, 0, 0}));
}

TEST_F(TeamEditorTest, TheDetailOpensFromASlotAndARowAndItsUpgradeShowsInTheRow) {
    // The single team is wrapped in json::array explicitly, since braces around one json value may
    // be read as a copy of that value instead of a list of one.
    Fresh(Save({EditorMonster(1, "mon_wolf", 3), EditorMonster(2, "mon_goblin", 5)},
               json::array({Team(1, {1})})));
    auto* d = OpenEditor();
    LongPress(Slot(d, 0));
    Seconds(0.5f);
    auto* detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Entry()->GetUid(), 1);
    // Had the release counted as a tap, slot 0 would have been emptied and the first entry would
    // be 0.
    EXPECT_EQ(Shown(d), (Units{1, 0, 0, 0, 0, 0, 0})) << "the long press's release taps nothing";
    Tap(detail, "btn_close");
    Seconds(0.5f);

    TapRow(d, 2, "btn_info");
    Seconds(0.3f);
    detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Entry()->GetUid(), 2);
    EXPECT_EQ(detail->Editable(), 1);
    Tap(detail, "btn_upgrade");
    Seconds(0.3f);
    Tap(detail, "btn_close");
    Seconds(0.5f);
    // The row's object name is looked up at this point to build the path. The goblin started at
    // level 5, so one upgrade must show as LV.6 without the editor being reopened.
    EXPECT_EQ(TextAt(d, std::string("scrollRect/viewport/content/") + Row(d, 2)->name() + "/lv"),
              "LV.6");
    EXPECT_FALSE(Selected(d, 2)) << "the info button adds nothing";

    // The editor closing while the detail is open: the detail's close finds no editor.
    LongPress(Slot(d, 0));
    Seconds(0.5f);
    detail = Top<Dialogs::dlg_monster_detail>();
    ASSERT_NE(detail, nullptr);
    // The editor goes first and gets two frames to finish closing before the detail is tapped.
    // From here on d must not be used.
    d->Close(false);
    Frames(2);
    Tap(detail, "btn_close");
    Seconds(0.5f);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_monster_detail"));
}

}  // namespace
}  // namespace Brevik::testing
