// The two random boxes on the game's road: a purchase through the confirmation, its one
// device save, the counts and grants it writes, the refusals that spend nothing, the
// soul box's prices, event odds and release notices, and the probability lists.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/dlg_release_new.h"
#include "foundation/ui/ugui_dialogs.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "player/game_event_list.h"
#include "player/seeded_random.h"
#include "player/user_data.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_info.h"
#include "shop/dlg_random_soul.h"
#include "shop/dlg_random_soul_info.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;
using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using GameDefine::PayKind;
using GameDefine::TextKey;
using nlohmann::json;
using Shop::dlg_random;
using Shop::dlg_random_soul;

// Each test opens a box with a fixed random sequence, buys through the price question and compares
// the written save with the box's own results. The purchase is already paid, granted and saved
// when the opening starts; the opening only shows results, so the save can be checked before
// PlayThrough.
class RandomBoxes : public DialogRoad {
  protected:
    static json Save(int gems, int tickets) {
        return json{{"nick", "Tester"}, {"gem", gems}, {"s_ticket", tickets}};
    }
    // The random source is replaced before SetData and before any purchase, so a box opened on the
    // same data draws the same results on each run.
    template <class T>
    T* OpenBox() {
        auto* d = Open<T>(DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
        d->SetRandom(std::make_unique<SeededRandom>(42));
        d->SetData();
        Frames(3);
        return d;
    }
    // Taps the buy button (or the series button) and answers the price question.
    void Buy(Core::Dialog::DialogBase* d, bool series, bool yes = true) {
        Tap(d, series ? "btn_root/btn_buy10" : "btn_root/btn_buy");
        Frames(2);
        // The ASSERT leaves only this helper when the question is missing; the calling test runs
        // on and fails at its own checks.
        auto* ask = Top<Dialogs::dlg_pay_yesno>();
        ASSERT_NE(ask, nullptr) << "the price is asked first";
        Tap(ask, yes ? "button_yes" : "button_no");
        Frames(3);
    }
    // Taps through the opening until the buy area is back.
    template <class T>
    int PlayThrough(T* d) {
        int shown = 0;
        for (int guard = 0; guard < 400 && d->IsOpening(); ++guard) {
            Frames(1);
            if (Active(d, "count10_root")) {
                Tap(d, "count10_root/btn_next");
                ++shown;
            }
        }
        return shown;
    }
    // The placeholder text keeps a missing box distinguishable from a box with an empty message.
    std::string TopOkText() {
        auto* box = Top<DefaultOk>();
        return box ? TextAt(box, "txt_desc") : std::string("<no box>");
    }
    // A running total, so the tests compare the difference around a purchase rather than the value
    // itself.
    static std::size_t Writes() { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }
    static IPrefsStore& Prefs() { return GameContext::Prefs(); }
};

// Buys one draw and then a series of ten, each with a new save. Both must end in a single device
// write, so a stop in the middle cannot leave a payment without its goods.
TEST_F(RandomBoxes, AnEquipmentPurchasePaysCountsAndGrantsInOneSave) {
    struct Case {
        bool series;
        int draws;
    };
    for (const Case c : {Case{false, 1}, Case{true, 10}}) {
        SCOPED_TRACE(c.draws);
        Fresh(Save(2000, 0));
        auto* d = OpenBox<dlg_random>();
        EXPECT_EQ(TextAt(d, "txt_title"), Text(TextKey::EQUIP_RANDOM_BOX_TITLE));
        EXPECT_EQ(TextAt(d, "btn_root/btn_buy/txt_price"), "x150");
        EXPECT_EQ(TextAt(d, "btn_root/btn_buy10/txt_price10"), "x1500");
        const std::size_t before = Writes();
        Buy(d, c.series);
        EXPECT_EQ(Writes() - before, 1u) << "payment, count, grants and records: one write";
        ASSERT_EQ(static_cast<int>(d->LastResults().size()), c.draws);
        const json stored = StoredJson();
        EXPECT_EQ(stored.value("rnd_cnt", -1), c.draws);
        // Drawn gems flow back into the balance. A series leaves 2000 - 150 x 10 = 500 gems, to
        // which the amount of each gem result is added before the save is compared.
        int gems = 2000 - 150 * c.draws;
        int pieces = 0;
        for (const auto& r : d->LastResults()) {
            if (r.equip) ++pieces;
            if (r.kind == GameDefine::ItemKind::GEM) gems += r.row.ItemNum;
        }
        EXPECT_EQ(stored.value("gem", -1), gems);
        EXPECT_EQ(PlayThrough(d), c.draws) << "every result shows behind the next button";
        EXPECT_TRUE(Active(d, "btn_root"));
        EXPECT_EQ(User().GetUserData().GetRandomBoxCount(), c.draws);
        (void)pieces;
    }
}

// Three ways to be turned down: the player says no, the gems fall short (1,400 against 1,500 for
// ten), or no row can be drawn. The last one has 2,000 gems and a yes, so the empty box is the
// only reason left, and it has to be noticed before the payment is saved.
TEST_F(RandomBoxes, RefusedPurchasesSpendAndCountNothing) {
    struct Case {
        const char* name;
        int gems;
        bool series;
        bool emptyBox;  // every box row weighs 0
        bool answerYes;
        bool asksStore;                  // the gem-store question follows
        std::optional<TextKey> message;  // an OK box with this text
    };
    const Case cases[] = {
        {"answered no", 2000, false, false, false, false, std::nullopt},
        {"1400 gems for a series of ten", 1400, true, false, true, true, std::nullopt},
        {"no drawable row", 2000, false, true, true, false, TextKey::MSG_ERROR_EXECUTE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback edits the master data tables by name as they are loaded; rows that do not
        // ask for an empty box leave them unchanged.
        Fresh(Save(c.gems, 0), [&](const std::string& name, std::vector<json>& rows) {
            if (c.emptyBox && name == "RandomBox")
                for (auto& r : rows) r["RandomProb"] = 0;
        });
        auto* d = OpenBox<dlg_random>();
        // Taken with the box already open, so only the purchase attempt can make the save differ.
        const std::string before = StoredSave();
        Buy(d, c.series, c.answerYes);
        EXPECT_FALSE(d->IsOpening());
        EXPECT_TRUE(d->LastResults().empty());
        EXPECT_EQ(StoredSave(), before);
        EXPECT_EQ(User().GetUserData().GetRandomBoxCount(), 0);
        if (c.asksStore) {
            auto* ask = Top<DefaultYesNo>();
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(TextAt(ask, "txt_desc"), Text(TextKey::NEED_GEM_ASK_STORE));
        }
        // Rows without an expected message skip this check; the optional must hold a value before
        // it is read.
        if (c.message) {
            EXPECT_EQ(TopOkText(), Text(*c.message));
        }
    }
}

// The list shows the chance of a final result, not of a table row. The weights 50, 30 and 20 add
// up to 100, and the equipment row's 50 is shared among its pieces by their own weights of 1 and
// 3: 50 x 1/4 = 12.5 and 50 x 3/4 = 37.5.
TEST_F(RandomBoxes, TheInfoListShowsTheOddsOfOneDraw) {
    Fresh(Save(0, 0), [](const std::string& name, std::vector<json>& rows) {
        if (name == "RandomBox") {
            rows = {json{{"pid", 1},
                         {"Name", "e"},
                         {"LimitCount", 0},
                         {"RandomCategory", "PLAYER_EQUIP_LIST"},
                         {"ItemCategory", "PLAYER_EQUIP"},
                         {"ItemId", 0},
                         {"ItemNum", 1},
                         {"RandomProb", 50}},
                    json{{"pid", 2},
                         {"Name", "g"},
                         {"LimitCount", 0},
                         {"RandomCategory", "NORMAL"},
                         {"ItemCategory", "GEM"},
                         {"ItemId", 0},
                         {"ItemNum", 20},
                         {"RandomProb", 30}},
                    json{{"pid", 3},
                         {"Name", "c"},
                         {"LimitCount", 1},
                         {"RandomCategory", "NORMAL"},
                         {"ItemCategory", "COIN"},
                         {"ItemId", 0},
                         {"ItemNum", 100},
                         {"RandomProb", 20}}};
        }
        if (name == "PlayerEquipMaster") {
            // The other pieces get weight 0, so they take no share of the 50 and the two
            // percentages stay predictable.
            for (auto& r : rows) r["RandomProb"] = 0;
            rows[0]["RandomProb"] = 1;
            rows[1]["RandomProb"] = 3;
        }
    });
    auto* d = OpenBox<dlg_random>();
    Tap(d, "btn_root/btn_info");
    Frames(3);
    auto* info = Top<Shop::dlg_random_info>();
    ASSERT_NE(info, nullptr);
    std::vector<std::string> probs;
    for (int i = 0; i < 4; ++i)
        probs.push_back(TextAt(info, "scroll/content/Cell_" + std::to_string(i) + "/txt_prob"));
    const auto& localize = GameContext::LocalizeManager();
    // The direct rows come first in table order, then the pieces of the equipment row. The four
    // values add up to 100.
    for (const auto& [i, percent] :
         std::vector<std::pair<int, float>>{{0, 30.0f}, {1, 20.0f}, {2, 12.5f}, {3, 37.5f}})
        EXPECT_EQ(probs[static_cast<std::size_t>(i)],
                  localize.FormatSystemText(TextKey::RANDOM_BOX_PROB_FORMAT, percent));
    // Cell 1 is the coin row, whose LimitCount is 1.
    EXPECT_EQ(TextAt(info, "scroll/content/Cell_1/txt_count"),
              localize.FormatSystemText(TextKey::RANDOM_BOX_COUNT_LIMIT_FORMAT, 1));
}

// A single draw costs one ticket, except when gem opening is on and no ticket is held; then it
// costs 200 gems. With gem opening off the ticket price is shown even to a player who has none. A
// series of ten costs 2,000 gems in each of these cases.
TEST_F(RandomBoxes, TheSoulBoxPriceFollowsTicketsAndGemOpening) {
    struct Case {
        const char* name;
        int gemOpen, tickets;
        PayKind single;
        int singlePrice;
        bool ticketShown;
    };
    const Case cases[] = {
        {"gem opening off, 3 tickets", 0, 3, PayKind::SOUL_TICKET, 1, true},
        {"gem opening off, no ticket", 0, 0, PayKind::SOUL_TICKET, 1, true},
        {"gem opening on, no ticket", 1, 0, PayKind::GEM, 200, false},
        {"gem opening on, a ticket", 1, 1, PayKind::SOUL_TICKET, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(Save(5000, c.tickets), [&](const std::string& name, std::vector<json>& rows) {
            if (name != "CommonValueMaster") return;
            // The existing row is removed first, so the one added below is the only row for this
            // key and there is no question which of two wins.
            std::erase_if(rows, [](const json& r) {
                return r.value("Key", "") == "SOUL_RANDOMBOX_GEM_OPEN";
            });
            rows.push_back(json{{"CommonId", 9001},
                                {"Key", "SOUL_RANDOMBOX_GEM_OPEN"},
                                {"CommonValue", std::to_string(c.gemOpen)},
                                {"CommonDisp", ""},
                                {"ETC", ""}});
        });
        Prefs().SetInt(dlg_random_soul::kVersionPref, 99);  // no release notice
        auto* d = OpenBox<dlg_random_soul>();
        EXPECT_EQ(d->PayKindFor(1), c.single);
        EXPECT_EQ(d->PriceFor(1), c.singlePrice);
        EXPECT_EQ(d->PayKindFor(10), PayKind::GEM);
        EXPECT_EQ(d->PriceFor(10), 2000);
        // Ticket and gem price share the button, so exactly one of the two areas may be visible.
        EXPECT_EQ(Active(d, "btn_root/btn_buy/ticket_root"), c.ticketShown);
        EXPECT_EQ(Active(d, "btn_root/btn_buy/price_root"), !c.ticketShown);
    }
}

// A series and then a single draw on the same box, showing that the two are paid from different
// stocks. The draw counter runs on across both, from 10 to 11.
TEST_F(RandomBoxes, ASoulPurchasePaysCountsAndGrantsInOneSave) {
    Fresh(Save(5000, 3));
    Prefs().SetInt(dlg_random_soul::kVersionPref, 99);
    auto* d = OpenBox<dlg_random_soul>();
    const std::size_t before = Writes();
    Buy(d, true);
    EXPECT_EQ(Writes() - before, 1u);
    ASSERT_EQ(d->LastResults().size(), 10u);
    const json stored = StoredJson();
    EXPECT_EQ(stored.value("s_rnd_cnt", -1), 10);
    // The ticket count is exact only because the seeded draws are the same on each run; the soul
    // box can also hand tickets out.
    EXPECT_EQ(stored.value("s_ticket", -1), 3) << "a series is paid in gems";
    // The goods are already saved here; the lock only keeps the player in the dialog until the
    // last result was shown.
    EXPECT_FALSE(ButtonAt(d, "btn_close")->interactable()) << "locked until the last result";
    EXPECT_EQ(PlayThrough(d), 10);
    EXPECT_TRUE(ButtonAt(d, "btn_close")->interactable());

    Buy(d, false);
    EXPECT_EQ(StoredJson().value("s_ticket", -1), 2) << "a single draw costs one ticket";
    EXPECT_EQ(StoredJson().value("s_rnd_cnt", -1), 11);
}

// The player has no gems, so nothing else could pay. The first row fails for want of a ticket, the
// second has three tickets but nothing to draw and must keep them.
TEST_F(RandomBoxes, SoulRefusalsShowTheirMessageAndSpendNothing) {
    struct Case {
        const char* name;
        int tickets;
        bool allZero;
        TextKey message;
    };
    const Case cases[] = {
        {"no ticket, gem opening off", 0, false, TextKey::NEED_SOUL_TICKET},
        {"every weight 0", 3, true, TextKey::MSG_ERROR_EXECUTE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(Save(0, c.tickets), [&](const std::string& name, std::vector<json>& rows) {
            if (c.allZero && name == "RandomBoxSoul")
                for (auto& r : rows) r["RandomProb"] = 0;
        });
        Prefs().SetInt(dlg_random_soul::kVersionPref, 99);
        auto* d = OpenBox<dlg_random_soul>();
        const std::string before = StoredSave();
        // A draw from a table whose weights add up to 0 must be refused with a message and not end
        // in an exception.
        ASSERT_NO_THROW(Buy(d, false));
        EXPECT_EQ(TopOkText(), Text(c.message));
        EXPECT_EQ(StoredSave(), before);
        EXPECT_FALSE(d->IsOpening());
    }
}

// The steps build on each other: the version stored by the first visit is what keeps the second
// one quiet. A first visit announces only the newest version instead of the full history.
TEST_F(RandomBoxes, ReleaseNoticesAnnounceEachNewVersionOnce) {
    struct Step {
        const char* name;
        int addVersion;              // a row of this version joins the data (0: none)
        std::vector<int> announced;  // pids listed, empty: no notice
        int stored;
    };
    const Step steps[] = {
        {"first visit: the newest version only", 0, {12, 13}, 2},
        {"nothing new", 0, {}, 2},
        {"a version 3 row", 3, {99}, 3},
    };
    Fresh(Save(0, 1));
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.addVersion) {
            const int version = s.addVersion;
            // The current save is read before Fresh replaces the game state, so the same player
            // goes on with the enlarged table.
            const json save = StoredJson();
            Fresh(save, [version](const std::string& name, std::vector<json>& rows) {
                if (name != "RandomBoxSoul") return;
                // A copy of an existing row keeps the fields valid; only the id and the version
                // are changed.
                json row = rows.front();
                row["pid"] = 99;
                row["Version"] = version;
                rows.push_back(row);
            });
        }
        auto* d = OpenBox<dlg_random_soul>();
        auto* notice = Top<Dialogs::dlg_release_new>();
        // Stays 0 when no notice opened, which matches a step with an empty list. The comparison
        // is on the number of entries.
        int listed = 0;
        if (notice)
            listed = Child(notice, "scrollRect/viewport/contentRoot").transform()->childCount();
        EXPECT_EQ(listed, static_cast<int>(s.announced.size()));
        EXPECT_EQ(Prefs().GetInt(dlg_random_soul::kVersionPref, -1), s.stored);
        if (notice) {
            // The notice lies on top of the box, so it is closed first; then the box goes too,
            // because the notice is decided when a box is opened.
            notice->Close(false);
            Frames(1);
        }
        d->Close(false);
        Frames(2);
    }
}

// During the event the box draws by EventProb, and the list marks in yellow the rows whose event
// weight is above the normal one.
TEST_F(RandomBoxes, DuringTheSoulEventTheListShowsEventOddsInYellow) {
    Fresh(Save(0, 1), [](const std::string& name, std::vector<json>& rows) {
        if (name != "EventMaster") return;
        for (auto& r : rows)
            if (r.value("event_type", "") == "RANDOM_SOUL") {
                // A span this wide contains the current date on any run, so the test needs no
                // clock of its own.
                r["start"] = "2000-01-01 00:00:00";
                r["end"] = "2099-01-01 00:00:00";
            }
    });
    // Has to follow the edit of the event rows, so that the event list is set up from the new
    // dates.
    GameContext::GameEvents().Init();
    Prefs().SetInt(dlg_random_soul::kVersionPref, 99);
    auto* d = OpenBox<dlg_random_soul>();
    EXPECT_TRUE(Active(d, "eventRoot"));
    // With event odds in force, a candidate of weight 0 could not be drawn and does not belong in
    // the pool.
    for (const auto& row : d->Pool().Candidates()) EXPECT_GT(row.EventProb, 0) << row.pid;
    Tap(d, "btn_root/btn_info");
    Frames(3);
    auto* info = Top<Shop::dlg_random_soul_info>();
    ASSERT_NE(info, nullptr);
    const auto& rows = info->Rows();
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size() && i < 4; ++i) {
        auto& cell = Child(info, "scroll/content/Cell_" + std::to_string(i) + "/txt_prob");
        const auto* text = cell.GetComponent<eng::ui::Text>();
        // Compares two conditions, so it fails both for a raised row that is not yellow and for a
        // yellow row whose weight did not rise.
        EXPECT_EQ(text->color() == eng::Color::yellow(),
                  rows[i].row->RandomProb < rows[i].row->EventProb)
            << rows[i].row->pid;
    }
}

// The pool has to change within a series. The piece starts at 9 of 10, the first equipment draw
// completes it, and the equipment row must then drop out, leaving the remaining nine draws to the
// gems.
TEST_F(RandomBoxes, TheLastPieceAtItsMaximumEndsTheEquipmentRowWithOneEvent) {
    // One piece one level below its maximum; the equipment row far heavier than the gems.
    Fresh(json{{"nick", "Tester"},
               {"gem", 5000},
               {"inven", {{{"type", "PLAYER_EQUIP"}, {"id", 201}, {"count", 9}}}}},
          [](const std::string& name, std::vector<json>& rows) {
              // Only piece 201 can be drawn, so completing it uses up the whole equipment row.
              if (name == "PlayerEquipMaster")
                  for (auto& r : rows) r["RandomProb"] = r.value("EquipId", 0) == 201 ? 1 : 0;
              // At 1000 against 1 per gem row the equipment row is almost certain to come up
              // within ten draws, and the fixed seed makes the outcome repeatable. The gem rows
              // keep the box drawable afterwards.
              if (name == "RandomBox")
                  for (auto& r : rows)
                      r["RandomProb"] = r.value("RandomCategory", "") == "PLAYER_EQUIP_LIST" ? 1000
                                        : r.value("ItemCategory", "") == "GEM"               ? 1
                                                                                             : 0;
          });
    // A local backend in the scratch folder records the events sent, which lets the test count
    // them. It is put in place before the purchase that should send one.
    eng::cloud::LocalBackendOptions options;
    options.deviceId = "box-test";
    auto backend = std::make_shared<eng::cloud::LocalBackend>(paths.scratch / "cloud", options);
    GameContext::CloudBackend().UseBackend(backend);
    const auto completes = [backend] {
        int n = 0;
        for (const auto& e : backend->RecordedEvents()) n += e.name == "PlayerEquipComplete";
        return n;
    };
    auto* d = OpenBox<dlg_random>();
    ASSERT_TRUE(d->Pool().HasEquips());
    Buy(d, true);
    ASSERT_EQ(d->LastResults().size(), 10u);
    int pieces = 0;
    for (const auto& r : d->LastResults()) pieces += r.equip.has_value();
    EXPECT_EQ(pieces, 1) << "the piece reached its maximum with the first level";
    // The saved count goes from 9 to 10 and no further, although ten draws were made.
    EXPECT_EQ(StoredCount(201), 10);
    EXPECT_FALSE(d->Pool().HasEquips());
    EXPECT_EQ(completes(), 1);
    PlayThrough(d);
    // Another purchase with the piece already complete must not report the completion a second
    // time. After 1,500 gems for the series there is enough left for this draw.
    Buy(d, false);
    PlayThrough(d);
    EXPECT_EQ(completes(), 1) << "once";
}

}  // namespace
}  // namespace Brevik::testing
