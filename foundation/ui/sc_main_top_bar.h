#pragma once
// ScMainTopBar: the main scene's top bar. Init binds it, shows the gold, gem and ruby
// balances ("{0:N0}", gold as a 64-bit value) and follows their change streams while the
// bar lives, shows the level and its progress (set once), wires the option and the two
// shop buttons and starts the play-ticket view.
#include <cstdint>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/composite_disposable.h"

namespace eng {
class RectTransform;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {

namespace Common {
class HeartView;
}

class ScMainTopBar : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<ScMainTopBar>& t);
    static void RegisterType();

    void Init();
    // The ticket maximum may have risen (an upgrade bought).
    void Refresh();

    void SetGoldText(std::int64_t coin);
    void SetGemText(int gem);
    void SetRubyText(int ruby);

    eng::RectTransform* goldTrm_() const { return goldTrm.get(); }
    eng::ui::Text* gold_() const { return gold.get(); }
    eng::ui::Slider* exp_slider_() const { return exp_slider.get(); }
    eng::ui::Text* txt_exp_level_() const { return txt_exp_level.get(); }
    eng::ui::Text* gem_() const { return gem.get(); }
    eng::ui::Button* btn_gem_() const { return btn_gem.get(); }
    eng::ui::Button* btn_coin_() const { return btn_coin.get(); }
    eng::ui::Text* ruby_() const { return ruby.get(); }
    Common::HeartView* heartView_() const { return heartView.get(); }
    eng::ui::Button* btn_option_() const { return btn_option.get(); }

    void OnDestroy() override;

  private:
    eng::Ref<eng::RectTransform> goldTrm;
    eng::Ref<eng::ui::Text> gold;
    eng::Ref<eng::ui::Slider> exp_slider;
    eng::Ref<eng::ui::Text> txt_exp_level;
    eng::Ref<eng::ui::Text> gem;
    eng::Ref<eng::ui::Button> btn_gem;
    eng::Ref<eng::ui::Button> btn_coin;
    eng::Ref<eng::ui::Text> ruby;
    eng::Ref<Common::HeartView> heartView;
    eng::Ref<eng::ui::Button> btn_option;
    eng::rx::CompositeDisposable subscriptions;
};

}  // namespace Brevik
