// The inventory on the game's road: which entries become cells and in what order, the grid's
// height, the new mark stored by a battle shown once, and the cells after a detail closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_inventory.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_item_monster.h"
#include "platform/core/rect_transform.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::UGUI::DefaultYesNo;
using Dialogs::dlg_inventory;
using Dialogs::dlg_inventory_item;
using GameDefine::ItemKind;
using nlohmann::json;

// Builds one stored stack. The default type makes it a consumable, and the count is passed through
// unchanged, so a stack of 0 can be written on purpose.
json Item(int id, int count, const char* type = "CONSUME") {
    return {{"type", type}, {"id", id}, {"count", count}};
}

class Inventory : public DialogRoad {
  protected:
    // SetData fills the dialog, and two frames then run before a caller reads its cells or taps
    // one.
    dlg_inventory* OpenInventory() {
        auto* d = Open<dlg_inventory>();
        d->SetData();
        Frames(2);
        return d;
    }
    // Gives the ids in the order of Rows(). A null cell and a cell without data both read as 0, so
    // comparing the whole vector checks the number and position of the padding cells too.
    static std::vector<int> Ids(const dlg_inventory* d) {
        std::vector<int> ids;
        for (const auto& cell : d->Rows())
            ids.push_back(cell && cell->Data() ? cell->Data()->GetId() : 0);
        return ids;
    }
    static float Height(const dlg_inventory* d) {
        auto* rect = dynamic_cast<eng::RectTransform*>(
            Child(d, "scrollRect/viewport/contentRoot").transform());
        return rect->sizeDelta().y;
    }
    // Throws when no cell holds the id, so callers can use the reference without a check and a
    // missing cell ends the test with its id in the message.
    static eng::GameObject& CellOf(const dlg_inventory* d, int id) {
        for (const auto& cell : d->Rows())
            if (cell && cell->Data() && cell->Data()->GetId() == id) return *cell->gameObject();
        throw std::runtime_error("no cell of " + std::to_string(id));
    }
    // The tap goes to the btnBox child, not to the cell's root object.
    void TapCell(const dlg_inventory* d, int id) {
        Tap(*CellOf(d, id).transform()->Find("btnBox")->gameObject());
    }
};

TEST_F(Inventory, CellsSortedByIdPaddedToTwentyWithTheGridHeight) {
    struct Case {
        const char* name;
        json save;
        // Left empty, this skips the exact comparison; the loop then checks the cell count and the
        // sort order instead.
        std::vector<int> ids;  // 0: an empty cell
        // Counted in steps of 200 units: 5 means a content height of 1000.
        int rowHeights;
    };
    // The seven currencies are top-level numbers of the save, not "inven" entries; they are
    // expected as cells 1 to 7, ahead of the items.
    json all = {{"nick", "T"}, {"coin", 100}, {"dia", 1},   {"gem", 2},
                {"ruby", 3},   {"medal", 4},  {"stone", 5}, {"s_ticket", 6}};
    // Stored out of id order on purpose. Two of the seven entries must get no cell: the
    // PLAYER_EQUIP 201 and the stack 104 with count 0. That leaves 101, 103, 105, 151 and 152.
    all["inven"] = {
        Item(152, 1), Item(103, 2), Item(151, 1), Item(105, 1), Item(201, 3, "PLAYER_EQUIP"),
        Item(101, 1), Item(104, 0)};
    json many = all;
    // Skips 103 and 105, which are held already, and 104, whose empty stack stays as it is. This
    // adds 102, 106, 107 and 108.
    for (int id = 102; id <= 108; ++id)
        if (id != 103 && id != 104 && id != 105) many["inven"].push_back(Item(id, 1));
    // Seven more ids: 12 cells from the first save, 4 from the loop above and 7 here make the 23
    // expected below.
    for (int id = 153; id <= 159; ++id) many["inven"].push_back(Item(id, 1));
    json none = {{"nick", "T"}, {"coin", 0}};
    std::vector<int> twelve = {1, 2, 3, 4, 5, 6, 7, 101, 103, 105, 151, 152};
    std::vector<int> padded = twelve;
    // Twelve real cells and eight zeros: the padding comes after the items, not between them.
    padded.resize(20, 0);
    std::vector<int> none20(20, 0);
    const Case cases[] = {
        {"SevenCurrenciesFiveItems", all, padded, 5},
        {"TwentyThreeEntries", many, {}, 5},
        {"NothingHeld", none, none20, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.save);
        // Read after Fresh has set the save up, so the comparison at the end covers just the
        // opening of the dialog.
        const std::string before = StoredSave();
        auto* d = OpenInventory();
        if (!c.ids.empty())
            EXPECT_EQ(Ids(d), c.ids);
        else {
            EXPECT_EQ(d->Rows().size(), 23u) << "no padding past twenty";
            const auto ids = Ids(d);
            // A padding cell reads as 0, so one placed after the items would also break this
            // order.
            EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        }
        EXPECT_FLOAT_EQ(Height(d), 200.0f * c.rowHeights);
        EXPECT_EQ(StoredSave(), before) << "opening changes no save";
    }
}

