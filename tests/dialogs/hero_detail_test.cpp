// The hero detail opened through the dialog manager (no part of the game opens it yet) and
// answered by taps: the return button's gem test, each question's no calling nothing and its
// yes calling its one action and closing, the next-level values past the cap, and a hero
// whose monster entry is missing. The dialog itself stores nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogs/dlg_monster_detail_hero.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/monster_side_road.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"
#include "player/user_deck.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_monster_detail_hero;
using GameDefine::TextKey;
using nlohmann::json;

// One wolf is the only monster, so a hero of any other kind has no entry to draw on. The gem count
// decides whether the return can be paid.
json Save(int gem, int level = 3) {
    return {{"nick", "T"},
            {"gem", gem},
            {"monsters",
             {{{"uid", 1}, {"id", "mon_wolf"}, {"level", level}, {"ev_count", 0}, {"add_lv", 0}}}}};
}

class HeroDetailTest : public MonsterSideRoad {
  protected:
    dlg_monster_detail_hero* OpenHero(const std::string& monsterId) {
        auto* d = Open<dlg_monster_detail_hero>();
        const UserData& data = User().GetUserData();
        // The deck entry looks its monster up by id in the player's list; the callbacks are passed
        // in the order delete, board, disintegrate.
        d->SetData(
            UserDeck(50, monsterId, data.GetMonsterList(), false), data.GetEquipments(),
            User().GetTotalUpgradeLevel(), [this] { calls.push_back("delete"); },
            [this] { calls.push_back("board"); }, [this] { calls.push_back("disintegrate"); });
        Seconds(0.5f);
        return d;
    }
    // Shared by all cases of a test, so a loop clears it before each one.
    std::vector<std::string> calls;
};

TEST_F(HeroDetailTest, EachQuestionsNoCallsNothingAndItsYesCallsItsActionAndCloses) {
    struct Case {
        const char* button;
        TextKey question;
        const char* action;
        bool payBox;  // the question is the pay box, not the yes/no box
    };
    // The 20 gems of the save cover the price of 15, so the board button reaches its question and
    // not the store offer.
    const Case cases[] = {
        {"btn_delete", TextKey::ASK_SUMMON_BOOK_DELETE, "delete", false},
        {"btn_board", TextKey::ASK_RETURN_BOARD, "board", false},
        {"btn_inventory", TextKey::ASK_MONSTER_DISINTEGRATE, "disintegrate", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Fresh(Save(20));
        const std::string before = StoredSave();
        calls.clear();
        auto* d = OpenHero("mon_wolf");
        // No comes first because it leaves the detail open, and the same dialog can then be asked
        // again for the yes.
        for (const bool yes : {false, true}) {
            Tap(d, c.button);
            Seconds(0.5f);
            if (c.payBox) {
                auto* pay = Top<Dialogs::dlg_pay_yesno>();
                ASSERT_NE(pay, nullptr);
                EXPECT_EQ(pay->txt_desc_()->text(), Text(c.question));
                EXPECT_EQ(pay->txt_price_()->text(), "x15");
            } else {
                EXPECT_EQ(TopDesc(), Text(c.question));
            }
            Answer(yes);
            if (!yes) {
                EXPECT_TRUE(calls.empty());
                EXPECT_EQ(Dialogs().TopDialog(), d) << "no: the detail stays";
            }
        }
        // An exact match of the whole list: the chosen action ran once, and neither of the other
        // two ran.
        EXPECT_EQ(calls, std::vector<std::string>{c.action});
        EXPECT_FALSE(Dialogs().IsOpen("dlg_monster_detail_hero"));
        EXPECT_EQ(StoredSave(), before) << "the dialog itself stores nothing";
        // Still 20 although 15 was asked for: payment is left to whoever supplies the callbacks.
        EXPECT_EQ(User().GetGem(), 20) << "nor spends";
    }
}

TEST_F(HeroDetailTest, TooFewGemsForTheReturnAskForTheGemStoreInstead) {
    // One gem against a price of 15. The button still answers the tap, but with the store question
    // in place of its own.
    Fresh(Save(1));
    auto* d = OpenHero("mon_wolf");
    EXPECT_EQ(TextAt(d, "btn_board/txt_price_returnboard"), "x15");
    Tap(d, "btn_board");
    Seconds(0.5f);
    EXPECT_EQ(TopDesc(), Text(TextKey::NEED_GEM_ASK_STORE));
    Answer(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Dialogs().TopDialog(), d);
}

TEST_F(HeroDetailTest, TheStatRowsShowOneLevelUpEvenAtTheCap) {
    Fresh(Save(0));
    // The first run exists only to learn the cap; it is copied as a number because the next Fresh
    // ends that run and its entries.
    const int cap =
        User().GetUserData().GetMonsterEntries().front()->GetOwnedMonster()->GetMaxLevel();
    Fresh(Save(0, cap));
    const auto& entry = User().GetUserData().GetMonsterEntries().front();
    // Built one level past the cap, a level the player's monster cannot have, to work out the
    // numbers the next column should show.
    const OwnedMonster above(entry->GetOwnedMonster()->GetMaster(), cap + 1, 0, 0);
    // If both levels had the same attack, the checks below could not tell a real next value from a
    // repeat of the current one.
    ASSERT_NE(above.GetAttack(), entry->GetOwnedMonster()->GetAttack());
    auto* d = OpenHero("mon_wolf");
    EXPECT_EQ(TextAt(d, "mask/level"), "LV." + std::to_string(cap));
    EXPECT_TRUE(Active(d, "atk/next"));
    EXPECT_EQ(TextAt(d, "atk/next"), std::to_string(above.GetAttack()));
    EXPECT_EQ(TextAt(d, "hp/next"), std::to_string(above.GetHp()));
}

TEST_F(HeroDetailTest, AHeroWithoutItsMonsterEntryOpensEmptyWithItsButtons) {
    Fresh(Save(20));
    // The title is empty, the attack reads 0 and no skills are listed, but the dialog must still
    // open.
    auto* d = OpenHero("mon_dragon");  // no entry of that kind
    EXPECT_EQ(TextAt(d, "title"), "");
    EXPECT_EQ(TextAt(d, "atk/current"), "0");
    EXPECT_EQ(Child(d, "scroll/viewport/scroll_rt/skill_root").transform()->childCount(), 0);
    for (const char* b : {"btn_delete", "btn_board", "btn_inventory", "btn_close"})
        EXPECT_TRUE(Active(d, b)) << b;
    // The delete action has to work without an entry too, or such a hero could not be removed from
    // here.
    Tap(d, "btn_delete");
    Seconds(0.5f);
    Answer(true);
    EXPECT_EQ(calls, std::vector<std::string>{"delete"});
}

}  // namespace
}  // namespace Brevik::testing
