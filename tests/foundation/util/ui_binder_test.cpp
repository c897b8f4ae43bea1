// UiBinder and UiUtil on a small screen built in code: which members bind, what is looked
// up where, what gets added, what is logged, and listeners replaced rather than stacked.
#include "foundation/util/ui_binder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ui/common_button_action.h"
#include "foundation/ui/ui_world.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Brevik::testing {
namespace {

using Common::CommonButtonAction;
using eng::reflect::Bind;
using Util::UiBinder;
using Util::UiUtil;

// Each field stands for one binding rule: a plain child, a nested path, a type that is too
// general, two markers, a type that is no component, a missing child and a lookup across the
// scene. The fields are filled by UiBinder through the markers in Reflect, so a field without a
// marker would stay as it is.
class BindPanel : public eng::Behaviour {
  public:
    // After the path, the flags of Bind choose in turn whether to look below the screen or across
    // the scene, whether to log a miss, and whether a button gets its default action. Left out,
    // each one counts as true.
    static void Reflect(eng::reflect::TypeBuilder<BindPanel>& t) {
        t.Field("btn_ok", &BindPanel::btn_ok, Bind("btn_ok"))
            .Field("label", &BindPanel::label, Bind("btn_ok/text"))
            .Field("base", &BindPanel::base, Bind("btn_ok"))
            .Field("twice", &BindPanel::twice, Bind("pic"), Bind("pic"))
            .Field("object", &BindPanel::object, Bind("pic"))
            .Field("plain", &BindPanel::plain, Bind("btn_plain", true, true, false))
            .Field("missing", &BindPanel::missing, Bind("nope"))
            .Field("quiet", &BindPanel::quiet, Bind("nope_quiet", true, false))
            .Field("scene", &BindPanel::scene, Bind("SceneLabel", false))
            .Field("added", &BindPanel::added, Bind("pic"));
    }
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> label;
    eng::Ref<eng::Component> base;
    eng::Ref<eng::ui::Image> twice;
    eng::Ref<eng::GameObject> object;
    eng::Ref<eng::ui::Button> plain;
    eng::Ref<eng::ui::Text> missing;
    eng::Ref<eng::ui::Text> quiet;
    eng::Ref<eng::ui::Text> scene;
    eng::Ref<eng::ui::Image> added;
};

// A derived screen: the base's markers count.
class DerivedPanel : public BindPanel {
  public:
    // Base brings in the markers of BindPanel; without it only extra would be bound on a derived
    // panel.
    static void Reflect(eng::reflect::TypeBuilder<DerivedPanel>& t) {
        // Names the same child as added in the base, so both fields must end up with one shared
        // Image.
        t.Base<BindPanel>().Field("extra", &DerivedPanel::extra, Bind("pic"));
    }
    eng::Ref<eng::ui::Image> extra;
};

// Builds the small screen that the tests share: an inactive button with a text below it, a second
// button, and a bare child called pic. Each test gets a new tree and attaches the panel it needs
// through Panel.
class UiBinderTest : public ::testing::Test {
  protected:
    UiBinderTest() {
        eng::reflect::Registry::Register<BindPanel>("BindPanel");
        eng::reflect::Registry::Register<DerivedPanel>("DerivedPanel");
        screen = eng::GameObject::CreateUI("screen");
        auto* ok = eng::GameObject::CreateUI("btn_ok", screen->transform());
        ok->AddComponent<eng::ui::Image>();
        button = ok->AddComponent<eng::ui::Button>();
        auto* text = eng::GameObject::CreateUI("text", ok->transform());
        text->AddComponent<eng::ui::Text>();
        ok->SetActive(false);  // found all the same below the screen
        eng::GameObject::CreateUI("btn_plain", screen->transform())
            ->AddComponent<eng::ui::Button>();
        // Left without an Image, so that binding has to add one.
        eng::GameObject::CreateUI("pic", screen->transform());
    }
    template <class T = BindPanel>
    T* Panel() {
        // Returns the panel already on the screen if there is one; adding without looking would
        // stack a second.
        return screen->GetComponent<T>() ? screen->GetComponent<T>() : screen->AddComponent<T>();
    }