TEST_F(Inventory, TheBattlesNewMarkShowsOnce) {
    Fresh({{"nick", "T"}, {"inven", {Item(103, 2), Item(104, 1)}}});
    // The key holds the id of the new item. It has to be set before the dialog opens, as the
    // opening is what turns it into an icon and resets it.
    GameContext::Prefs().SetInt(dlg_inventory::kNewItemKey, 104);  // as the battle stores it
    auto* d = OpenInventory();
    auto* cell = CellOf(d, 104).GetComponent<dlg_inventory_item>();
    ASSERT_NE(cell->NewIcon(), nullptr);
    EXPECT_EQ(cell->NewIcon()->transform()->localPosition(), (eng::Vector3{-31, 24, 0}));
    // Of the two held items just the one whose id was stored is marked.
    EXPECT_EQ(CellOf(d, 103).GetComponent<dlg_inventory_item>()->NewIcon(), nullptr);
    // The fallback of -1 tells a key that was reset to 0 from a key that is absent.
    EXPECT_EQ(GameContext::Prefs().GetInt(dlg_inventory::kNewItemKey, -1), 0);
    d->Close(false);
    Frames(2);
    // The second opening finds 0 under the key, so item 104 gets a cell without an icon although
    // it is still held.
    auto* again = OpenInventory();
    EXPECT_EQ(CellOf(again, 104).GetComponent<dlg_inventory_item>()->NewIcon(), nullptr)
        << "shown once";
}

// Follows one unit of item 103 from the cell through the detail and the question to the save: the
// stack goes from 2 to 1, and a new inventory shows the 1.
TEST_F(Inventory, ABoostOpensItsDetailAndTheGridFollowsTheUse) {
    Fresh({{"nick", "T"}, {"inven", {Item(103, 2), Item(104, 1), Item(151, 1)}}});
    auto* d = OpenInventory();
    TapCell(d, 103);
    auto* detail = Top<Dialogs::dlg_item_detail>();
    ASSERT_NE(detail, nullptr) << "a boost with a row opens its detail";
    EXPECT_TRUE(Active(detail, "btn_root2")) << "with its use button";
    Frames(2);
    Tap(detail, "btn_root2/btn_use");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    Frames(2);
    Tap(ask, "button_yes");
    // Gives the dialogs time to close before the inventory is opened again. From here on the test
    // works with the new dialog, not with `d`.
    Seconds(0.6f);
    // The use closes every dialog; the grid refreshed before it went.
    EXPECT_EQ(StoredCount(103), 1);
    auto* reopened = OpenInventory();
    EXPECT_EQ(CellOf(reopened, 103)
                  .transform()
                  ->Find("iconRoot/txt_count")
                  ->gameObject()
                  ->GetComponent<eng::ui::Text>()
                  ->text(),
              "1");
}

TEST_F(Inventory, SellingTheLastSoulDropsItsCellAndKeepsTheOthers) {
    Fresh({{"nick", "T"}, {"stone", 0}, {"inven", {Item(103, 2), Item(151, 1), Item(152, 4)}}});
    auto* d = OpenInventory();
    // Includes the padding cells, so the comparison at the end also notices a change behind the
    // items.
    const auto before = Ids(d);
    TapCell(d, 151);
    auto* soul = Top<Dialogs::dlg_item_monster>();
    ASSERT_NE(soul, nullptr);
    Frames(2);
    Tap(soul, "btn_sell");
    auto* ask = Top<DefaultYesNo>();
    ASSERT_NE(ask, nullptr);
    Frames(2);
    Tap(ask, "button_yes");
    Seconds(0.6f);
    // The inventory must still be open here, because `d` is read again below.
    ASSERT_TRUE(Dialogs().IsOpen("dlg_inventory"));
    auto after = before;
    // The id is sure to be found: TapCell above would have thrown without a cell for 151. The
    // expected list gets one entry shorter, so the sale must not add a padding cell in its place.
    after.erase(std::find(after.begin(), after.end(), 151));
    EXPECT_EQ(Ids(d), after) << "the others keep their places";
    EXPECT_EQ(StoredCount(151), 0);
}

// The gem is a number at the top of the save, yet its cell has id 2 and opens the same detail
// dialog as an item, with the button row that has no use button.
TEST_F(Inventory, ACurrencyCellOpensItsDetailWithoutUse) {
    Fresh({{"nick", "T"}, {"gem", 9}});
    auto* d = OpenInventory();
    TapCell(d, 2);
    auto* detail = Top<Dialogs::dlg_item_detail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(Active(detail, "btn_root1"));
    EXPECT_EQ(TextAt(detail, "txt_count"), "x9");
}

}  // namespace
}  // namespace Brevik::testing
