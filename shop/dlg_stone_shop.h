#pragma once
// dlg_stone_shop: the stone exchange shop, one row per SpecialShop row of type STONE (sold-out
// rows included), built one row per frame. A row's buy button refuses, in this order and
// before any payment: goods that grant nothing ("SYSTEM ERROR": no such item, or an amount
// of 0 or less), equipment whose level would pass its maximum ("Max Level"), a sold-out row
// (SOLD_OUT), too few stones (NEED_STONE); then it asks ASK_BUY. A confirmed purchase pays,
// records and grants in one device save, then shows BUY_COMPLETE.
#include <optional>

#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "player/special_shop_item.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Shop {

class dlg_stone_shop;

class dlg_stone_shop_item : public eng::MonoBehaviour {
  public:
    static constexpr const char* kSystemError = "SYSTEM ERROR";
    static constexpr const char* kMaxLevel = "Max Level";
    static void Reflect(eng::reflect::TypeBuilder<dlg_stone_shop_item>& t);

    void SetData(dlg_stone_shop* shop, const SpecialShopItem& item);
    void Refresh();
    void OnClickBuy();
    void OnClickInfo();

    const std::optional<SpecialShopItem>& Data() const { return data; }
    // Whether the goods would grant something at all.
    static bool GrantsSomething(const SpecialShopItem& item);
    // Whether equipment goods would lift the owned piece past its maximum level.
    static bool PassesMaxLevel(const SpecialShopItem& item);

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> price;
    eng::Ref<eng::ui::Image> priceicon;
    eng::Ref<eng::ui::Image> itemicon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::GameObject> limited_root;
    eng::Ref<eng::ui::Text> txt_limited;
    eng::Ref<eng::ui::Text> txt_remain;
    eng::Ref<eng::GameObject> sold_out_root;
    eng::Ref<eng::ui::Text> txt_soldout;
    eng::Ref<eng::ui::Button> buy;
    eng::Ref<eng::ui::Text> txt_buy;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<dlg_stone_shop> shop;
    std::optional<SpecialShopItem> data;
    bool maxLevel = false;
};

class dlg_stone_shop : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_stone_shop";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_stone_shop_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_stone_shop>& t);
    static void RegisterType();

    void SetData();
    // The purchase after the player confirmed; whether it was paid.
    bool OnBuyItem(dlg_stone_shop_item& row);
    void RefreshBalance();
    // Rows built so far.
    int RowCount() const;

  private:
    eng::Routine BuildItemList();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> static_count;
    eng::Ref<eng::ui::Text> medalcount;
    eng::Ref<eng::RectTransform> grid;
};

}  // namespace Brevik::Shop
