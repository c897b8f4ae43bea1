// The stone shop on the game's road: rows built one per frame, the refusals before any
// payment (goods that grant nothing, equipment past its maximum, sold out, too few stones),
// a limited row's rising price, and one save per purchase. Also the box open counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "dialogs/dialog_road.h"
#include "foundation/ui/ugui_dialogs.h"
#include "player/user_data.h"
#include "shop/dlg_stone_shop.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::UGUI::DefaultOk;
using Core::Dialog::UGUI::DefaultYesNo;
using GameDefine::TextKey;
using nlohmann::json;
using Shop::dlg_stone_shop;
using Shop::dlg_stone_shop_item;

json Row(int pid, int order, int limited, const char* kind, int id, int num, int price, int add) {
    return json{
        {"pid", pid},        {"shop_type", "STONE"}, {"order", order},  {"limited_num", limited},
        {"item_type", kind}, {"item_id", id},        {"item_num", num}, {"item_price", price},
        {"add_price", add},  {"start", ""},          {"end", ""}};
}

class StoneShop : public DialogRoad {
  protected:
    void Start(int stones, json inven = json::array()) {
        Fresh(json{{"nick", "Tester"}, {"stone", stones}, {"inven", inven}},
              [](const std::string& name, std::vector<json>& rows) {
                  if (name != "SpecialShop") return;
                  rows = {Row(1, 3, 3, "CONSUME", 103, 1, 100, 10),     // limited, rising
                          Row(2, 2, 0, "CONSUME", 103, 1, 100, 10),     // unlimited
                          Row(3, 1, 0, "PLAYER_EQUIP", 201, 2, 50, 0),  // two levels at once
                          Row(4, 4, 0, "CONSUME", 999, 1, 10, 0),       // no such item
                          Row(5, 5, 0, "GEM", 0, 0, 10, 0),             // an amount of 0
                          json{{"pid", 6},
                               {"shop_type", "MEDAL"},
                               {"order", 0},
                               {"limited_num", 0},
                               {"item_type", "GEM"},
                               {"item_id", 0},
                               {"item_num", 5},
                               {"item_price", 1},
                               {"add_price", 0},
                               {"start", ""},
                               {"end", ""}}};
              });
        shop = Open<dlg_stone_shop>();
        shop->SetData();
        Frames(10);
    }
    dlg_stone_shop_item* RowOf(int pid) {
        auto* grid = Child(shop, "scrollRect/viewport/grid").transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            auto* item = grid->GetChild(i)->gameObject()->GetComponent<dlg_stone_shop_item>();
            if (item && item->Data() && item->Data()->GetPid() == pid) return item;
        }
        return nullptr;
    }
    // A row's widget text, or its child's shown state.
    static std::string RowText(dlg_stone_shop_item* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : std::string("<no text>");
    }
    static bool RowShown(dlg_stone_shop_item* row, const std::string& path) {
        auto* t = row->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    std::string TopOkText() {
        auto* box = Top<DefaultOk>();
        return box ? TextAt(box, "txt_desc") : std::string("<no box>");
    }
    void CloseTop() {
        if (auto* d = Dialogs().TopDialog(); d && d != shop) d->Close(false);
        Frames(2);
    }
    // Buy, yes, and the BUY_COMPLETE box closed.
    void BuyYes(dlg_stone_shop_item* row) {
        row->OnClickBuy();
        Frames(2);
        auto* ask = Top<DefaultYesNo>();
        ASSERT_NE(ask, nullptr);
        Tap(ask, "button_yes");
        Frames(3);
    }
    static std::size_t Writes() { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }

    dlg_stone_shop* shop = nullptr;
};

