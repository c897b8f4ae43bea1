// The medal shop on the game's road: its rows built from the sample MEDAL rows, bought by
// taps through the event system, each purchase read back from the stored save.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_medal_shop.h"
#include "dialogs/dlg_monster_detail.h"
#include "dialogs/system_road.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "player/monster_save_entry.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using GameDefine::TextKey;

// Sample MEDAL rows by order: 1 coins (unlimited), 2 item 103 (3 at 30 +10), 3 equipment
// 202 (1 at 100), 101 soul 151 (unlimited, 20, add_price 10).
class MedalShop : public SystemRoad {
  protected:
    // Also remembers the dialog in shop_, which TapRow scrolls; a test has to open the shop here
    // before it taps a row. The 30 frames come before rows are read or tapped.
    dlg_medal_shop* OpenShop() {
        auto* d = Open<dlg_medal_shop>();
        d->SetData();
        Frames(30);
        shop_ = d;
        return d;
    }
    // Reads the rows in the child order of the grid, which is the order on screen. A child without
    // the row component would give a null entry, and RowOf reads through each entry it passes.
    static std::vector<dlg_medal_shop_item*> Rows(dlg_medal_shop* d) {
        std::vector<dlg_medal_shop_item*> rows;
        auto* grid = Child(d, "scrollRect/viewport/grid").transform();
        for (int i = 0; i < grid->childCount(); ++i)
            rows.push_back(grid->GetChild(i)->gameObject()->GetComponent<dlg_medal_shop_item>());
        return rows;
    }
    // Gives null for a pid that is not listed. The tests pass the result on unchecked, so they ask
    // for pids they expect in the shop.
    static dlg_medal_shop_item* RowOf(dlg_medal_shop* d, int pid) {
        for (auto* r : Rows(d))
            if (r->data().GetPid() == pid) return r;
        return nullptr;
    }
    // Scrolls the row into the view (as a swipe would), then taps its child.
    void TapRow(dlg_medal_shop_item* row, const std::string& path) {
        auto* grid = row->transform()->parent();
        const int n = grid->childCount();
        int index = 0;
        // Finds the row's place among its siblings, which the scroll position below is worked out
        // from.
        for (int i = 0; i < n; ++i)
            if (grid->GetChild(i) == row->transform()) index = i;
        auto* scroll = Child(shop_, "scrollRect").GetComponent<eng::ui::ScrollRect>();
        // A normalized position of 1 is the top and 0 the bottom. With 4 rows, index 0 gives 1,
        // index 1 gives about 0.67 and index 3 gives 0. A single row takes the top and avoids a
        // division by zero.
        scroll->SetVerticalNormalizedPosition(n > 1 ? 1.0f - static_cast<float>(index) / (n - 1) : 1.0f);
        // Lets the scrolled content settle before the tap is aimed at the button's place on
        // screen.
        Frames(2);
        Tap(*row->transform()->Find(path)->gameObject());
    }
    static std::string RowText(dlg_medal_shop_item* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Asks for activity in the whole hierarchy: a child that is switched on under a hidden parent
    // counts as not shown.
    static bool RowActive(dlg_medal_shop_item* row, const std::string& path) {
        return row->transform()->Find(path)->gameObject()->activeInHierarchy();
    }
    // Buy tapped and answered yes; the top box's text after it.
    std::string Buy(dlg_medal_shop_item* row) {
        TapRow(row, "buy");
        Frames(5);
        // Anything but the buying question is taken as a refusal. Its text is returned and its box
        // closed, so the next purchase starts from the shop again; an empty text means there is no
        // box to close.
        if (TopBox() != Text(TextKey::ASK_BUY)) {
            const std::string refused = TopBox();
            if (!refused.empty()) Answer("button_ok");
            return refused;
        }
        Answer("button_yes");
        const std::string shown = TopBox();
        // The result box is closed only if some dialog other than the shop is on top; otherwise
        // there would be no OK button to press.
        if (Dialogs().TopDialog() && !dynamic_cast<dlg_medal_shop*>(Dialogs().TopDialog()))
            Answer("button_ok");
        return shown;
    }
    // A save without the field gives -1, which no test here takes for a real balance.
    static int StoredMedals() { return StoredJson().value("medal", -1); }

    dlg_medal_shop* shop_ = nullptr;
};

TEST_F(MedalShop, ListsTheMedalRowsByOrderWithTheirContentHeight) {
    FreshCloud(nlohmann::json{{"nick", "T"}, {"medal", 45}});
    auto* d = OpenShop();
    std::vector<int> pids;
    for (auto* r : Rows(d)) pids.push_back(r->data().GetPid());
    EXPECT_EQ(pids, (std::vector<int>{1, 2, 3, 101})) << "no STONE row";
    EXPECT_EQ(TextAt(d, "medalcount"), "45");
    EXPECT_EQ(TextAt(d, "title"), Text(TextKey::MEDAL_SHOP_TITLE));
    auto* grid = Child(d, "scrollRect/viewport/grid").GetComponent<eng::ui::GridLayoutGroup>();
    // The step from one row to the next is taken from the grid's own settings, so the height check
    // follows the layout of the asset.
    const float cell = grid->cellSize().y + grid->spacing().y;
    auto* content = dynamic_cast<eng::RectTransform*>(Child(d, "scrollRect/viewport/grid").transform());
    // Four rows of one step each, with 30 units added once for the whole list.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, cell * 4 + 30);
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 0);
    // An unlimited row hides its limit label; a limited one shows it from the start, before
    // anything is bought.
    EXPECT_FALSE(RowActive(RowOf(d, 1), "limited_root"));
    EXPECT_TRUE(RowActive(RowOf(d, 2), "limited_root"));
    EXPECT_FALSE(RowActive(RowOf(d, 2), "sold_out_root"));
}

