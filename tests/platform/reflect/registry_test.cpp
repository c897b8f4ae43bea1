/*
 * Exercises a process-wide table that maps names and C++ types to field descriptions, and uses it
 * to create components, list and write fields, and read binding markers. The small Behaviour
 * classes describe their members in a static Reflect. The fixture registers three of them before
 * each test, on top of two registered at program start, so the tests depend on repeated
 * registration being harmless. Game objects live in the fixture's World, which is rebuilt for each
 * test, while registry entries stay for the whole run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::Ref;
using eng::World;
using eng::reflect::FieldKind;
using eng::reflect::FieldsOf;
using eng::reflect::Registry;
using eng::reflect::TypeBuilder;

// The smallest useful target: one field, so a repeated registration that appended instead of
// returning the old entry would show as a count of 2.
class RegLabel : public Behaviour {
  public:
    std::string text;
    static void Reflect(TypeBuilder<RegLabel>& t) { t.Field("text", &RegLabel::text); }
};

// A base with fields of its own, and a derived type that declares it.
class RegWidget : public Behaviour {
  public:
    static void Reflect(TypeBuilder<RegWidget>& t) {
        t.Field("width", &RegWidget::width_).Field("height", &RegWidget::height_);
    }
    // Copies the width as it stands when Awake runs, which gives tests a trace of the call: -1
    // before, 10 after.
    void Awake() override { awakeWidth = width_; }
    float width() const { return width_; }
    float awakeWidth = -1;

  protected:
    float width_ = 10;
    float height_ = 20;
};

class RegPanel : public RegWidget {
  public:
    static void Reflect(TypeBuilder<RegPanel>& t) {
        // Base links the parent's table, so width and height are listed ahead of the four fields
        // added here. Bind with a path alone leaves its flags at their defaults, while label sets
        // all three. BindMember names no path, so the target is the field's own name.
        t.Base<RegWidget>()
            .Field("title", &RegPanel::title_, eng::reflect::Bind("head/txt_title"))
            .Field("close", &RegPanel::close_, eng::reflect::BindMember(false),
                   eng::reflect::Tag("sound", "se_click"))
            .Field("label", &RegPanel::label_, eng::reflect::Bind("MainCanvas", false, true, false))
            .Field("width", &RegPanel::shadowWidth_);  // hides the base's field by name
    }
    Ref<RegLabel> title_;
    Ref<RegLabel> close_;
    // A raw pointer next to the two Ref members, so that both ways of holding a reference are
    // tested.
    RegLabel* label_ = nullptr;
    // An int where the base's width is a float: a write that reached the wrong one of the two
    // would show.
    int shadowWidth_ = 0;
};

// Declares a base that nobody registers.
class RegOrphanBase : public Behaviour {};
class RegOrphan : public RegOrphanBase {
  public:
    static void Reflect(TypeBuilder<RegOrphan>& t) {
        // Naming the base here does not fail by itself; the missing entry matters when the
        // inherited fields are gathered.
        t.Base<RegOrphanBase>().Field("n", &RegOrphan::n);
    }
    int n = 0;
};

class RegAbstract : public Behaviour {
  public:
    // Being pure virtual, this keeps the class from being constructed, so the registry can
    // describe the type but not make one.
    virtual void Act() = 0;
};

// Registered when the program starts.
class RegStatic : public Behaviour {
public:
    static void Reflect(TypeBuilder<RegStatic>& t) { t.Field("n", &RegStatic::n); }
    int n = 0;
};
// Both macros run during static initialisation, before main. RegLabel is registered once more in
// SetUp, under the same name, because a different name would throw.
ENG_REFLECT_REGISTER(RegStatic)
ENG_REFLECT_REGISTER_AS(RegLabel, "RegLabel")

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs before each test, while the entries of earlier tests are still there. From the
        // second test on these calls find their types already registered and must accept that.
        Registry::Register<RegLabel>("RegLabel");
        Registry::Register<RegWidget>("RegWidget");
        Registry::Register<RegPanel>("RegPanel");
    }
    World world;
};

TEST_F(RegistryTest, FindsTypesByNameAndByCppType) {
    const auto* byName = Registry::Find("RegPanel");
    ASSERT_NE(byName, nullptr);
    // Compares addresses, not contents: both look-ups must lead to one shared entry, which lets
    // callers compare types by pointer.
    EXPECT_EQ(byName, Registry::Find<RegPanel>());
    EXPECT_EQ(byName->name(), "RegPanel");
    EXPECT_TRUE(byName->isComponent());
    EXPECT_TRUE(byName->isBehaviour());
    EXPECT_TRUE(byName->creatable());
    EXPECT_EQ(Registry::Find("NoSuchType"), nullptr);
    auto names = Registry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "RegLabel"), names.end());
}

TEST_F(RegistryTest, StaticRegistrationRunsBeforeTests) {
    const auto* t = Registry::Find("RegStatic");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->FindField("n"), nullptr);
    // Registered by the macro and again by SetUp, yet still one field: the second call did not add
    // "text" again.
    EXPECT_EQ(Registry::Find("RegLabel")->ownFields().size(), 1u);
}

TEST_F(RegistryTest, RegisteringAgainIsIdempotentAndClashesThrow) {
    const auto& first = Registry::Register<RegLabel>("RegLabel");
    // The address is unchanged as well, so pointers kept from an earlier Find survive a repeated
    // registration.
    EXPECT_EQ(&first, Registry::Find("RegLabel"));
    EXPECT_EQ(first.ownFields().size(), 1u);
    // Names and types pair one to one. The first call offers a second type for a taken name, the
    // second a second name for a known type; both throw instead of replacing the entry.
    EXPECT_THROW(Registry::Register<RegWidget>("RegLabel"), std::logic_error);  // name taken
    EXPECT_THROW(Registry::Register<RegLabel>("OtherName"), std::logic_error);  // type has a name
}

TEST_F(RegistryTest, CreateAddsTheComponentByName) {
    GameObject* go = GameObject::Create("host");
    eng::Component* c = Registry::Create("RegPanel", *go);
    ASSERT_NE(c, nullptr);
    auto* panel = go->GetComponent<RegPanel>();
    EXPECT_EQ(c, panel);
    EXPECT_EQ(panel->awakeWidth, 10);  // active object: Awake ran at once
    EXPECT_EQ(Registry::TypeOf(*c), Registry::Find("RegPanel"));
    // An unknown name gives null and no exception, so callers have to check the result.
    EXPECT_EQ(Registry::Create("NoSuchType", *go), nullptr);
    // Instantiate copies by-name components like any other.
    GameObject* copy = eng::Object::Instantiate(go);
    EXPECT_NE(copy->GetComponent<RegPanel>(), nullptr);
}

TEST_F(RegistryTest, TypesThatCannotBeMadeByNameSayso) {
    Registry::Register<RegAbstract>("RegAbstract");
    EXPECT_FALSE(Registry::Find("RegAbstract")->creatable());
    // Nothing here registers Transform or RectTransform; the engine's own types are expected to be
    // present already.
    const auto* transform = Registry::Find("Transform");
    ASSERT_NE(transform, nullptr);
    EXPECT_FALSE(transform->creatable());
    ASSERT_NE(Registry::Find("RectTransform"), nullptr);
    GameObject* go = GameObject::Create("host");
    // A known type that cannot be created answers like an unknown name: null. Telling the two
    // apart takes Find and creatable.
    EXPECT_EQ(Registry::Create("Transform", *go), nullptr);
    EXPECT_EQ(Registry::Create("RegAbstract", *go), nullptr);
    // Not being creatable does not stop look-up: the entry still finds the transform the object
    // already has.
    EXPECT_EQ(transform->FindOn(*go), go->transform());
}

TEST_F(RegistryTest, InheritedFieldsComeFirst) {
    // The list holds "width" twice, at index 0 from the base and at index 5 from the panel. Hiding
    // affects look-up by name, not listing.
    const auto* panel = Registry::Find<RegPanel>();
    std::vector<std::string> names;
    for (const auto* f : panel->fields()) names.push_back(f->name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"width", "height", "title", "close", "label", "width"}));

    GameObject* go = GameObject::Create("host");
    auto* p = go->AddComponent<RegPanel>();
    auto views = FieldsOf(*p);
    // The views follow the same order as fields(), so views[0] is the base's float. Stop here on a
    // wrong count, since the next step indexes into the list.
    ASSERT_EQ(views.size(), 6u);
    // Base fields reach the base part of the object.
    views[0].Read(55.0f);
    EXPECT_EQ(p->width(), 55.0f);
    // By name, the derived field hides the base one.
    eng::reflect::SetField(*p, "width", 7);
    // The 7 lands in the derived int and the 55 written through views[0] stays in the base float,
    // so the two fields do not share storage.
    EXPECT_EQ(p->shadowWidth_, 7);
    EXPECT_EQ(p->width(), 55.0f);
    EXPECT_EQ(panel->FindField("height")->kind(), FieldKind::Float);
}

TEST_F(RegistryTest, AnUnregisteredBaseIsReportedWhenFieldsAreListed) {
    // Registration succeeds although the base is unknown; the check waits until fields() walks up
    // to it. A derived type can therefore be registered ahead of its base.
    Registry::Register<RegOrphan>("RegOrphan");
    EXPECT_THROW(Registry::Find<RegOrphan>()->fields(), std::logic_error);
}

TEST_F(RegistryTest, MarkersDescribeBinding) {
    const auto* panel = Registry::Find<RegPanel>();
    const auto* title = panel->FindField("title");
    ASSERT_EQ(title->binds().size(), 1u);
    // Target receives the field's name and uses it when the marker has no path. Here the path
    // wins, so "title" is ignored.
    EXPECT_EQ(title->binds()[0].Target("title"), "head/txt_title");
    EXPECT_TRUE(title->binds()[0].searchChildren);
    EXPECT_TRUE(title->binds()[0].applyDefaults);

    const auto* close = panel->FindField("close");
    ASSERT_EQ(close->binds().size(), 1u);
    EXPECT_EQ(close->binds()[0].Target("close"), "close");  // the member's own name
    EXPECT_FALSE(close->binds()[0].logMissing);
    // The tag is a marker but not a bind: close carries two markers while binds() counts one.
    ASSERT_TRUE(close->HasMarker("sound"));
    EXPECT_EQ(close->FindMarker("sound")->value, "se_click");

    const auto& label = panel->FindField("label")->binds().at(0);
    EXPECT_FALSE(label.searchChildren);
    EXPECT_FALSE(label.applyDefaults);
    EXPECT_TRUE(label.logMissing);
    EXPECT_TRUE(panel->FindField("height")->binds().empty());
}

TEST_F(RegistryTest, ReferenceFieldsTellWhatABinderNeeds) {
    const auto* panel = Registry::Find<RegPanel>();
    const auto& title = panel->FindField("title")->type();
    // Must hold before title.object is used below, as the look-up and add functions hang off that
    // description.
    ASSERT_EQ(title.kind, FieldKind::ObjectRef);
    EXPECT_TRUE(title.object->component);
    EXPECT_FALSE(title.object->gameObject);

    // Get-or-add through the target type, then store through the field.
    GameObject* host = GameObject::Create("host");
    GameObject* child = GameObject::Create("head", host->transform());
    auto* p = host->AddComponent<RegPanel>();
    // Null until the label has been added, which is how a binder knows that it must call add.
    EXPECT_EQ(title.object->find(*child), nullptr);
    eng::Component* added = title.object->add(*child);
    ASSERT_NE(added, nullptr);
    auto view = *eng::reflect::FieldOf(*p, "title");
    EXPECT_TRUE(view.SetObject(added));
    EXPECT_EQ(p->title_.get(), child->GetComponent<RegLabel>());
    // Returns the same component pointer that went in, so a caller can compare references without
    // knowing the field's C++ type.
    EXPECT_EQ(view.GetObject(), added);
    // A wrong type is refused and changes nothing; null clears.
    EXPECT_FALSE(view.SetObject(child));
    EXPECT_EQ(p->title_.get(), added);
    EXPECT_TRUE(view.SetObject(nullptr));
    EXPECT_EQ(p->title_.get(), nullptr);
    // Raw pointer fields work the same way.
    auto raw = *eng::reflect::FieldOf(*p, "label");
    EXPECT_TRUE(raw.SetObject(added));
    EXPECT_EQ(p->label_, added);
    // Address checks the requested type against the field: the exact pointer type gives the
    // member's address, int gives null.
    EXPECT_EQ(raw.Address<RegLabel*>(), &p->label_);
    EXPECT_EQ(raw.Address<int>(), nullptr);
}

}  // namespace
