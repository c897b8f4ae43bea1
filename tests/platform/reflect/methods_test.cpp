// Method tables, read-only properties, boxed member access, typed markers, and reaching a
// polymorphic object as its own registered type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace mt {

using eng::reflect::Json;
using eng::reflect::MethodError;
using eng::reflect::Registry;
using eng::reflect::TypeBuilder;
using eng::reflect::Value;

enum class Stance { Guard, Strike, Rest };
ENG_REFLECT_ENUM(Stance, Guard, Strike, Rest)

// A typed marker, as a C++ attribute would be.
struct OnChanged {
    // Names such as OnScaleChanged are plain text that the tests read back; neither Counter nor
    // Gauge declares a method of that name.
    std::string property;
};

class Counter : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<Counter>& t) {
        // The field "count" and the method "Count" differ only in case and sit in the same type,
        // so lookups must keep the case.
        t.Field("count", &Counter::count)
            .Method("Reset", &Counter::Reset, eng::reflect::Tag("button"))
            .Method("Count", &Counter::Count);
    }
    void Reset() {
        log.push_back("Reset");
        count = 0;
    }
    int Count() const { return count; }
    // The JSON test relies on this start value: 5 plus an argument of 4 gives 9.
    int count = 5;
    std::vector<std::string> log;
};

class Gauge : public Counter {
  public:
    static void Reflect(TypeBuilder<Gauge>& t) {
        // Brings in Counter's members, so Reset, Count and the count field can be reached by name
        // on a Gauge. SetStance is registered twice, as a method and as the setter of "stance",
        // while "ratio" has a getter alone and is therefore read-only.
        t.Base<Counter>()
            .Method("Add", &Gauge::Add)
            .Method("Scale", &Gauge::Scale, OnChanged{"OnScaleChanged"})
            .Method("Label", &Gauge::Label)
            .Method("SetStance", &Gauge::SetStance)
            .Method("Follow", &Gauge::Follow)
            .Method("Take", &Gauge::Take)
            .Method("Echo", &Gauge::Echo)
            .Property("stance", &Gauge::stance, &Gauge::SetStance)
            .Property("ratio", &Gauge::ratio, OnChanged{"OnRatioChanged"});
    }
    void Add(int n) { count += n; }
    void Scale(float f) { scale = f; }
    void Label(const std::string& s) { label = s; }
    void SetStance(Stance s) { stance_ = s; }
    Stance stance() const { return stance_; }
    void Follow(Counter* c) { followed = c; }
    void Take(const Json& j) { taken = j; }
    // Gives a result that depends on its argument, so the test sees both directions of the call:
    // "ab" goes in and "abab" comes back boxed.
    std::string Echo(std::string s) const { return s + s; }
    // Derived from count and stored nowhere: a count of 4 reads as 0.4, and 12 as 1.2.
    float ratio() const { return static_cast<float>(count) / 10.0f; }

    float scale = 1;
    std::string label;
    // A plain pointer to another component, not owned, and null until Follow is called with one.
    Counter* followed = nullptr;
    Json taken;

  private:
    Stance stance_ = Stance::Guard;
};

// Plain (non-component) view models: reached through their base.
class ViewModel {
  public:
    // A virtual member is also what makes the class polymorphic, and without that the run-time
    // type could not be found through a ViewModel reference.
    virtual ~ViewModel() = default;
    // Registered on the base only. A call through a pointer to a virtual member still dispatches
    // to the override, so a HeroViewModel gives "hero" here.
    static void Reflect(TypeBuilder<ViewModel>& t) { t.Property("title", &ViewModel::title); }
    virtual std::string title() const { return "base"; }
};

class HeroViewModel : public ViewModel {
  public:
    static void Reflect(TypeBuilder<HeroViewModel>& t) {
        // The private hp_ is open to reflection only through the getter and setter, and title
        // comes from the base's table.
        t.Base<ViewModel>()
            .Property("hp", &HeroViewModel::hp, &HeroViewModel::SetHp)
            .Method("Heal", &HeroViewModel::Heal);
    }
    std::string title() const override { return "hero"; }
    int hp() const { return hp_; }
    void SetHp(int v) { hp_ = v; }
    void Heal(int v) { hp_ += v; }

  private:
    int hp_ = 10;
};

// Called by the fixture for each test and by the view model test, so it has to be repeatable.
void RegisterAll() {
    Registry::Register<Counter>("MtCounter");
    Registry::Register<Gauge>("MtGauge");
    Registry::Register<ViewModel>("MtViewModel");
    Registry::Register<HeroViewModel>("MtHeroViewModel");
}

// Puts two components on one object: a Gauge, which is also a Counter, and a separate plain
// Counter that serves as a target for Follow.
struct MethodsTest : ::testing::Test {
    void SetUp() override {
        RegisterAll();
        go = eng::GameObject::Create("gauge");
        gauge = go->AddComponent<Gauge>();
        other = go->AddComponent<Counter>();
    }
    eng::World world;
    eng::GameObject* go = nullptr;
    Gauge* gauge = nullptr;
    Counter* other = nullptr;
};