TEST_F(MedalShop, TwentyRowsMakeTheirHeight) {
    FreshCloud(nlohmann::json{{"nick", "T"}}, {}, true,
               [](const std::string& name, std::vector<nlohmann::json>& rows) {
                   // The edit is called with different collections, so others are passed over
                   // unchanged.
                   if (name != "SpecialShop") return;
                   // The sample rows of the medal shop go first, so the list holds exactly the
                   // twenty rows added here.
                   std::erase_if(rows, [](const auto& r) { return r.value("shop_type", "") == "MEDAL"; });
                   // The order runs against the pid: pid 500 gets order 20 and pid 519 gets order
                   // 1. A list sorted by pid, or left as stored, would therefore start with the
                   // wrong row.
                   for (int i = 0; i < 20; ++i)
                       rows.push_back({{"pid", 500 + i}, {"shop_type", "MEDAL"}, {"order", 20 - i},
                                       {"limited_num", 0}, {"item_type", "COIN"}, {"item_id", 0},
                                       {"item_num", 10}, {"item_price", 1}, {"add_price", 0},
                                       {"start", ""}, {"end", ""}});
               });
    auto* d = OpenShop();
    ASSERT_EQ(Rows(d).size(), 20u);
    EXPECT_EQ(Rows(d).front()->data().GetPid(), 519) << "order 1 first";
    auto* grid = Child(d, "scrollRect/viewport/grid").GetComponent<eng::ui::GridLayoutGroup>();
    auto* content = dynamic_cast<eng::RectTransform*>(Child(d, "scrollRect/viewport/grid").transform());
    EXPECT_FLOAT_EQ(content->sizeDelta().y, (grid->cellSize().y + grid->spacing().y) * 20 + 30);
}