TEST_F(StoneShop, ListsTheStoneRowsInOrderOnePerFrame) {
    Start(0);
    EXPECT_EQ(shop->RowCount(), 5) << "the medal row is not listed";
    auto* grid = Child(shop, "scrollRect/viewport/grid").transform();
    std::vector<int> pids;
    for (int i = 0; i < grid->childCount(); ++i)
        pids.push_back(
            grid->GetChild(i)->gameObject()->GetComponent<dlg_stone_shop_item>()->Data()->GetPid());
    EXPECT_EQ(pids, (std::vector<int>{3, 2, 1, 4, 5}));
    EXPECT_EQ(TextAt(shop, "title"), Text(TextKey::STONE_SHOP_TITLE));
}

TEST_F(StoneShop, RefusalsComeBeforeAnyPayment) {
    struct Case {
        const char* name;
        int pid;
        int ownedLevel;  // of equipment 201 (0: none)
        int stones;
        std::string message;
    };
    const Case cases[] = {
        {"no such item", 4, 0, 500, dlg_stone_shop_item::kSystemError},
        {"an amount of 0", 5, 0, 500, dlg_stone_shop_item::kSystemError},
        {"two levels from one below the maximum", 3, 9, 500, dlg_stone_shop_item::kMaxLevel},
        {"at the maximum", 3, 10, 500, dlg_stone_shop_item::kMaxLevel},
        {"too few stones", 2, 0, 99, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json inven = json::array();
        if (c.ownedLevel)
            inven.push_back(json{{"type", "PLAYER_EQUIP"}, {"id", 201}, {"count", c.ownedLevel}});
        Start(c.stones, inven);
        const std::string before = StoredSave();
        auto* row = RowOf(c.pid);
        ASSERT_NE(row, nullptr);
        row->OnClickBuy();
        Frames(2);
        EXPECT_EQ(Top<DefaultYesNo>(), nullptr) << "no purchase question";
        EXPECT_EQ(TopOkText(), c.message.empty() ? Text(TextKey::NEED_STONE) : c.message);
        EXPECT_EQ(StoredSave(), before);
    }
}

TEST_F(StoneShop, ALimitedRowRisesInPriceAndSellsOut) {
    Start(1000);
    auto* limited = RowOf(1);
    auto* unlimited = RowOf(2);
    ASSERT_NE(limited, nullptr);
    int stones = 1000;
    for (int price : {100, 110, 120}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(RowText(limited, "buy/price"), std::to_string(price));
        const std::size_t before = Writes();
        BuyYes(limited);
        EXPECT_EQ(Writes() - before, 1u) << "payment, record and grant: one write";
        EXPECT_EQ(TopOkText(), Text(TextKey::BUY_COMPLETE));
        CloseTop();
        stones -= price;
        EXPECT_EQ(StoredJson().value("stone", -1), stones);
        EXPECT_EQ(TextAt(shop, "medalcount"), std::to_string(stones));
    }
    EXPECT_TRUE(RowShown(limited, "sold_out_root"));
    limited->OnClickBuy();
    Frames(2);
    EXPECT_EQ(TopOkText(), Text(TextKey::SOLD_OUT));
    CloseTop();
    BuyYes(unlimited);
    CloseTop();
    EXPECT_EQ(RowText(unlimited, "buy/price"), "100") << "an unlimited row keeps its price";
}

TEST_F(StoneShop, OlderSavesReadTheBoxCountersAsZeroAndTheyTravelInTheSave) {
    Fresh(json{{"nick", "Tester"}});
    auto& user = User();
    EXPECT_EQ(user.GetUserData().GetRandomBoxCount(), 0);
    EXPECT_EQ(user.GetUserData().GetSoulBoxCount(), 0);
    const std::size_t before = Writes();
    EXPECT_TRUE(user.AddRandomBoxCount(3));
    EXPECT_TRUE(user.AddSoulBoxCount(2));
    EXPECT_FALSE(user.AddSoulBoxCount(-1));
    EXPECT_EQ(Writes(), before) << "no save of their own";
    user.Save();
    const json stored = StoredJson();
    EXPECT_EQ(stored.value("rnd_cnt", -1), 3);
    EXPECT_EQ(stored.value("s_rnd_cnt", -1), 2);
}

}  // namespace
}  // namespace Brevik::testing