TEST_F(MethodsTest, InvocationsByName) {
    struct Case {
        const char* method;
        Value argument;
        std::function<bool(const Gauge&)> holds;
    };
    // The cases run in order on one gauge. Reset leaves count at 0, which is why Add with 3 is
    // expected to give 3 and not 8. An enum argument may be the enumerator itself or its name.
    const std::vector<Case> cases = {
        {"Reset", {}, [](const Gauge& g) { return g.count == 0; }},
        {"Reset", 7, [](const Gauge& g) { return g.count == 0; }},  // an argument is ignored
        {"Add", 3, [](const Gauge& g) { return g.count == 3; }},
        {"Scale", 2.5f, [](const Gauge& g) { return g.scale == 2.5f; }},
        {"Scale", 4, [](const Gauge& g) { return g.scale == 4.0f; }},  // int to float
        {"Label", "hello", [](const Gauge& g) { return g.label == "hello"; }},
        {"SetStance", Stance::Strike, [](const Gauge& g) { return g.stance() == Stance::Strike; }},
        {"SetStance", "Rest", [](const Gauge& g) { return g.stance() == Stance::Rest; }},
        {"Take", Json{{"k", 1}},
         [](const Gauge& g) {
             return g.taken == Json{{"k", 1}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " with " + c.argument.Describe());
        eng::reflect::Invoke(*gauge, c.method, c.argument);
        EXPECT_TRUE(c.holds(*gauge));
    }
    // Object references: a component given as itself, or through its Ref.
    eng::reflect::Invoke(*gauge, "Follow", static_cast<Counter*>(other));
    EXPECT_EQ(gauge->followed, other);
    eng::reflect::Invoke(*gauge, "Follow", eng::Ref<Counter>(gauge));
    // A Ref to the base type can hold the derived component, and the pointer that arrives equals
    // the gauge seen as a Counter.
    EXPECT_EQ(gauge->followed, gauge);
    // Results come back boxed; the inherited method runs on the right part of the object.
    EXPECT_EQ(*eng::reflect::Invoke(*gauge, "Echo", "ab").As<std::string>(), "abab");
    gauge->count = 9;
    EXPECT_EQ(*eng::reflect::Invoke(*gauge, "Count").As<int>(), 9);
}

TEST_F(MethodsTest, BadCallsNameTheTypeAndMethod) {
    struct Case {
        const char* method;
        Value argument;
        const char* message;
    };
    // Messages use the registered name MtGauge, not the C++ class name. Conversion goes one way
    // only: a whole number is accepted for a float, but 1.5 is refused for an int. An empty
    // message marks a call that must succeed.
    const std::vector<Case> cases = {
        {"Jump", {}, "MtGauge has no method 'Jump'"},
        {"Add", {}, "MtGauge.Add needs an argument of type int"},
        {"Add", "three", "MtGauge.Add: the argument"},
        {"Add", 1.5, "MtGauge.Add: the argument"},
        {"SetStance", "Sleep", "MtGauge.SetStance: the argument"},
        {"Follow", eng::Ref<eng::GameObject>(nullptr), ""},  // a null reference is fine
        {"Label", static_cast<Counter*>(nullptr), "MtGauge.Label: the argument expects string"},
    };
    eng::GameObject* notACounter = eng::GameObject::Create("plain");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        try {
            eng::reflect::Invoke(*gauge, c.method, c.argument);
            // Reached when the call did not throw, which is right only for a case with an empty
            // message.
            EXPECT_STREQ(c.message, "") << "no error";
        } catch (const MethodError& e) {
            // Needed because searching for an empty string succeeds in any text, so an unexpected
            // error in the null reference case would otherwise pass.
            EXPECT_NE(std::string(c.message), "");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A non-null object of the wrong type must be refused, unlike the null reference above, which
    // fits although it was typed as a GameObject.
    EXPECT_THROW(eng::reflect::Invoke(*gauge, "Follow", notACounter), MethodError)
        << "a GameObject is not a Counter";
}

TEST_F(MethodsTest, JsonArgumentsResolveThroughTheContext) {
    // Takes the instance found by Registry::Of instead of the object itself, so the method is
    // looked up in the table of the object's own type.
    eng::reflect::InvokeJson(eng::reflect::Registry::Of(*gauge), "Add", Json(4));
    EXPECT_EQ(gauge->count, 9);
    eng::reflect::InvokeJson(eng::reflect::Registry::Of(*gauge), "SetStance", Json("Strike"));
    EXPECT_EQ(gauge->stance(), Stance::Strike);
    EXPECT_THROW(eng::reflect::InvokeJson(eng::reflect::Registry::Of(*gauge), "Add", Json("x")),
                 MethodError);
}

TEST_F(MethodsTest, PropertiesReadOnlyAndBoxed) {
    gauge->count = 4;
    // With count at 4 the getter returns 4 / 10, and the result arrives boxed as a float.
    EXPECT_FLOAT_EQ(*eng::reflect::GetMember(*gauge, "ratio").As<float>(), 0.4f);
    EXPECT_EQ(*eng::reflect::GetMember(*gauge, "count").As<int>(), 4);
    eng::reflect::SetMember(*gauge, "count", 12);
    EXPECT_EQ(gauge->count, 12);
    eng::reflect::SetMember(*gauge, "stance", Stance::Rest);
    EXPECT_EQ(gauge->stance(), Stance::Rest);
    EXPECT_EQ(*eng::reflect::GetMember(*gauge, "stance").As<Stance>(), Stance::Rest);

    try {
        eng::reflect::SetMember(*gauge, "ratio", 1.0f);
        ADD_FAILURE() << "a getter-only property took a value";
    } catch (const eng::reflect::FieldError& e) {
        EXPECT_EQ(std::string(e.what()), "ratio: is read-only");
    }
    // The JSON route refuses a getter-only property too, not just the boxed one.
    EXPECT_THROW(eng::reflect::SetField(*gauge, "ratio", Json(1.0)), eng::reflect::FieldError);
    EXPECT_THROW(eng::reflect::SetMember(*gauge, "count", "lots"), eng::reflect::FieldError);
    // This value also feeds the check below, where a count of 12 makes the ratio 1.2.
    EXPECT_EQ(gauge->count, 12) << "a value that does not fit leaves the field alone";
    // Templates and saves still see the read-only property's value.
    EXPECT_EQ(eng::reflect::GetFields(*gauge).at("ratio"), Json(1.2f));
}

TEST_F(MethodsTest, TypedMarkersOnMethodsAndProperties) {
    const auto* type = Registry::Find("MtGauge");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> handlers;
    // Covers inherited methods as well as Gauge's own, but no properties, so the marker on ratio
    // does not show up among the handlers.
    for (const auto* m : type->methods())
        if (const auto* marker = m->FindMarker<OnChanged>())
            handlers.push_back(m->name() + "<-" + marker->property);
    EXPECT_EQ(handlers, std::vector<std::string>({"Scale<-OnScaleChanged"}));
    EXPECT_NE(type->FindMethod("Reset")->FindTag("button"), nullptr) << "inherited method";
    // Tags belong to a single method: the one on Reset must not appear on another method of the
    // type.
    EXPECT_EQ(type->FindMethod("Scale")->FindTag("button"), nullptr);
    ASSERT_NE(type->FindField("ratio")->FindMarker<OnChanged>(), nullptr);
    EXPECT_EQ(type->FindField("ratio")->FindMarker<OnChanged>()->property, "OnRatioChanged");
    EXPECT_EQ(type->FindField("count")->FindMarker<OnChanged>(), nullptr);
    std::vector<std::string> names;
    for (const auto* m : type->methods()) names.push_back(m->name());
    // The inherited methods come first, then Gauge's own, each group in the order of its Reflect
    // calls. Reordering those calls changes this list.
    EXPECT_EQ(names, std::vector<std::string>({"Reset", "Count", "Add", "Scale", "Label",
                                               "SetStance", "Follow", "Take", "Echo"}));
}

TEST(ReflectViewModels, ReachedThroughTheirBaseAsTheirOwnType) {
    RegisterAll();
    HeroViewModel hero;
    ViewModel& seen = hero;
    // Looks up the type of the object itself, not of the reference, so the result is the hero's
    // type even though seen is declared as ViewModel.
    auto instance = Registry::Of(seen);
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance.type->name(), "MtHeroViewModel");
    eng::reflect::Invoke(seen, "Heal", 5);
    // Heal adds to the starting 10, so 10 + 5 gives 15, and it is reached although ViewModel has
    // no such method.
    EXPECT_EQ(hero.hp(), 15);
    eng::reflect::SetMember(seen, "hp", 3);
    EXPECT_EQ(hero.hp(), 3);
    EXPECT_EQ(*eng::reflect::GetMember(seen, "title").As<std::string>(), "hero")
        << "virtual getter";
    const auto* base = Registry::Find("MtViewModel");
    // Asking the instance for its base yields the address of the ViewModel part, which is what the
    // reference seen refers to.
    EXPECT_EQ(instance.As(*base), static_cast<void*>(&seen));
    EXPECT_TRUE(instance.type->IsA(*base));
    // The relation holds in one direction only: a hero is a view model, but the base type is not a
    // hero.
    EXPECT_FALSE(base->IsA(*instance.type));

    ViewModel plain;
    EXPECT_EQ(Registry::Of(plain).type, base);
    // The object really is a ViewModel here, so methods of the derived type must not be found on
    // it.
    EXPECT_THROW(eng::reflect::Invoke(plain, "Heal", 1), MethodError);
}

}  // namespace mt