// A limited row with rising prices: 30, 40, 50, then sold out; an unlimited row keeps its
// price; each purchase is one save with the payment, the record and the goods.
TEST_F(MedalShop, LimitedPricesRiseToSoldOutAndUnlimitedStay) {
    // 200 medals cover the whole run: 30 + 40 + 50 leaves 80, and two souls at 20 leave 40.
    FreshCloud(nlohmann::json{{"nick", "T"}, {"medal", 200}});
    auto* d = OpenShop();
    // The row is found once and used through all its purchases, so the shop has to update this row
    // in place for the new price and the sold-out mark to be seen here.
    auto* limited = RowOf(d, 2);
    int spent = 0;
    for (int price : {30, 40, 50}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(RowText(limited, "buy/price"), std::to_string(price));
        // Taken just before the purchase, so the difference of one counts the writes of this
        // purchase alone.
        const auto writes = SaveDictionary::WriteCount(UserDataManager::kStoreName);
        EXPECT_EQ(Buy(limited), Text(TextKey::BUY_COMPLETE));
        EXPECT_EQ(SaveDictionary::WriteCount(UserDataManager::kStoreName), writes + 1)
            << "payment, record and goods in one save";
        spent += price;
        EXPECT_EQ(StoredMedals(), 200 - spent);
        EXPECT_EQ(TextAt(d, "medalcount"), std::to_string(200 - spent));
    }
    EXPECT_TRUE(RowActive(limited, "sold_out_root"));
    EXPECT_EQ(RowText(limited, "sold_out_root/txt_soldout"), Text(TextKey::SOLD_OUT));
    // On a sold-out row the tap is answered without a question, so Buy returns the refusal itself
    // and the balance stays at 80.
    EXPECT_EQ(Buy(limited), Text(TextKey::SOLD_OUT));
    EXPECT_EQ(StoredMedals(), 80);

    // This row has an add_price of 10 like the limited one, but no limit, and its price must stay
    // at 20 after a purchase.
    auto* soul = RowOf(d, 101);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RowText(soul, "buy/price"), "20");
        EXPECT_EQ(Buy(soul), Text(TextKey::BUY_COMPLETE));
    }
    EXPECT_EQ(StoredMedals(), 40);
    // Three limited purchases and two souls. The attempt on the sold-out row must not be logged as
    // a purchase.
    EXPECT_EQ(Events("MedalShopBuy").size(), 5u);
}

TEST_F(MedalShop, TheTapChecksAnswerInOrder) {
    struct Case {
        const char* name;
        nlohmann::json save;
        int pid;
        std::optional<TextKey> shown;  // none: "Max Level"
    };
    // A count of 10 is the highest level of this equipment.
    const nlohmann::json maxEquip = {{{"type", "PLAYER_EQUIP"}, {"id", 202}, {"count", 10}}};
    const Case cases[] = {
        {"equipment at its maximum level, even without medals",
         {{"nick", "T"}, {"medal", 0}, {"inven", maxEquip}}, 3, std::nullopt},
        {"too few medals", {{"nick", "T"}, {"medal", 29}}, 2, TextKey::NEED_MEDAL},
        {"enough", {{"nick", "T"}, {"medal", 30}}, 2, TextKey::ASK_BUY},
    };
    // The first case fails both tests at once, with no medals and full equipment, and so shows
    // that the level is looked at before the balance. The other two lie on either side of the
    // price: 29 is refused, 30 is asked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCloud(c.save);
        auto* d = OpenShop();
        TapRow(RowOf(d, c.pid), "buy");
        Frames(5);
        EXPECT_EQ(TopBox(), c.shown ? Text(*c.shown) : std::string("Max Level"));
    }
}

