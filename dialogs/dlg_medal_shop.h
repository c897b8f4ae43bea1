#pragma once
// dlg_medal_shop: the medal exchange shop, one dlg_medal_shop_item per SpecialShop row of
// the shop type MEDAL (sold-out rows included), by `order`. A purchase checks at the tap
// (maximum level, sold out, balance), asks, and checks sold out, price and balance again
// at the yes; then payment, purchase record and grant are one save.
#include <memory>
#include <optional>

#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/special_shop_item.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_medal_shop;

class dlg_medal_shop_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_medal_shop_item>& t);
    void SetData(dlg_medal_shop* shop, const SpecialShopItem& item);
    void Refresh();
    const SpecialShopItem& data() const { return *data_; }
    bool IsMaxLevel() const { return isMaxLevel; }

  private:
    void OnBuy();
    void OnInfo();

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> price;
    eng::Ref<eng::ui::Image> itemicon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Text> txt_limited;
    eng::Ref<eng::ui::Text> txt_remain;
    eng::Ref<eng::ui::Text> txt_soldout;
    eng::Ref<eng::ui::Button> buy;
    eng::Ref<eng::ui::Text> txt_buy;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::GameObject> limited_root;
    eng::Ref<eng::GameObject> sold_out_root;
    bool isMaxLevel = false;
    eng::Ref<dlg_medal_shop> shop_;
    std::optional<SpecialShopItem> data_;
};

class dlg_medal_shop : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_medal_shop";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_medal_shop_item";

    static void Reflect(eng::reflect::TypeBuilder<dlg_medal_shop>& t);
    static void RegisterType();

    void SetData();
    // The purchase after the player said yes at `askedPrice`; whether it was made.
    bool OnBuyItem(dlg_medal_shop_item& row, int askedPrice);
    void RefreshBalance();

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> static_count;
    eng::Ref<eng::ui::Text> medalcount;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::GridLayoutGroup> grid;
};

}  // namespace Brevik::Dialogs