    // As a member it is constructed before the constructor's body runs, so the world exists when
    // the first objects are created.
    UiWorld world;
    eng::GameObject* screen = nullptr;
    eng::ui::Button* button = nullptr;
};

TEST_F(UiBinderTest, BindsOnlyStrictComponentSubtypesWithOneMarker) {
    auto* p = Panel();
    UiBinder::BindComponents(*p);
    EXPECT_EQ(p->btn_ok.get(), button);
    EXPECT_NE(p->label.get(), nullptr) << "a path through an inactive child";
    EXPECT_EQ(
        p->label.get(),
        screen->transform()->Find("btn_ok/text")->gameObject()->GetComponent<eng::ui::Text>());
    EXPECT_EQ(p->base.get(), nullptr) << "the component base type itself";
    EXPECT_EQ(p->twice.get(), nullptr) << "two markers";
    EXPECT_EQ(p->object.get(), nullptr) << "not a component type";
}

TEST_F(UiBinderTest, MissingChildrenAreLoggedWhenAskedAndLeaveTheField) {
    eng::log::TestSink sink;
    auto* p = Panel();
    auto* keep = eng::GameObject::CreateUI("elsewhere")->AddComponent<eng::ui::Text>();
    // Filled in beforehand, because an empty field could not show whether a failed lookup leaves
    // the old reference alone or clears it.
    p->missing = eng::Ref<eng::ui::Text>(keep);
    UiBinder::BindComponents(*p);
    EXPECT_EQ(p->missing.get(), keep);
    EXPECT_TRUE(sink.Contains("can't find in nope"));
    EXPECT_FALSE(sink.Contains("nope_quiet"));
}

TEST_F(UiBinderTest, SceneWideLookupFindsActiveObjectsOnly) {
    auto* p = Panel();
    auto* label = eng::GameObject::CreateUI("SceneLabel");
    label->AddComponent<eng::ui::Text>();
    // The label is no child of the screen, so only the scene-wide lookup can reach it, and that
    // one skips inactive objects, unlike the search below the screen.
    label->SetActive(false);
    UiBinder::BindComponents(*p);
    EXPECT_EQ(p->scene.get(), nullptr);
    label->SetActive(true);
    // Binding again looks everything up afresh, so a field that was missed before is filled once
    // its object is active.
    UiBinder::BindComponents(*p);
    EXPECT_EQ(p->scene.get(), label->GetComponent<eng::ui::Text>());
}

TEST_F(UiBinderTest, AddsWhatIsMissingOnceAndButtonsGetTheirActionByTheDefaultsFlag) {
    auto* p = Panel<DerivedPanel>();
    UiBinder::BindComponents(*p);
    // The second run must find what the first one added. Without that check the pic would carry
    // two Images and the button two actions.
    UiBinder::BindComponents(*p);
    eng::GameObject* pic = screen->transform()->Find("pic")->gameObject();
    EXPECT_EQ(pic->GetComponents<eng::ui::Image>().size(), 1u) << "binding twice adds nothing";
    EXPECT_EQ(p->added.get(), pic->GetComponent<eng::ui::Image>());
    EXPECT_EQ(p->extra.get(), p->added.get()) << "derived members bind beside the base's";
    EXPECT_EQ(button->gameObject()->GetComponents<CommonButtonAction>().size(), 1u);
    EXPECT_EQ(p->plain->gameObject()->GetComponent<CommonButtonAction>(), nullptr)
        << "defaults flag clear";
}

TEST_F(UiBinderTest, ClickSoundSettersGoThroughTheButtonAction) {
    // Nothing has been bound in this test, so the setter has to add the missing action itself
    // before it can switch the sound off.
    UiBinder::DisableClickSound(*button);
    auto* action = button->gameObject()->GetComponent<CommonButtonAction>();
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->ClickSoundOn());
    // Choosing a sound also switches it on again, and the action reports it by the name of the
    // enum value.
    UiBinder::SetClickSound(*button, Core::SoundEffectId::se_popup);
    EXPECT_TRUE(action->ClickSoundOn());
    EXPECT_EQ(action->ClickSe(), "se_popup");
    EXPECT_EQ(UiBinder::GetOrAddButtonAction(*button), action);
}

TEST_F(UiBinderTest, SetOnClickReplacesRuntimeListenersAndKeepsTheTemplates) {
    std::vector<std::string> calls;
    // Stands for a listener that comes with the template. SetOnClick clears only listeners added
    // at run time, so this one survives both calls, and B takes the place of A.
    button->onClick().AddPersistentListener([&] { calls.push_back("template"); });
    UiUtil::SetOnClick(button, [&] { calls.push_back("A"); });
    UiUtil::SetOnClick(button, [&] { calls.push_back("B"); });
    button->onClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "B"}));

    auto* toggle = eng::GameObject::CreateUI("toggle")->AddComponent<eng::ui::Toggle>();
    std::vector<std::string> toggles;
    UiUtil::SetOnClick(toggle, [&](bool) { toggles.push_back("A"); });
    // The toggle overload passes the new state on to the handler, so Invoke(true) yields "B on",
    // and nothing from the replaced A.
    UiUtil::SetOnClick(toggle, [&](bool on) { toggles.push_back(on ? "B on" : "B off"); });
    toggle->onValueChanged().Invoke(true);
    EXPECT_EQ(toggles, std::vector<std::string>{"B on"});
}

TEST_F(UiBinderTest, TextsFromValuesKeysAndFormats) {
    auto* text =
        screen->transform()->Find("btn_ok/text")->gameObject()->GetComponent<eng::ui::Text>();
    struct Case {
        std::function<void()> set;
        const char* expected;
    };
    // The cases share one text component and run in order, so each must fully replace what the one
    // before it wrote. They cover a number, a literal, text keys and a key with an argument, where
    // 7 is put into the format.
    const std::vector<Case> cases{
        {[&] { UiUtil::SetText(text, 1234); }, "1234"},
        {[&] { UiUtil::SetText(text, "plain"); }, "plain"},
        {[&] { UiUtil::SetText(text, GameDefine::TextKey::YES); }, "Sure"},
        {[&] { UiUtil::SetCachedText(text, GameDefine::TextKey::NO); }, "Nope"},
        {[&] { UiUtil::SetCloseText(text); }, "Shut"},
        {[&] { UiUtil::SetText(text, GameDefine::TextKey::DLG_AUTO_CLOSE, 7); }, "Closes in 7s"},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(text->text(), c.expected);
    }
    // Asserted first, because the next check reads through the pointer.
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->name, GameUtil::FontNameFor(GameDefine::Language::Eng))
        << "the language font";
}

}  // namespace
}  // namespace Brevik::testing
