/*
 * Loads templates from JSON fixtures, instantiates them and inspects the object trees that result.
 * The checks follow two stages: loading reports malformed files, unknown names, missing paths and
 * cycles by returning null with one error, while Instantiate builds the objects, fills their
 * fields, resolves "@" references within the new instance and then lets Awake run. RegisterTypes
 * has to run before a load, since templates name their component types as strings. Objects are
 * found again through Child() by their path below the root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "template_types.h"

namespace {

using eng::GameObject;
using eng::GameObjectTemplate;
using eng::RectTransform;
using eng::Resources;
using eng::Vector2;
using eng::Vector3;
using eng::log::Level;
using eng::log::TestSink;
using tpltest::TplButton;
using tpltest::TplDialog;
using tpltest::TplLabel;

eng::RuntimeOptions TemplateOptions() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    o.resourcesPath = tpltest::FixtureRoot();
    return o;
}

// Looks up a descendant by a slash-separated path such as body/btn_ok and returns null if there is
// none. Several callers use the result unchecked, so a renamed fixture object would crash the test
// and not just fail it.
GameObject* Child(GameObject* go, const std::string& path) {
    eng::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override { tpltest::RegisterTypes(); }
    // Uses EXPECT because an ASSERT can only return from a void function. A failed load is
    // therefore reported here and still handed to the caller as null.
    std::shared_ptr<GameObjectTemplate> Sample() {
        auto t = Resources::Load<GameObjectTemplate>("Dialog/sample");
        EXPECT_NE(t, nullptr);
        return t;
    }
    eng::Runtime runtime{TemplateOptions()};
};

TEST_F(TemplateTest, BuildsTheTreeWithTransforms) {
    auto tmpl = Sample();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->name(), "sample");
    EXPECT_EQ(tmpl->rootName(), "dlg_sample");
    EXPECT_TRUE(tmpl->isRect());
    GameObject* root = eng::Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    // An instance takes the root's name plus (Clone); rootName() above stays the plain one.
    EXPECT_EQ(root->name(), "dlg_sample(Clone)");
    EXPECT_EQ(root->tag(), "Dialog");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->parentObject(), nullptr);
    ASSERT_NE(root->rectTransform(), nullptr);
    EXPECT_EQ(root->rectTransform()->anchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(root->rectTransform()->sizeDelta(), (Vector2{0, 0}));

    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->GetChildObject(0)->name(), "head");
    EXPECT_NE(Child(root, "head")->rectTransform(), nullptr);  // a rect parent's kind
    GameObject* button = Child(root, "body/btn_ok");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->rectTransform(), nullptr);
    // Size and position come from two places: the override replaces the position it names and
    // leaves the nested template's 160 by 40 alone.
    EXPECT_EQ(button->rectTransform()->sizeDelta(),
              (Vector2{160, 40}));  // from the nested template
    EXPECT_EQ(button->rectTransform()->anchoredPosition(), (Vector2{0, -50}));  // the override
    GameObject* hidden = Child(root, "body/hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->rectTransform(), nullptr);  // "transform": a plain one
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(hidden->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TemplateTest, SetsFieldsAndResolvesReferencesInsideEachInstance) {
    auto tmpl = Sample();
    GameObject* first = eng::Instantiate(tmpl);
    // A second instance shows that references point into their own tree; with one alone, a
    // reference resolved once and then reused would pass.
    GameObject* second = eng::Instantiate(tmpl);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (GameObject* root : {first, second}) {
        auto* dialog = root->GetComponent<TplDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->width, 320);  // a base field
        EXPECT_EQ(dialog->kind, TplDialog::Kind::Warning);
        EXPECT_EQ(dialog->speed, 1.5f);
        EXPECT_EQ(dialog->ok.get(), Child(root, "body/btn_ok")->GetComponent<TplButton>());
        EXPECT_EQ(dialog->body.get(), Child(root, "body"));
        auto* title = Child(root, "head/title")->GetComponent<TplLabel>();
        EXPECT_EQ(dialog->title.get(), title);
        EXPECT_EQ(title->text, "Sample");
        EXPECT_EQ(title->color, eng::Color(1, 0, 0, 1));
        ASSERT_EQ(dialog->labels.size(), 2u);
        EXPECT_EQ(dialog->labels[1].get(),
                  Child(root, "body/btn_ok/Text")->GetComponent<TplLabel>());
        ASSERT_NE(dialog->notes, nullptr);
        // Assets are shared, unlike component references: both instances hold the same cached
        // text.
        EXPECT_EQ(dialog->notes, Resources::Load<eng::TextAsset>("Text/hello"));
    }
    EXPECT_NE(first->GetComponent<TplDialog>()->ok.get(),
              second->GetComponent<TplDialog>()->ok.get());
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnReferences) {
    GameObject* root = eng::Instantiate(Sample());
    GameObject* button = Child(root, "body/btn_ok");
    auto* b = button->GetComponent<TplButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->label.get(),
              Child(button, "Text")->GetComponent<TplLabel>());  // "@Text" from the button
    EXPECT_EQ(b->label->text, "OK");
    // The override's extra component, disabled.
    auto* extra = button->GetComponent<TplLabel>();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->text, "extra");
    EXPECT_FALSE(extra->enabled());
    EXPECT_EQ(extra->awakes, 1);  // Awake runs for disabled behaviours too

    // A template whose root is a nested template, with more children.
    auto big = Resources::Load<GameObjectTemplate>("Dialog/nested_root");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->isRect());
    GameObject* made = eng::Instantiate(big);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "big_button(Clone)");
    ASSERT_EQ(made->childCount(), 2);
    // Children of the nested template come first, then those the outer file adds.
    EXPECT_EQ(made->GetChildObject(0)->name(), "Text");
    EXPECT_EQ(made->GetChildObject(1)->name(), "icon");
    EXPECT_EQ(made->GetComponent<TplButton>()->label.get(),
              Child(made, "Text")->GetComponent<TplLabel>());
}

TEST_F(TemplateTest, AwakeSeesFinishedObjects) {
    GameObject* root = eng::Instantiate(Sample());
    auto* dialog = root->GetComponent<TplDialog>();
    EXPECT_TRUE(dialog->awoken);
    // These checks hold only if the objects exist and their fields are set before Awake runs:
    // titleTextAtAwake reads the text of a different component.
    EXPECT_TRUE(dialog->okAtAwake);
    EXPECT_EQ(dialog->kindAtAwake, TplDialog::Kind::Warning);
    EXPECT_EQ(dialog->titleTextAtAwake, "Sample");  // other components' fields too
    // Exactly one: a count of 0 would be a missed Awake and 2 a repeated one.
    for (auto* label : root->GetComponentsInChildren<TplLabel>(true)) EXPECT_EQ(label->awakes, 1);
}

TEST_F(TemplateTest, AnInactiveRootWaitsForActivation) {
    auto tmpl = Resources::Load<GameObjectTemplate>("Dialog/inactive");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->rootName(), "inactive");  // the file's name
    GameObject* root = eng::Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());
    auto* label = root->GetComponent<TplLabel>();
    // Fields are set at build time even though Awake has to wait, so the text is there while the
    // count is still 0.
    EXPECT_EQ(label->awakes, 0);
    EXPECT_EQ(label->text, "later");
    root->SetActive(true);
    EXPECT_EQ(label->awakes, 1);
}

TEST_F(TemplateTest, InstantiatesUnderAParentOrAtAPlace) {
    auto tmpl = Resources::Load<GameObjectTemplate>("Common/Button");
    GameObject* canvas = GameObject::CreateUI("canvas");
    // The canvas is moved off the origin so that local and world positions differ. The child has
    // to keep 0, 0, 0 relative to it, not to the world.
    canvas->transform()->SetLocalPosition({100, 0, 0});
    GameObject* under = eng::Instantiate(tmpl, canvas->transform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->parentObject(), canvas);
    EXPECT_EQ(under->transform()->localPosition(), (Vector3{0, 0, 0}));

    GameObject* placed = tmpl->Instantiate({5, 6, 0}, eng::Quaternion::Euler(0, 0, 90));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->position(), (Vector3{5, 6, 0}));
    // The angle goes from Euler to quaternion and back in floating point, so it is compared with a
    // tolerance.
    EXPECT_NEAR(placed->transform()->eulerAngles().z, 90.0f, 1e-3);
    // A null template is accepted and gives null.
    EXPECT_EQ(eng::Instantiate(std::shared_ptr<GameObjectTemplate>()), nullptr);
}

TEST_F(TemplateTest, BrokenTemplatesGiveNullAndOneClearError) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Each message is a fragment that must occur in the log. Many tell where in the file the
    // trouble is, for example components[0] of unknown_type/a. These files fail while loading,
    // before any object is built.
    const std::vector<Case> cases = {
        {"Broken/bad_json", "invalid JSON"},
        {"Broken/unknown_type",
         "at 'unknown_type/a': components[0]: unknown component type 'NoSuchType'"},
        {"Broken/unknown_field", "TplLabel has no field 'colour'"},
        {"Broken/bad_enum",
         "kind: unknown tpltest::TplDialog::Kind name 'Huge' (expected one of: Info, Warning)"},
        {"Broken/missing_ref", "body: no object at '@nowhere'"},
        {"Broken/missing_nested", "nested template 'Common/Nope'"},
        {"Broken/missing_asset", "notes: no eng::TextAsset at 'Text/nope'"},
        {"Broken/unknown_key", "at 'x': unknown key 'colour'"},
        {"Broken/cycle_a", "depends on itself: Broken/cycle_a -> Broken/cycle_b -> Broken/cycle_a"},
        {"Broken/rect_and_transform", "either \"transform\" or \"rect\""},
        {"Broken/bad_vector", "transform.position: expects a Vector3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TestSink sink;
        EXPECT_EQ(Resources::Load<GameObjectTemplate>(c.path), nullptr);
        // One error even where the trouble lies in a nested template or a cycle, and the path in
        // it is the one asked for.
        ASSERT_EQ(sink.Count(Level::Error), 1u);
        auto record = sink.Records().back();
        EXPECT_NE(record.message.find("'" + std::string(c.path) + "'"), std::string::npos)
            << record.message;
        EXPECT_NE(record.message.find(c.message), std::string::npos) << record.message;
    }
}

TEST_F(TemplateTest, AFieldThatFailsAtBuildTimeIsLoggedAndTheRestStands) {
    auto tmpl = Resources::Load<GameObjectTemplate>("Dialog/wrong_component");
    ASSERT_NE(tmpl, nullptr);  // the path exists; the component is only missing when built
    TestSink sink;
    GameObject* root = eng::Instantiate(tmpl);
    ASSERT_NE(root, nullptr);
    auto* dialog = root->GetComponent<TplDialog>();
    // The failed reference stays null while speed is still set, so one bad field does not discard
    // the object or its other fields.
    EXPECT_EQ(dialog->ok.get(), nullptr);
    EXPECT_EQ(dialog->speed, 2.0f);
    ASSERT_EQ(sink.Count(Level::Error), 1u);
    EXPECT_TRUE(sink.Contains("ok: '@head' has no tpltest::TplButton"));
}

TEST_F(TemplateTest, TemplatesCanBeMadeInCode) {
    // JSON given in code takes the same form as a file: a root with components and children.
    auto tmpl = GameObjectTemplate::FromJson(eng::reflect::Json::parse(
        R"({"name": "made", "components": [{"type": "TplLabel", "fields": {"text": "hi"}}],
                                     "children": [{"name": "kid"}]})"));
    GameObject* root = tmpl->Instantiate();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<TplLabel>()->text, "hi");
    EXPECT_NE(Child(root, "kid"), nullptr);
    // Nothing to nest from.
    EXPECT_THROW(
        GameObjectTemplate::FromJson(eng::reflect::Json::parse(R"({"template": "Common/Button"})")),
        eng::AssetError);
}

}  // namespace