// What changed while the question was up is seen at the yes: nothing is paid or granted.
TEST_F(MedalShop, TheYesLooksAgain) {
    struct Case {
        const char* name;
        // Runs while the question is open, between the tap that passed the first checks and the
        // yes.
        std::function<void()> meanwhile;
        TextKey shown;
    };
    const Case cases[] = {
        {"the medals were spent", [] { User().SpendMedal(90); }, TextKey::NEED_MEDAL},
        {"the last one was bought",
         [] {
             // Records a purchase of pid 3 without paying for it. Its limit of one is used up
             // while the 100 medals remain, so the answer has to be "sold out" and not "need
             // medals".
             for (const auto& row : GameContext::MasterDatabase().GetSpecialShopList(
                      GameDefine::SpecialShopKind::MEDAL))
                 if (row.pid == 3) User().RecordSpecialShopPurchase(SpecialShopItem(row));
         },
         TextKey::SOLD_OUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCloud(nlohmann::json{{"nick", "T"}, {"medal", 100}});
        auto* d = OpenShop();
        TapRow(RowOf(d, 3), "buy");
        Frames(5);
        ASSERT_EQ(TopBox(), Text(TextKey::ASK_BUY));
        c.meanwhile();
        // Read after the change and before the yes: 10 medals in the first case and 100 in the
        // second. The yes must leave either amount alone.
        const int medals = User().GetMedal();
        Answer("button_yes");
        EXPECT_EQ(TopBox(), Text(c.shown));
        EXPECT_EQ(User().GetMedal(), medals);
        EXPECT_EQ(StoredMedals(), medals);
        // -1 stands for an item with no entry in the save, so not even an empty stack may appear.
        EXPECT_EQ(StoredCount(202), -1) << "no equipment granted";
        EXPECT_TRUE(Events("MedalShopBuy").empty());
    }
}

// Info: a soul previews its monster; a soul naming no monster, or any other goods, shows
// the item (the first logged).
TEST_F(MedalShop, InfoPreviewsASoulsMonsterElseTheItem) {
    struct Case {
        const char* name;
        int pid;
        std::string opened;
    };
    const Case cases[] = {
        {"soul of mon_slime", 101, "dlg_monster_detail"},
        {"a soul naming no monster", 102, "dlg_item_detail"},
        {"an item", 2, "dlg_item_detail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same two rows are added in each case; what differs is the row whose info button is
        // tapped.
        FreshCloud(nlohmann::json{{"nick", "T"}}, {}, true,
                   [](const std::string& name, std::vector<nlohmann::json>& rows) {
                       // A soul like any other except that its ItemValue of 9999 matches no
                       // monster in the master data.
                       if (name == "ConsumeItem")
                           rows.push_back({{"pid", 900}, {"itemId", 990}, {"ConsumeType", "MONSTER_SOUL"},
                                           {"icon", "soul_mon_slime"}, {"ItemValue", 9999},
                                           {"ItemValue2", 0}, {"ValueString", ""}, {"SellPrice", 1}});
                       // Puts that soul on sale as pid 102, since the info button is reached
                       // through a shop row.
                       if (name == "SpecialShop")
                           rows.push_back({{"pid", 102}, {"shop_type", "MEDAL"}, {"order", 9},
                                           {"limited_num", 0}, {"item_type", "CONSUME"}, {"item_id", 990},
                                           {"item_num", 1}, {"item_price", 1}, {"add_price", 0},
                                           {"start", ""}, {"end", ""}});
                   });
        // A new sink for each case, so a message from the case before cannot be counted here.
        eng::log::TestSink sink;
        auto* d = OpenShop();
        TapRow(RowOf(d, c.pid), "btn_info");
        Frames(30);
        ASSERT_NE(Dialogs().TopDialog(), nullptr);
        EXPECT_EQ(Dialogs().TopDialog()->DlgName(), c.opened);
        // Applies to the monster preview alone; for an item detail the lookup gives null and the
        // block is passed over.
        if (auto* detail = Top<dlg_monster_detail>()) {
            EXPECT_EQ(detail->Entry()->GetId(), "mon_slime");
            // 0 is read-only: a monster previewed in the shop is not one the player can upgrade
            // there.
            EXPECT_EQ(detail->Editable(), 0);
        }
        // Checked both ways: the message must appear for the soul without a monster and must be
        // absent in the other two cases.
        EXPECT_EQ(sink.Contains("names no monster"), c.pid == 102);
    }
}

}  // namespace
}  // namespace Brevik::testing
