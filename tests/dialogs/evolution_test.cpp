// The evolution dialog opened from the monster detail's button and answered by taps: the
// listed steps, the price or "MAX", the refusals, the evolution read back from the stored
// save, answers that arrive after the level or the balance changed, and the detail's reload
// when the dialog closes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dialogs/dialog_road.h"
#include "dialogs/dlg_evolution_info.h"
#include "dialogs/dlg_monster_detail.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/image.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_evolution_info;
using Dialogs::dlg_monster_detail;
using GameDefine::TextKey;
using nlohmann::json;
using Edit = std::function<void(const std::string&, std::vector<json>&)>;

constexpr int kCap = 50;  // the sample cap before the first evolution

// One slime is the whole monster list, so the tests can take the first entry, in memory or in the
// store, without searching. Only the balance, the level and the evolution count vary.
json Save(int ruby, int level, int evolutions) {
    return {{"nick", "Tester"},
            {"ruby", ruby},
            {"monsters", json::array({{{"uid", 7},
                                       {"id", "mon_slime"},
                                       {"level", level},
                                       {"ev_count", evolutions},
                                       {"add_lv", 0}}})}};
}

// A third slime step (and the listed maximum, when given).
Edit ThreeSteps(int maxEvolution = 0) {
    // The edit runs once per collection while the data file is copied, after this function has
    // returned, so it captures the maximum by value.
    return [=](const std::string& name, std::vector<json>& rows) {
        if (name == "MonsterEvolution") {
            json third;
            for (const auto& r : rows)
                if (r.value("Key", "") == "evo_slime" && r.value("count", 0) == 2) third = r;
            // The new row copies the count 2 row, so everything but its pid and count, the price
            // included, is the same as in the second step.
            third["pid"] = 9001;
            third["count"] = 3;
            rows.push_back(third);
        }
        // With 0 the sample's maximum stays at 2 while the table holds three steps, which shows
        // whether the list follows the maximum or the number of rows.
        if (name == "CommonValueMaster" && maxEvolution > 0)
            for (auto& r : rows)
                if (r.value("Key", "") == "MAX_EVOLUTION_LEVEL")
                    r["CommonValue"] = std::to_string(maxEvolution);
    };
}

// Tests call Fresh first, then OpenEvolution, which goes through the detail's own button. The
// dialog pointers belong to that run and are stale once Fresh replaces the session.
class EvolutionTest : public DialogRoad {
  protected:
    dlg_monster_detail* OpenDetail() {
        auto entry = User().GetUserData().GetMonsterEntries().front();
        auto* d = Open<dlg_monster_detail>();
        d->SetData(entry, User().GetUserData().GetEquipments(), User().GetTotalUpgradeLevel(), 1, 0,
                   1);
        Seconds(0.5f);  // the opening animation, so taps land where they aim
        return d;
    }
    // The detail is kept in the fixture because later checks look at it again under the evolution
    // dialog. The result is null when the tap brought up something else, so callers assert it
    // before use.
    dlg_evolution_info* OpenEvolution() {
        detail = OpenDetail();
        Tap(detail, "btn_evolution");
        Seconds(0.5f);
        return Top<dlg_evolution_info>();
    }
    // Parses the store anew on each call, so it shows what was saved and not what the running game
    // holds in memory.
    static json StoredSlime() { return StoredJson()["monsters"][0]; }
    static std::string TopText() {
        auto* top = Dialogs().TopDialog();
        return top ? TextAt(top, "txt_desc") : std::string();
    }
    // The first wait lets the question finish opening so the tap hits its button; the second lets
    // it close and the result box appear. With no dialog on top the tap throws.
    void Answer(bool yes) {
        Seconds(0.5f);
        Tap(Dialogs().TopDialog(), yes ? "button_yes" : "button_no");
        Seconds(0.5f);
    }
    int Rows(const dlg_evolution_info* d) {
        return static_cast<int>(
            Child(d, "scrollRect/viewport/content/grid").transform()->childCount());
    }

    dlg_monster_detail* detail = nullptr;
};

