#pragma once
// dlg_shop: the shop. SetData(focus) fills it once per opening: the products of ShopMaster
// on sale and not sold out for good (one dlg_shop_item row each, by `order`), three
// advertisement buttons (gems, coins, rubies) each spaced by its cooldown with a countdown
// on real time, the soul-ticket count, the event banner, and the entries to the medal
// shop, the stone shop and the two random boxes. The focus scrolls the list to the first
// REPEAT product whose icon name holds "coin" (COIN) or "gem" (GEM). Every opener passes a
// ShopFocus. An advertisement earned after the dialog closed still pays.
#include <memory>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/protect/masked.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"

namespace eng {
class RectTransform;
}
namespace eng::ui {
class Button;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Shop {

class ShopItemState;
class dlg_shop_item;

class dlg_shop : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_shop";
    static constexpr const char* shop_daily_pref_key = "shop_daily_";
    static constexpr const char* count_limit_pref_key = "count_limit_daily_";
    static constexpr const char* kDailyRowPath = "Dialog/UGUI/dlg_shop_item_daily";
    static constexpr const char* kOnlyOneRowPath = "Dialog/UGUI/dlg_shop_item_onlyone";
    static constexpr const char* kRowPath = "Dialog/UGUI/dlg_shop_item";
    enum class ShopFocus { NONE = 0, COIN = 1, GEM = 2 };

    static void Reflect(eng::reflect::TypeBuilder<dlg_shop>& t);
    static void RegisterType();
    // Opens the shop with the black mask, focused; what every road into the shop calls.
    static dlg_shop* Open(ShopFocus focus);

    void SetData(ShopFocus focus);
    void UpdateSoulTicket();
    static bool IsLimitCountOver(const ShopItemState& state);
    static bool CanShowRewardAd();

    ShopFocus GetFocus() const { return focus_; }
    eng::ui::Text* title_() const { return title.get(); }
    const std::vector<std::shared_ptr<const ShopItemState>>& Products() const { return products_; }
    const std::vector<eng::Ref<dlg_shop_item>>& Rows() const { return rows_; }
    bool IsListBuilt() const { return listBuilt_; }
    eng::RectTransform* Content() const;

  private:
    eng::Routine BuildProductList();
    eng::Routine RunAdCountdown(int kind);
    void OnClickAds(int kind);
    std::string AdAmountText(int kind) const;

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_static_ads;
    eng::Ref<eng::ui::Button> btn_stoneshop;
    eng::Ref<eng::ui::Text> txt_stoneshop;
    eng::Ref<eng::ui::Button> btn_medalshop;
    eng::Ref<eng::ui::Text> txt_medalshop;
    eng::Ref<eng::ui::Button> btn_random;
    eng::Ref<eng::ui::Text> txt_random;
    eng::Ref<eng::ui::Button> btn_soul_random;
    eng::Ref<eng::ui::Text> txt_random_soul;
    eng::Ref<eng::RectTransform> soul_randon_event;
    eng::Ref<eng::ui::Text> txt_soul_random_event;
    eng::Ref<eng::RectTransform> soul_ticket_count_root;
    eng::Ref<eng::ui::Text> txt_soul_ticket_count;
    eng::Ref<eng::ui::Button> btn_ads_gem;
    eng::Ref<eng::ui::Text> txt_ads_gem_count;
    eng::Ref<eng::RectTransform> ads_gem_mask;
    eng::Ref<eng::ui::Button> btn_ads_coin;
    eng::Ref<eng::ui::Text> txt_ads_coin_count;
    eng::Ref<eng::RectTransform> ads_coin_mask;
    eng::Ref<eng::ui::Button> btn_ads_ruby;
    eng::Ref<eng::ui::Text> txt_ads_ruby_count;
    eng::Ref<eng::RectTransform> ads_ruby_mask;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::GridLayoutGroup> grid;

    ShopFocus focus_ = ShopFocus::NONE;
    std::vector<std::shared_ptr<const ShopItemState>> products_;
    std::vector<eng::Ref<dlg_shop_item>> rows_;
    eng::Masked<int> adCoinAmount_;
    bool listBuilt_ = false;
};

}  // namespace Brevik::Shop
