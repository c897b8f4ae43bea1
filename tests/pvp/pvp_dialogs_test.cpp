// The PVP difficulty choice, the ranking and the ranking rewards on the game's road: rows
// from the sample master data (edited per case), taps through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_uid.h"
#include "data/game_define_enums.h"
#include "data/prefs_store.h"
#include "data/pvp_history_entry.h"
#include "dialogs/dialog_road.h"
#include "platform/codec/format.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "foundation/util/color_text.h"
#include "player/pvp_difficulty_state.h"
#include "pvp/dlg_pvp_list.h"
#include "pvp/dlg_pvp_ranking.h"
#include "pvp/dlg_pvp_reward.h"
#include "pvp/dlg_pvp_select_level.h"
#include "pvp/pvp_dialog_parts.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik::testing {
namespace {

using GameDefine::PvpDifficulty;
using GameDefine::TextKey;
using nlohmann::json;

// Expected texts are built with the same localized formats the dialogs use, so the tests check
// which key and numbers are chosen and not the wording.
template <class... A>
std::string PvpDialogsFmt(TextKey key, const A&... args) {
    return GameContext::LocalizeManager().FormatSystemText(key, args...);
}

std::vector<std::string> ChildTexts(const eng::Transform* parent, const std::string& path) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->childCount(); ++i) {
        const eng::Transform* t = parent->GetChild(i)->Find(path);
        const auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        out.push_back(text ? text->text() : "<none>");
    }
    return out;
}

// ---- ranking rewards ----

class PvpRewardDialog : public DialogRoad {
  protected:
    // Fresh passes each master table by name to the callback, which replaces only PVP_Reward. The
    // rows are captured by value, so the callback does not depend on the caller's vector.
    void WithRewards(std::vector<json> rows) {
        Fresh(json{{"nick", "Tester"}},
              [rows](const std::string& name, std::vector<json>& table) {
                  if (name == "PVP_Reward") table = rows;
              });
    }
    // "TOP" rows cover places in the ranking and "RATE" rows cover shares of it. Both use the same
    // minimum and maximum fields, so the type decides how the numbers are read.
    static json Row(int pid, int min, int max, const char* type, int reward) {
        return json{{"pid", pid},     {"is_show", 1},      {"rank_min", min},
                    {"rank_max", max}, {"rank_type", type}, {"reward_id", reward}};
    }
};

TEST_F(PvpRewardDialog, RankTextsSkipRanksPastTheRankingAndPutRankRowsFirst) {
    // Share rows first in the table, rank rows after: the dialog shows rank rows first.
    WithRewards({Row(1, 0, 10, "RATE", 1403), Row(2, 10, 30, "RATE", 1404),
                 Row(3, 1, 1, "TOP", 1400), Row(4, 2, 2, "TOP", 1400), Row(5, 3, 3, "TOP", 1400),
                 Row(6, 4, 4, "TOP", 1400), Row(7, 5, 10, "TOP", 1400),
                 Row(8, 100, 100, "TOP", 1400), Row(9, 101, 200, "TOP", 1400)});
    auto* d = Open<dlg_pvp_reward>();
    d->SetData();
    const eng::Transform* grid = Child(d, "scrollRect/viewport/grid").transform();
    // Nine rows go in and eight texts come out. Ranks 1 to 3 have texts of their own, 4 to 4 shows
    // a single number and 5 to 10 a range. Rank 100 is kept, while 101 to 200 is dropped. A share
    // that starts at 0 names only its upper end, so 0 to 10 gives 10.
    const std::vector<std::string> expected = {Text(TextKey::PVP_RANK_1),
                                               Text(TextKey::PVP_RANK_2),
                                               Text(TextKey::PVP_RANK_3),
                                               PvpDialogsFmt(TextKey::PVP_RANK, 4),
                                               PvpDialogsFmt(TextKey::PVP_RANK_MIN_MAX, 5, 10),
                                               PvpDialogsFmt(TextKey::PVP_RANK, 100),
                                               PvpDialogsFmt(TextKey::PVP_RATE, 10),
                                               PvpDialogsFmt(TextKey::PVP_RATE_MIN_MAX, 10, 30)};
    EXPECT_EQ(ChildTexts(grid, "txt_rank"), expected) << "rank 101 is past a 100-row ranking";
    // The height follows the rows shown and not those in the table: 8 * 130 + 30 is 1070, while
    // counting the dropped row would give 1200.
    EXPECT_EQ(Child(d, "scrollRect/viewport/grid").GetComponent<eng::RectTransform>()->sizeDelta().y,
              8 * (120 + 10) + 30);
}