TEST_F(EvolutionTest, TheStepsListedThePriceAndMax) {
    struct Case {
        const char* what;
        int evolutions;
        int maxEvolution;  // 0: the sample's (2)
        int rows;
        const char* price;
        float height;
    };
    // The height is 120 for each row plus 10 for each row plus 30: two rows give 240 + 20 + 30 =
    // 290, three give 360 + 30 + 30 = 420.
    const Case cases[] = {
        {"not evolved: the first step's price", 0, 0, 2, "50", 2 * 120 + 2 * 10 + 30},
        {"evolved twice of three: MAX at the listed maximum", 2, 0, 2, "MAX",
         2 * 120 + 2 * 10 + 30},
        {"three listed rows", 1, 3, 3, "150", 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No rubies and level 1: the list and the price must show even when the evolution could
        // not be bought.
        Fresh(Save(0, 1, c.evolutions), ThreeSteps(c.maxEvolution));
        auto* d = OpenEvolution();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Rows(d), c.rows);
        EXPECT_EQ(TextAt(d, "btn_evolution/txt_price"), c.price);
        // The button is dead only at the maximum. A player who is short of rubies or levels can
        // still press it and gets a refusal box.
        EXPECT_EQ(ButtonAt(d, "btn_evolution")->interactable(), std::string(c.price) != "MAX");
        auto* content = Child(d, "scrollRect/viewport/content").GetComponent<eng::RectTransform>();
        EXPECT_FLOAT_EQ(content->sizeDelta().y, c.height);
        // Reached steps white, the others grey.
        auto* grid = Child(d, "scrollRect/viewport/content/grid").transform();
        for (int i = 0; i < c.rows; ++i) {
            const auto color =
                grid->GetChild(i)->gameObject()->GetComponent<eng::ui::Image>()->color();
            // A monster evolved once of three has row 0 at 1.0 and rows 1 and 2 at 0.5. Only the
            // red channel is compared.
            EXPECT_EQ(color.r, i < c.evolutions ? 1.0f : 0.5f) << "row " << i;
        }
    }
}

