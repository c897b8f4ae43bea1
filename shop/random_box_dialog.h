#pragma once
// RandomBoxDialog: what the equipment box and the soul box share. The buttons (buy one,
// buy a series, the odds, next, close), the opening animation's event, the random source
// held for the dialog's life (seeded once from the system's entropy; tests hand in a
// seeded one), the upload after a purchase (unless switched off remotely) and the wait for
// the box to open.
#include <memory>
#include <string>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class RandomSource;
}

namespace Brevik::Shop {

// A constant of the master data, the caller's default when the data has none.
int CommonInt(GameDefine::CommonValueKey key, int defaultValue);
// True when the remote switches turn the upload after a box purchase off.
bool RandomBoxAutoSaveClosed();

class RandomBoxDialog : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kOpenSound = "se_random_box_open";

    RandomBoxDialog();
    ~RandomBoxDialog() override;

    // Replaces the dialog's random source (tests pass a seeded one).
    void SetRandom(std::unique_ptr<RandomSource> random);
    bool IsOpening() const { return opening_; }
    void OnOpenAnimationEvent() { opened_ = true; }

    void OnClickBuy();
    void OnClickBuyMany();
    virtual void OnClickInfo() = 0;
    // The confirmation of that many draws at their price; then the online and balance
    // checks and the purchase.
    void AskBuy(int count);
    virtual int SeriesCount() const = 0;
    // What a purchase of that many draws costs now.
    virtual GameDefine::PayKind PayKindFor(int count) const = 0;
    virtual int PriceFor(int count) const = 0;

  protected:
    // The fields both templates have; the single price's text sits at `pricePath`.
    template <class T>
    static void ReflectFields(eng::reflect::TypeBuilder<T>& t, const char* pricePath);
    // The box's animator, its controller and the opening event's trigger.
    static void RegisterBoxTypes();
    static void Show(const eng::Ref<eng::GameObject>& go, bool shown);
    // "x<amount>" above 1 (the coins of a COIN_LEVEL), else empty.
    static std::string AmountText(GameDefine::ItemKind kind, int amount);

    // Binds the fields and the roots, shows the buttons, writes the prices of one draw
    // and of a series, and wires the buttons and the opening event.
    void BindBox(long long price);
    // After the purchase's device save: the upload (unless switched off), then the opening.
    void UploadThenOpen();
    virtual void StartOpening() = 0;
    virtual GameDefine::TextKey AskText() const = 0;
    virtual bool CanPay(int count) const = 0;
    // Short of the price: the gem store is offered (NEED_GEM inside the shop).
    virtual void TellCannotPay() const;
    // Draws, pays, grants and saves; then UploadThenOpen.
    virtual void Buy(int count) = 0;
    // True once the box's opening event came, or after the limit of real time without it.
    auto OpenedOrLate() {
        return [this, waited = 0.0f]() mutable {
            waited += UnscaledDelta();
            return opened_ || waited >= kOpenEventLimit;
        };
    }

    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::GameObject> btn_root;
    eng::Ref<eng::ui::Button> btn_buy;
    eng::Ref<eng::ui::Text> txt_buy;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Text> txt_info;
    eng::Ref<eng::ui::Button> btn_buy10;
    eng::Ref<eng::ui::Text> txt_buy10;
    eng::Ref<eng::ui::Text> txt_price;
    eng::Ref<eng::ui::Text> txt_price10;
    eng::Ref<eng::GameObject> count10_root;
    eng::Ref<eng::ui::Button> btn_next;
    eng::Ref<eng::ui::Text> txt_next;
    eng::Ref<eng::anim::Animator> openAnimator;
    eng::Ref<eng::GameObject> icon_box;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> count;

    std::unique_ptr<RandomSource> random_;
    bool opened_ = false;
    bool nextClicked_ = false;
    bool opening_ = false;

  private:
    void OnAnswer(bool yes, int count);

    // The box's opening event normally comes within a second; a template without it opens
    // anyway.
    static constexpr float kOpenEventLimit = 3.0f;
    static float UnscaledDelta();
};

template <class T>
void RandomBoxDialog::ReflectFields(eng::reflect::TypeBuilder<T>& t, const char* pricePath) {
    using eng::reflect::Bind;
    using D = RandomBoxDialog;
    t.Field("txt_title", &D::txt_title, Bind("txt_title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_buy", &D::btn_buy, Bind("btn_root/btn_buy"))
        .Field("txt_buy", &D::txt_buy, Bind("btn_root/btn_buy/txt_buy"))
        .Field("btn_info", &D::btn_info, Bind("btn_root/btn_info"))
        .Field("txt_info", &D::txt_info, Bind("btn_root/btn_info/txt_info"))
        .Field("btn_buy10", &D::btn_buy10, Bind("btn_root/btn_buy10"))
        .Field("txt_buy10", &D::txt_buy10, Bind("btn_root/btn_buy10/txt_buy10"))
        .Field("txt_price", &D::txt_price, Bind(pricePath))
        .Field("txt_price10", &D::txt_price10, Bind("btn_root/btn_buy10/txt_price10"))
        .Field("btn_next", &D::btn_next, Bind("count10_root/btn_next"))
        .Field("txt_next", &D::txt_next, Bind("count10_root/btn_next/txt_next"))
        .Field("openAnimator", &D::openAnimator, Bind("openAnimator"))
        .Field("icon", &D::icon, Bind("icon"))
        .Field("count", &D::count, Bind("count"));
}

}  // namespace Brevik::Shop