TEST_F(PvpRewardDialog, ARewardIdWithoutItemsShowsItsRankAndNoCells) {
    // The first row's reward id has no items and the second one's does, so one dialog shows both
    // cases side by side.
    WithRewards({Row(1, 1, 1, "TOP", 987654), Row(2, 2, 3, "TOP", 1401)});
    auto* d = Open<dlg_pvp_reward>();
    d->SetData();
    const eng::Transform* grid = Child(d, "scrollRect/viewport/grid").transform();
    ASSERT_EQ(grid->childCount(), 2);
    EXPECT_EQ(grid->GetChild(0)->Find("grid")->childCount(), 0);
    EXPECT_EQ(ChildTexts(grid, "txt_rank")[0], Text(TextKey::PVP_RANK_1));
    EXPECT_EQ(static_cast<std::size_t>(grid->GetChild(1)->Find("grid")->childCount()),
              GameContext::MasterDatabase().GetRewardItems(1401).size());
    // Without this, the comparison above would also hold if reward 1401 had no items and both
    // sides were 0.
    EXPECT_GT(grid->GetChild(1)->Find("grid")->childCount(), 0);
}

// ---- difficulty selection ----

class PvpSelectLevel : public DialogRoad {
  protected:
    // Only the rate and the uid matter to these tests. The default uid "op-1" is what the match
    // test later looks for in the reserved match.
    static std::shared_ptr<PvpHistoryEntry> Opponent(int rate, const std::string& uid = "op-1") {
        PvpProfile::DTO dto;
        dto.uid = uid;
        dto.nick = "Rival";
        dto.battle_rate = rate;
        return std::make_shared<PvpHistoryEntry>(uid, PvpProfile(dto), 0, 0, 0);
    }
    // The list dialog is opened first because SetData takes it along with the opponent. It is kept
    // in lobby so that a test can ask whether the next battle was reserved.
    dlg_pvp_select_level* OpenFor(std::shared_ptr<PvpHistoryEntry> entry) {
        lobby = Open<dlg_pvp_list>();
        auto* d = Open<dlg_pvp_select_level>();
        d->SetData(lobby, std::move(entry));
        return d;
    }
    eng::Color EnemyColor(const dlg_pvp_select_level* d) {
        return Child(d, "btn_enemy_battlerate").GetComponent<eng::ui::Image>()->color();
    }
    dlg_pvp_list* lobby = nullptr;
};

TEST_F(PvpSelectLevel, SixRowsEasyToUltimateWithTheirFactorsAndWinScores) {
    Fresh();
    auto* d = OpenFor(Opponent(50));
    const eng::Transform* grid = Child(d, "scrollRect/viewport/grid").transform();
    ASSERT_EQ(grid->childCount(), 6) << "MAX is never offered";
    std::vector<std::string> titles, descs, scores;
    // The values 0 to 5 are the offered difficulties in row order, so the index of a row is also
    // its difficulty value.
    for (int v = 0; v <= 5; ++v) {
        const auto diff = static_cast<PvpDifficulty>(v);
        // The title's key comes from the enum's name, for example PVP_VERY_HARD, so renaming a
        // difficulty also changes which text is looked up.
        titles.push_back(GameContext::LocalizeManager().GetSystemTextByName(
            "PVP_" + std::string(GameDefine::EnumName(diff))));
        const auto state = GameContext::MasterDatabase().GetPvpDifficulty(diff);
        // Factors are shown as whole percentages and must be rounded, not cut off: 1.15 * 100 in
        // double falls just short of 115, and a bare cast would give 114.
        descs.push_back(PvpDialogsFmt(TextKey::PVP_DIFFICULTY_DESC,
                                      static_cast<int>(std::nearbyint(state->GetAttack() * 100)),
                                      static_cast<int>(std::nearbyint(state->GetHp() * 100))));
        // N0 groups thousands and shows no decimals, so a score of 12000 reads 12,000.
        scores.push_back(eng::codec::Format("{0:N0}", state->GetWinScore()));
    }
    EXPECT_EQ(ChildTexts(grid, "title"), titles);
    EXPECT_EQ(ChildTexts(grid, "desc"), descs);
    EXPECT_EQ(ChildTexts(grid, "score"), scores);
}