TEST_F(EvolutionTest, AYesEvolvesPaysAndStoresOnceAndTheRefusalsChangeNothing) {
    struct Case {
        const char* what;
        int ruby;
        int level;
        TextKey message;  // the box shown before any question; NONE-like 0 for the question
        bool evolved;
    };
    // The first step costs 50, so 50 rubies pass and 49 fail. The last case has rubies to spare,
    // which leaves the level as the only reason to refuse.
    const Case cases[] = {
        {"rubies equal to the price", 50, kCap, TextKey::MONSTER_EVOLUTION_COMPLETE, true},
        {"one ruby short", 49, kCap, TextKey::NEED_RUBY, false},
        {"below the cap", 500, kCap - 1, TextKey::MONSTER_EVOLUTION_NEED_LEVEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(Save(c.ruby, c.level, 0));
        // Taken before any dialog opens, so the refusals also prove that opening the detail and
        // the evolution dialog writes nothing.
        const std::string before = StoredSave();
        auto* d = OpenEvolution();
        ASSERT_NE(d, nullptr);
        Tap(d, "btn_evolution");
        Frames(1);
        // A refusal takes the place of the question, so its box is on top right after the tap.
        // Only the accepted case has a question to answer.
        if (c.evolved) {
            ASSERT_EQ(TopText(), Text(TextKey::ASK_MONSTER_EVOLUTION));
            Answer(true);
            EXPECT_EQ(TopText(), Text(c.message));
            EXPECT_EQ(User().GetRuby(), c.ruby - 50);
            // The expected balance is 0 here, so the fallback of -1 keeps a missing key from
            // passing as a correct payment.
            EXPECT_EQ(StoredJson().value("ruby", -1), c.ruby - 50);
            EXPECT_EQ(StoredSlime().value("ev_count", -1), 1);
            // Evolving puts the level back to 1, so the cap has to be reached again before the
            // next step.
            EXPECT_EQ(StoredSlime().value("level", -1), 1);
            EXPECT_EQ(TextAt(d, "btn_evolution/txt_price"), "150") << "the next step shows";
        } else {
            EXPECT_EQ(TopText(), Text(c.message));
            EXPECT_EQ(StoredSave(), before);
            EXPECT_EQ(User().GetRuby(), c.ruby);
        }
    }
}

// The conditions hold when the question opens and are broken while it waits, so the yes has to
// test them again instead of relying on the first check.
TEST_F(EvolutionTest, AYesAfterTheLevelOrTheBalanceChangedPaysNothing) {
    struct Case {
        const char* what;
        std::function<void(MonsterSaveEntry&)> change;
    };
    // Spending 10 leaves 40 of the 50 rubies needed; the other case keeps the 50 rubies but puts
    // the level at 49, one under the cap.
    const Case cases[] = {
        {"the rubies were spent elsewhere", [](MonsterSaveEntry&) { User().SpendRuby(10); }},
        {"the level dropped below the cap",
         [](MonsterSaveEntry& e) {
             e.SetLevel(kCap - 1);
             e.Rebuild();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(Save(50, kCap, 0));
        auto* d = OpenEvolution();
        ASSERT_NE(d, nullptr);
        Tap(d, "btn_evolution");
        Frames(1);
        ASSERT_EQ(TopText(), Text(TextKey::ASK_MONSTER_EVOLUTION));
        // The change goes to the entry the open dialog itself holds, so the dialog sees it without
        // being reopened.
        c.change(*d->Entry());
        // Read after the change, so the first case expects 40 to stay 40 and not the 50 it started
        // with.
        const int ruby = User().GetRuby();
        Answer(true);
        EXPECT_EQ(User().GetRuby(), ruby);
        // Both the entry in memory and the stored one are checked, since either could be changed
        // without the other.
        EXPECT_EQ(d->Entry()->GetEvolutionCount(), 0);
        EXPECT_EQ(StoredSlime().value("ev_count", -1), 0);
    }
}

TEST_F(EvolutionTest, AnAnswerReachingAClosedDialogChangesNothing) {
    Fresh(Save(50, kCap, 0));
    auto* d = OpenEvolution();
    ASSERT_NE(d, nullptr);
    Tap(d, "btn_evolution");
    Frames(1);
    Seconds(0.5f);
    // The question is kept by pointer because it outlives the two dialogs beneath it, and its yes
    // still leads back to the evolution dialog that asked.
    auto* question = Dialogs().TopDialog();
    d->Close(false);
    detail->Close(false);
    // Lets both closings run through before the answer arrives.
    Frames(2);
    Tap(question, "button_yes");
    Frames(2);
    // Price and level were both met, so only the closed dialog can be what stops the payment.
    EXPECT_EQ(User().GetRuby(), 50);
    EXPECT_EQ(StoredSlime().value("ev_count", -1), 0);
}

TEST_F(EvolutionTest, ClosingReloadsTheDetailWithTheStoredEntry) {
    Fresh(Save(50, kCap, 0));
    auto* d = OpenEvolution();
    ASSERT_NE(d, nullptr);
    // The mark shows at the cap of 50 and must be gone after the evolution, which makes it a sign
    // that the detail was really reloaded.
    EXPECT_TRUE(Child(detail, "evolution_mark").activeSelf());
    Tap(d, "btn_evolution");
    Frames(1);
    Answer(true);
    Tap(Dialogs().TopDialog(), "button_ok");  // the completion box
    Seconds(0.5f);
    Tap(d, "btn_close");
    Seconds(1);
    // The same detail object is on top again; it was refilled in place, not opened a second time.
    EXPECT_EQ(Top<dlg_monster_detail>(), detail);
    EXPECT_EQ(TextAt(detail, "evolution_count"), "1");
    EXPECT_EQ(TextAt(detail, "mask/evolution"), "+1");
    EXPECT_FALSE(Child(detail, "evolution_mark").activeSelf()) << "level 1 again";
    EXPECT_FLOAT_EQ(detail->UpgradePriceRate(), 1.2f);
}

}  // namespace
}  // namespace Brevik::testing
