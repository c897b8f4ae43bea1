#pragma once
// dlg_shop_item: one product row of the shop: icon, title, description, the price area of
// its pay type, a sold-out mark, and the product's whole purchase.
// - Currencies: limit checks, the balance (NEED_<currency>, no store offered), ASK_BUY_ITEM,
//   then payment and goods in one save, the counters, dlg_reward (BUY_COMPLETE).
// - ADS: while the product's cooldown rule (its store key) is ready, a rewarded video; an
//   earned reward stamps the rule and grants as above, also when the row is gone by then.
// - PURCHASE: ready, switches, limit, ASK_PURCHASE, then the purchase service.
// The state is shared with the shop's list. Frame-loop only.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng {
class RectTransform;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Shop {

class dlg_shop;
class ShopItemState;

class dlg_shop_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_shop_item>& t);

    void SetData(dlg_shop* shop, std::shared_ptr<const ShopItemState> state);
    void Refresh();
    bool IsSoldOut() const;
    void OnClickBuy();
    void OnClickInfo();

    const ShopItemState* State() const { return state_.get(); }
    bool IsSoldOutShown() const;

    // Pays and grants a currency or advertisement product in one save, then the counters,
    // ShopBuy and dlg_reward; "SYSTEM_ERROR" (nothing spent) without goods or when the
    // payment is refused. Needs no row.
    static bool PayAndGrant(const ShopItemState& state);

  private:
    void AfterPurchase();

    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Button> btn_buy;
    eng::Ref<eng::ui::Text> txt_buy;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::RectTransform> icon_price_root;
    eng::Ref<eng::RectTransform> only_text_root;
    eng::Ref<eng::RectTransform> ads_root;
    eng::Ref<eng::ui::Text> ads_txt;
    eng::Ref<eng::RectTransform> soldout;
    eng::Ref<eng::ui::Text> txt_soldout;
    eng::Ref<eng::ui::Image> price_icon;
    eng::Ref<eng::ui::Text> price1;
    eng::Ref<eng::ui::Text> price2;
    eng::Ref<dlg_shop> shop_;
    std::shared_ptr<const ShopItemState> state_;
    bool bound_ = false;
};

}  // namespace Brevik::Shop