TEST_F(PvpSelectLevel, TheOpponentButtonIsGreenOnlyBelowTheOwnRate) {
    Fresh();
    const int own = PvpDialogParts::CurrentBattleRate();
    // The lowest case below uses own - 1, which has to stay above zero to be a usable rate.
    ASSERT_GT(own, 1);
    struct Case {
        int enemy;
        const char* colour;
    };
    // An opponent with the same rate counts as not below, so it takes the same colour as a
    // stronger one.
    for (const Case& c : {Case{own - 1, "86F800"}, Case{own, "F84C00"}, Case{own + 1, "F84C00"}}) {
        auto* d = OpenFor(Opponent(c.enemy));
        EXPECT_EQ(EnemyColor(d), ColorText::ParseHtmlColor(c.colour)) << c.enemy;
        EXPECT_EQ(TextAt(d, "btn_enemy_battlerate/txt_enemy_battlerate"), std::to_string(c.enemy));
        // The dialog is closed before the next case, so that each opponent gets a newly opened
        // one.
        d->Close(false);
        Frames(2);
    }
}

TEST_F(PvpSelectLevel, TheOwnRateIsTheKeptOneElseTheCurrentOne) {
    Fresh();
    const int current = PvpDialogParts::CurrentBattleRate();
    auto* d = OpenFor(Opponent(10));
    EXPECT_EQ(TextAt(d, "btn_my_battlerate/txt_my_battlerate"), std::to_string(current))
        << "nothing kept yet";
    d->Close(false);
    Frames(2);
    // The extra 500 sets the kept rate apart from the current one, so the text shows which of the
    // two was used. The dialog is opened again to read it.
    GameContext::Prefs().SetInt("battlerate", current + 500);
    d = OpenFor(Opponent(10));
    EXPECT_EQ(TextAt(d, "btn_my_battlerate/txt_my_battlerate"), std::to_string(current + 500));
}

TEST_F(PvpSelectLevel, NoKeepsTheMatchYesReservesTheLobbyAndStartsTheMatch) {
    Fresh();
    auto opponent = Opponent(10);
    auto* d = OpenFor(opponent);
    Frames(30);
    const eng::Transform* grid = Child(d, "scrollRect/viewport/grid").transform();
    // Row 3 stands for difficulty value 3, which the end of the test expects as VERY_HARD in the
    // match.
    Tap(*grid->GetChild(3)->Find("mainbutton")->gameObject());
    Frames(2);
    auto* ask = Top<Core::Dialog::UGUI::DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(TextAt(ask, "txt_desc"), Text(TextKey::ASK_PVP_BATTLE));
    Tap(ask, "button_no");
    Frames(30);
    // Answering no must leave no trace: no match record, no reservation in the list dialog, and
    // the selection still open for the second try.
    EXPECT_EQ(GameContext::PvpRanking().GetCurrentMatchRecord(), nullptr);
    EXPECT_FALSE(lobby->IsNextBattleReserved());
    ASSERT_TRUE(Dialogs().IsOpen("dlg_pvp_select_level"));

    // The same grid pointer is used again, which works because the selection dialog was not closed
    // in between.
    Tap(*grid->GetChild(3)->Find("mainbutton")->gameObject());
    Frames(2);
    ASSERT_NE(Top<Core::Dialog::UGUI::DefaultYesNo>(), nullptr);
    Tap(Top<Core::Dialog::UGUI::DefaultYesNo>(), "button_yes");
    Frames(30);
    EXPECT_TRUE(lobby == nullptr || !Dialogs().IsOpen("dlg_pvp_list")) << "every dialog closes";
    // The match record is how the choice outlives the dialogs: after they have closed it still
    // holds the opponent's uid and the chosen difficulty.
    const PvpHistoryEntry* match = GameContext::PvpRanking().GetCurrentMatchRecord();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GetUid(), "op-1");
    EXPECT_EQ(match->GetDiff(), PvpDifficulty::VERY_HARD);
    EXPECT_FALSE(Dialogs().IsOpen("dlg_pvp_select_level"));
}

