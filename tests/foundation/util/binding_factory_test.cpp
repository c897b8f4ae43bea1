/*
 * Checks how a notifying model feeds a view through reflection, either by calling view methods
 * marked with a handler name or by copying model values into view properties that carry the model
 * property's name. The model's setters raise the notifications, and the view records what reaches
 * it so that a test can compare the outcome. Both types have to be registered before a binding is
 * made, so the binding tests start with Register.
 */
#include "foundation/util/binding_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Brevik::Core {
namespace {

using eng::reflect::Registry;
using eng::reflect::TypeBuilder;

class HeroModel : public NotifyPropertyBase {
  public:
    // These names are the same texts the setters hand to SetProperty, and they have to stay equal
    // for a change to reach the view. "Mana", raised by RaiseUnknown, is deliberately absent here.
    static void Reflect(TypeBuilder<HeroModel>& t) {
        t.Property("Hp", &HeroModel::Hp).Property("Name", &HeroModel::Name);
    }
    int Hp() const { return hp_; }
    std::string Name() const { return name_; }
    void SetHp(int v) { SetProperty(hp_, v, "Hp"); }
    void SetName(std::string v) { SetProperty(name_, std::move(v), "Name"); }
    // A notification for a property the model does not have.
    void RaiseUnknown() { RaisePropertyChanged("Mana"); }

  private:
    int hp_ = 10;
    std::string name_ = "Astrid";
};

class HeroView {
  public:
    static void Reflect(TypeBuilder<HeroView>& t) {
        // "OnHpChanged" selects the property Hp. The second handler still hears Name, which shows
        // that text around the On...Changed part is ignored. ShowMana names a property the model
        // lacks and Unmarked has no attribute, so neither may ever appear in calls.
        t.Method("ShowHp", &HeroView::ShowHp, ChangedHandlerAttribute{"OnHpChanged"})
            .Method("ShowName", &HeroView::ShowName, ChangedHandlerAttribute{"xxOnNameChangedyy"})
            .Method("ShowMana", &HeroView::ShowMana, ChangedHandlerAttribute{"OnManaChanged"})
            .Method("Unmarked", &HeroView::Unmarked)
            .Property("hpText", &HeroView::hpText, &HeroView::SetHpText, NameAttribute{"Hp"})
            .Property("title", &HeroView::title, &HeroView::SetTitle, NameAttribute{"Name"});
    }
    void ShowHp(int v) { calls.push_back("hp " + std::to_string(v)); }
    void ShowName(const std::string& v) { calls.push_back("name " + v); }
    void ShowMana(int v) { calls.push_back("mana " + std::to_string(v)); }
    void Unmarked(int) { calls.push_back("unmarked"); }
    int hpText() const { return hp; }
    void SetHpText(int v) { hp = v; }
    std::string title() const { return name; }
    void SetTitle(std::string v) { name = std::move(v); }

    std::vector<std::string> calls;
    int hp = 0;
    std::string name;
};

// Runs again in each binding test, so registering the same type under the same name has to be
// repeatable within one process.
void Register() {
    Registry::Register<HeroModel>("BindHeroModel");
    Registry::Register<HeroView>("BindHeroView");
}

TEST(PropertyBinding, HandlersHearChangesAfterTheBindingOnly) {
    Register();
    HeroModel model;
    HeroView view;
    auto binding = BindingFactory::CreateChangedBinding(model, view);
    EXPECT_TRUE(view.calls.empty());
    model.SetHp(7);
    model.SetName("Brita");
    model.SetHp(7);  // no change, no notification
    model.RaiseUnknown();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hp 7", "name Brita"}));
    // The second Dispose has to be harmless. Afterwards 3 differs from the stored 7, so the model
    // does notify, and the count stays at 2 only because the handlers are detached.
    binding->Dispose();
    binding->Dispose();
    model.SetHp(3);
    EXPECT_EQ(view.calls.size(), 2u);
}

TEST(PropertyBinding, ReleasedWithItsEnd) {
    Register();
    HeroModel model;
    HeroView view;
    { auto binding = BindingFactory::CreateChangedBinding(model, view); }
    // Nobody called Dispose here: leaving the inner scope destroyed the handle, and that alone
    // must empty the model's listener list.
    EXPECT_TRUE(model.PropertyChanged().empty());
    model.SetHp(1);
    EXPECT_TRUE(view.calls.empty());
}

TEST(PropertyBinding, CopiesIntoNamedProperties) {
    Register();
    HeroModel model;
    HeroView view;
    auto binding = BindingFactory::CreateCopyBinding(model, view);
    // Creating the binding copies nothing: the model already holds 10, yet the view keeps 0 until
    // the first change.
    EXPECT_EQ(view.hp, 0);
    model.SetHp(42);
    model.SetName("Cecilie");
    model.RaiseUnknown();
    EXPECT_EQ(view.hp, 42);
    EXPECT_EQ(view.name, "Cecilie");
}

TEST(ChangedHandlerAttribute, Validate) {
    EXPECT_NO_THROW(ChangedHandlerAttribute::Validate("OnHpChanged"));
    EXPECT_NO_THROW(ChangedHandlerAttribute::Validate("xOnHpChangedx"));
    // Passes although nothing stands between "On" and "Changed"; "HpChanged" below fails because
    // it has no "On".
    EXPECT_NO_THROW(ChangedHandlerAttribute::Validate("OnChanged"));
    try {
        ChangedHandlerAttribute::Validate("HpChanged");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid : HpChanged");
    }
    // A digit between the two markers does not count as a property name, so the result is empty.
    EXPECT_EQ(ChangedHandlerAttribute::PropertyOf("On2Changed"), std::nullopt);
}

}  // namespace
}  // namespace Brevik::Core