// ---- ranking ----

class PvpRankingDialog : public DialogRoad {
  protected:
    // Wins follow from the score, so 900 gives 9 wins, 1 loss and a count of 10. A tid of 0 is the
    // default for rows whose icon is not under test.
    static PvpUserRecord Record(const std::string& uid, int score, const std::string& name,
                                int tid = 0) {
        PvpUserRecord::DTO dto;
        dto.score = score;
        dto.name = name;
        dto.win = score / 100;
        dto.lose = 1;
        dto.count = dto.win + dto.lose;
        dto.tid = tid;
        return PvpUserRecord(uid, dto);
    }
    // An empty optional for mine means the player has no row in this ranking. The two frames let
    // the list make its cells before they are read.
    dlg_pvp_ranking* OpenWith(std::vector<PvpUserRecord> rows, std::optional<PvpUserRecord> mine) {
        auto* d = Open<dlg_pvp_ranking>();
        d->SetData(2026, 2, std::move(rows), std::move(mine));
        Frames(2);
        return d;
    }
    // A cell hidden by itself or by a parent counts as missing, so a cell that is not in use
    // cannot pass for a visible row.
    static const eng::Transform* Cell(const dlg_pvp_ranking* d, int index) {
        const eng::Transform* t = d->transform()->Find("scrollRect/content/Cell_" +
                                                       std::to_string(index));
        return t && t->gameObject()->activeInHierarchy() ? t : nullptr;
    }
    static std::string CellText(const dlg_pvp_ranking* d, int index, const std::string& path) {
        const eng::Transform* c = Cell(d, index);
        // A missing cell gives a text that no row has, so the comparison fails with a readable
        // message instead of following a null pointer.
        if (!c) return "<no cell>";
        return c->Find(path)->gameObject()->GetComponent<eng::ui::Text>()->text();
    }
};

TEST_F(PvpRankingDialog, TheOwnRowTakesTheNicknameIsSortedAgainAndMarked) {
    Fresh(json{{"nick", "Tester"}});
    const std::string me = AppUid::Get();
    // The own row is in the list with 100 points and an old name, while the separate record has
    // 700. The list must take 700 and the nickname from the save, so "old name" and "stale" both
    // have to vanish and the order becomes 900, 700, 500.
    auto* d = OpenWith({Record("a", 900, "A"), Record(me, 100, "old name"), Record("b", 500, "B")},
                       Record(me, 700, "stale"));
    ASSERT_EQ(d->Rows().size(), 3u);
    EXPECT_EQ(d->Rows()[1].GetUid(), me) << "700 lies between 900 and 500";
    EXPECT_EQ(CellText(d, 1, "username"), "Tester");
    EXPECT_EQ(CellText(d, 1, "txt_rank"), PvpDialogsFmt(TextKey::RANK_FOR_SEASONBATTLE, 2));
    EXPECT_TRUE(Cell(d, 1)->Find("myFrame")->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(d, 0)->Find("myFrame")->gameObject()->activeSelf());
    EXPECT_EQ(CellText(d, 2, "txt_score"), "500");
}

TEST_F(PvpRankingDialog, WithoutAnOwnRowNothingIsMarkedAndTheOrderStays) {
    Fresh();
    // The rows are given in the wrong order on purpose: the list is sorted again only when there
    // is an own row, so 100 must stay ahead of 900.
    auto* d = OpenWith({Record("a", 100, "A"), Record("b", 900, "B")}, std::nullopt);
    EXPECT_EQ(d->Rows()[0].GetUid(), "a");
    EXPECT_FALSE(Cell(d, 0)->Find("myFrame")->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(d, 1)->Find("myFrame")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(d, "txt_myrank"), "-");
    EXPECT_EQ(TextAt(d, "txt_myresult"), "-");
}

TEST_F(PvpRankingDialog, PeerNamesShowAsTypedAndUnknownMonstersShowNoFrame) {
    Fresh();
    const auto& first = GameContext::MasterDatabase().IndexedMonsters.front();
    // Names are cut to 32 characters, so 40 is long enough to show the cut.
    const std::string long40(40, 'n');
    // The three rows also carry three kinds of monster index: one with no row, a known one and a
    // negative one. Only the known one may show a frame.
    auto* d = OpenWith({Record("a", 900, "<size=200>Big</size>", 987654),
                        Record("b", 800, "tab\there\x7f", first->MonsterIndex),
                        Record("c", 700, long40, -3)},
                       std::nullopt);
    const auto* name = Cell(d, 0)->Find("username")->gameObject()->GetComponent<eng::ui::Text>();
    EXPECT_FALSE(name->supportRichText()) << "markup shows as typed";
    EXPECT_EQ(name->text(), "<size=200>Big</size>");
    // The tab and the delete character are removed without a space in their place, so the two
    // halves of the name join up.
    EXPECT_EQ(CellText(d, 1, "username"), "tabhere") << "control characters dropped";
    EXPECT_EQ(CellText(d, 2, "username"), std::string(32, 'n'));
    EXPECT_FALSE(Cell(d, 0)->Find("iconFrame")->gameObject()->activeSelf()) << "index naming no row";
    EXPECT_TRUE(Cell(d, 1)->Find("iconFrame")->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(d, 2)->Find("iconFrame")->gameObject()->activeSelf());
}

TEST_F(PvpRankingDialog, ScrollingALongListReusesCellsThatShowTheirOwnRows) {
    Fresh();
    std::vector<PvpUserRecord> rows;
    // Scores fall by 10 from row to row, from 30000 to 27010, so no two are equal and row i always
    // belongs to player "P" + i.
    for (int i = 0; i < 300; ++i)
        rows.push_back(Record("u" + std::to_string(i), 30000 - i * 10, "P" + std::to_string(i)));
    auto* d = OpenWith(rows, std::nullopt);
    eng::ui::ListView* list = d->List();
    ASSERT_NE(list, nullptr);
    const int live = list->activeCellCount();
    EXPECT_GT(live, 0);
    EXPECT_LT(live, 20) << "only the visible rows exist";
    for (float at : {0.25f, 0.5f, 1.0f}) {
        list->SetNormalizedScrollPosition(at);
        Frames(2);
        // One more cell than at the start is allowed, because a view that stops between rows can
        // show part of a row at both ends.
        EXPECT_LE(list->activeCellCount(), live + 1);
        // A reused cell must be filled again for its new row. Name and rank are therefore checked
        // against the row index of each live cell, with the rank one higher than the index.
        for (const auto& c : list->liveCells()) {
            const int i = c.dataIndex;
            EXPECT_EQ(CellText(d, i, "username"), "P" + std::to_string(i));
            EXPECT_EQ(CellText(d, i, "txt_rank"),
                      PvpDialogsFmt(TextKey::RANK_FOR_SEASONBATTLE, i + 1));
        }
    }
    // This counts the cells made over the whole scroll. Fewer than 25 for 300 rows means that
    // cells were reused and not made anew at each position.
    EXPECT_LT(list->cellsCreated(), 25);
}

}  // namespace
}  // namespace Brevik::testing
