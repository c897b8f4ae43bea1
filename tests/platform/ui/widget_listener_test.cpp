// Listeners named in templates: widgets of a template call methods of their siblings by
// name, keep those calls through RemoveAllListeners, carry them into clones re-pointed at
// the copy, and a template naming what does not exist fails when it loads.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/reflect/reflect.h"
#include "platform/resources/resources.h"
#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

using eng::log::Level;
using eng::log::TestSink;

// Widget templates are written to a temporary directory, loaded, instantiated and driven, and the
// calls their event entries make are read back from a log. The two behaviours here are the
// receivers: their reflected methods append a line to one vector, so a single comparison checks
// which calls ran, in what order and with which converted arguments. The fixture registers both
// types by name and sets the resource root before a test loads anything. Further tests follow the
// entries through RemoveAllListeners and cloning, and match load errors for broken entries. The
// last one builds an input field in code and checks the order of its submit and end-edit events.
class LtCounterBase : public Behaviour {
  public:
    // Reset is reflected only here, so an entry that names LtCounter and Reset resolves only if
    // method lookup walks up to the base type.
    static void Reflect(reflect::TypeBuilder<LtCounterBase>& t) {
        t.Method("Reset", &LtCounterBase::Reset);
    }
    void Reset() { log.push_back("Reset"); }
    // Kept in the base so that Reset and the derived methods write into the same list and their
    // relative order can be compared.
    std::vector<std::string> log;
};

class LtCounter : public LtCounterBase {
  public:
    static void Reflect(reflect::TypeBuilder<LtCounter>& t) {
        // The base link is what makes Reset reachable through LtCounter. The strings are the names
        // that kShop and the expected error messages use, so renaming one here means changing it
        // there as well.
        t.Base<LtCounterBase>()
            .Method("Add", &LtCounter::Add)
            .Method("SetCount", &LtCounter::SetCount)
            .Method("SetVolume", &LtCounter::SetVolume)
            .Method("SetFlag", &LtCounter::SetFlag)
            .Method("SetLabel", &LtCounter::SetLabel)
            .Method("SetScroll", &LtCounter::SetScroll)
            .Method("Pick", &LtCounter::Pick);
    }
    void Add() { log.push_back("Add"); }
    void SetCount(int n) { log.push_back("SetCount " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 0.25 is logged as "SetVolume 0.250000".
    // The tests pass values that binary floats hold exactly, which keeps the text predictable.
    void SetVolume(float v) { log.push_back("SetVolume " + std::to_string(v)); }
    void SetFlag(bool on) { log.push_back(on ? "SetFlag on" : "SetFlag off"); }
    void SetLabel(const std::string& s) { log.push_back("SetLabel " + s); }
    // Logs y alone: {0, 0.5} becomes "SetScroll 0.500000", and a wrong x would go unnoticed.
    void SetScroll(Vector2 p) { log.push_back("SetScroll " + std::to_string(p.y)); }
    // Keeps the pointer besides logging the name. An object and its clone both log "Pick btn_set",
    // so only the pointer tells which of the two trees the argument came from. A null argument is
    // logged as "Pick null".
    void Pick(GameObject* go) {
        picked = go;
        log.push_back("Pick " + (go ? go->name() : std::string("null")));
    }
    GameObject* picked = nullptr;
};

// A shop panel: a counter and the widgets that drive it, each through the template.
constexpr const char* kShop = R"({
  "rect": {"sizeDelta": [1920, 1080]},
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
  "children": [
    {"name": "counter", "rect": {}, "components": [{"type": "LtCounter"}]},
    {"name": "btn_add", "rect": {"anchoredPosition": [-400, 0], "sizeDelta": [200, 80]},
     "components": [{"type": "Image"},
                    {"type": "Button", "fields": {"onClick": [
                        {"target": "@counter", "component": "LtCounter", "method": "Add"}]}}]},
    {"name": "btn_set", "rect": {"anchoredPosition": [400, 0], "sizeDelta": [200, 80]},
     "components": [{"type": "Button", "fields": {"onClick": [
                        {"target": "@counter", "component": "LtCounter", "method": "SetCount", "argument": 5},
                        {"target": "@counter", "component": "LtCounter", "method": "Pick", "argument": "@btn_set"},
                        {"target": "@counter", "component": "LtCounter", "method": "Reset",
                         "comment": "inherited from the base"}]}}]},
    {"name": "volume", "rect": {}, "components": [{"type": "Slider", "fields": {"onValueChanged": [
        {"target": "@counter", "component": "LtCounter", "method": "SetVolume"}]}}]},
    {"name": "bar", "rect": {}, "components": [{"type": "Scrollbar", "fields": {"onValueChanged": [
        {"target": "@counter", "component": "LtCounter", "method": "SetVolume"}]}}]},
    {"name": "mute", "rect": {}, "components": [{"type": "Toggle", "fields": {"onValueChanged": [
        {"target": "@counter", "component": "LtCounter", "method": "SetFlag"}]}}]},
    {"name": "sort", "rect": {}, "components": [{"type": "Dropdown", "fields": {
        "options": [{"text": "Name"}, {"text": "Level"}, {"text": "Rarity"}],
        "onValueChanged": [{"target": "@counter", "component": "LtCounter", "method": "SetCount"}]}}]},
    {"name": "search", "rect": {}, "components": [{"type": "InputField", "fields": {
        "onValueChanged": [{"target": "@counter", "component": "LtCounter", "method": "SetLabel"}],
        "onEndEdit": [{"target": "@counter", "component": "LtCounter", "method": "SetLabel", "argument": "done"}],
        "onSubmit": [{"target": "@counter", "component": "LtCounter", "method": "Add"}]}}]},
    {"name": "list", "rect": {}, "components": [{"type": "ScrollRect", "fields": {"onValueChanged": [
        {"target": "@counter", "component": "LtCounter", "method": "SetScroll"}]}}]}
  ]})";

class WidgetListenerTest : public UiTest {
  protected:
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files. Both behaviours have to be registered before a template is loaded,
    // because the loader looks component types up by name and reports an unknown one as an error.
    WidgetListenerTest()
        : dir_(std::filesystem::temp_directory_path() / ("ui_lst_" + std::to_string(::getpid()))) {
        RegisterTypes();
        reflect::Registry::Register<LtCounterBase>("LtCounterBase");
        reflect::Registry::Register<LtCounter>("LtCounter");
        std::filesystem::create_directories(dir_);
        Resources::SetRoot(dir_);
    }
    // The fixture is built anew for each test, so templates written by one test are gone before
    // the next one starts.
    ~WidgetListenerTest() override { std::filesystem::remove_all(dir_); }
    // Parent directories are created first because an ofstream does not make them. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and the file is complete
    // when a load follows.
    void Write(const std::string& rel, const std::string& body) {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << body;
    }
    // The path has to name an existing object, since the result of Find is used without a check.
    // It is resolved below the given root, so the same path reaches the original's widget or the
    // clone's, depending on which root is passed.
    template <class T>
    static T* Get(GameObject* root, const char* path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<T>();
    }
    std::filesystem::path dir_;
};

TEST_F(WidgetListenerTest, TemplateWidgetsCallMethodsOfTheirSiblings) {
    Write("Dialog/shop.prefab.json", kShop);
    auto tpl = Resources::Load<GameObjectTemplate>("Dialog/shop");
    ASSERT_NE(tpl, nullptr);
    GameObject* shop = Instantiate(tpl);
    ASSERT_NE(shop, nullptr);
    Frame();
    auto* counter = Get<LtCounter>(shop, "counter");

    // This click goes through pointer input; btn_add has an Image for the tap to land on. btn_set
    // has none, so its event is invoked directly below.
    Tap(*shop->transform()->Find("btn_add")->gameObject());
    // One Invoke runs the three entries in the order the template lists them. A click carries no
    // value, so SetCount gets its 5 and Pick its object from the "argument" keys.
    Get<Button>(shop, "btn_set")->onClick().Invoke();
    // Entries without an "argument" receive the value of the event: the setter changes the slider
    // from its initial value, the event fires with 0.25, and SetVolume is called with it.
    Get<Slider>(shop, "volume")->SetValue(0.25f);
    Get<Scrollbar>(shop, "bar")->SetValue(0.75f);
    Get<Toggle>(shop, "mute")->SetIsOn(true);
    // The event hands over the chosen index as an int, which is why SetCount can take it; 2 is the
    // last of the three options.
    Get<Dropdown>(shop, "sort")->SetValue(2);
    auto* search = Get<InputField>(shop, "search");
    search->SetText("dra");
    // Add takes no parameter, so the submitted text is dropped and the call still goes through.
    search->onSubmit().Invoke("dra");
    // Here the entry has a fixed argument, and it wins over the event's own value: the log shows
    // "SetLabel done", not "SetLabel dra".
    search->onEndEdit().Invoke("dra");
    Get<ScrollRect>(shop, "list")->onValueChanged().Invoke({0, 0.5f});

    // The whole log is compared, so a missing, repeated or reordered notification fails the test,
    // not just a wrong value.
    const std::vector<std::string> expected = {
        "Add",        "SetCount 5",         "Pick btn_set",
        "Reset",      "SetVolume 0.250000", "SetVolume 0.750000",
        "SetFlag on", "SetCount 2",         "SetLabel dra",
        "Add",        "SetLabel done",       "SetScroll 0.500000"};
    EXPECT_EQ(counter->log, expected);
    EXPECT_EQ(counter->picked, shop->transform()->Find("btn_set")->gameObject());
}

TEST_F(WidgetListenerTest, NamedListenersSurviveRemoveAllListenersAndFollowClones) {
    Write("Dialog/shop.prefab.json", kShop);
    GameObject* shop = Instantiate(Resources::Load<GameObjectTemplate>("Dialog/shop"));
    ASSERT_NE(shop, nullptr);
    auto* button = Get<Button>(shop, "btn_set");
    int runtime = 0;
    button->onClick().AddListener([&] { ++runtime; });
    // The count covers the three entries from the template and leaves out the lambda added just
    // above.
    EXPECT_EQ(button->onClick().GetPersistentEventCount(), 3);
    button->onClick().RemoveAllListeners();
    // After the removal the lambda stays silent, while the template's entries still run and leave
    // three lines in the counter's log.
    button->onClick().Invoke();
    EXPECT_EQ(runtime, 0);
    auto* counter = Get<LtCounter>(shop, "counter");
    EXPECT_EQ(counter->log.size(), 3u);

    // Clones the live object rather than the template, so the calls have to be re-pointed from the
    // original's children to the copy's.
    GameObject* copy = Object::Instantiate(shop);
    ASSERT_NE(copy, nullptr);
    auto* copyCounter = Get<LtCounter>(copy, "counter");
    // Cleared so that the comparison below holds whether or not cloning carried over the three
    // lines already logged.
    copyCounter->log.clear();
    Get<Button>(copy, "btn_set")->onClick().Invoke();
    Get<Slider>(copy, "volume")->SetValue(0.5f);
    EXPECT_EQ(counter->log.size(), 3u) << "the original hears nothing of the copy";
    EXPECT_EQ(copyCounter->log, (std::vector<std::string>{"SetCount 5", "Pick btn_set", "Reset",
                                                          "SetVolume 0.500000"}));
    // The reference argument points into the copy too.
    EXPECT_EQ(copyCounter->picked, copy->transform()->Find("btn_set")->gameObject());

    // The calls write back as a template names them.
    reflect::ObjectContext names(*copy);
    // The context is rooted at the copy, which lets object pointers be written as "@name" again.
    // The "comment" key that kShop puts on the Reset entry is absent from the result, and the
    // inherited Reset is still written under LtCounter.
    EXPECT_EQ(reflect::GetField(*Get<Button>(copy, "btn_set"), "onClick", &names),
              reflect::Json::parse(R"([
                {"target": "@counter", "component": "LtCounter", "method": "SetCount", "argument": 5},
                {"target": "@counter", "component": "LtCounter", "method": "Pick", "argument": "@btn_set"},
                {"target": "@counter", "component": "LtCounter", "method": "Reset"}])"));
}

TEST_F(WidgetListenerTest, TemplatesNamingWhatDoesNotExistFailWhenLoaded) {
    struct Case {
        // Serves both as the trace label and as the template's file name, so it has to be unique
        // and valid in a path.
        const char* name;
        const char* widget;  // a component on "w"
        const char* member;
        const char* entry;
        // Matched as a substring, so a case can pin just the part that matters; "bad_argument"
        // stops at "expects" and leaves the rest of the wording free.
        const char* message;
    };
    // The [0] in the messages is the entry's index in its event's list. An "argument" for a method
    // without parameters is an error ("takes_none"), although an event's own value is dropped
    // silently for such a method, as the onSubmit entry in kShop shows.
    const std::vector<Case> cases = {
        {"missing_method", "Button", "onClick",
         R"({"target": "@counter", "component": "LtCounter", "method": "Buy"})",
         "onClick[0]: LtCounter has no method 'Buy'"},
        {"unknown_type", "Button", "onClick",
         R"({"target": "@counter", "component": "LtShop", "method": "Add"})",
         "onClick[0]: unknown component type 'LtShop'"},
        {"unknown_path", "Toggle", "onValueChanged",
         R"({"target": "@nowhere", "component": "LtCounter", "method": "SetFlag"})",
         "onValueChanged[0]: no object at '@nowhere'"},
        {"no_such_component", "Button", "onClick",
         R"({"target": "@w", "component": "LtCounter", "method": "Add"})",
         "onClick[0]: '@w' has no LtCounter"},
        {"bad_argument", "Button", "onClick",
         R"({"target": "@counter", "component": "LtCounter", "method": "SetCount", "argument": "five"})",
         "onClick[0].argument: expects"},
        {"needs_argument", "Button", "onClick",
         R"({"target": "@counter", "component": "LtCounter", "method": "SetCount"})",
         "LtCounter.SetCount needs an argument"},
        {"takes_none", "Slider", "onValueChanged",
         R"({"target": "@counter", "component": "LtCounter", "method": "Add", "argument": 1})",
         "LtCounter.Add takes no argument"},
        {"event_does_not_fit", "Toggle", "onValueChanged",
         R"({"target": "@counter", "component": "LtCounter", "method": "SetScroll"})",
         "LtCounter.SetScroll takes Vector2, the event gives bool"},
        {"unknown_key", "InputField", "onSubmit",
         R"({"target": "@counter", "component": "LtCounter", "methd": "Add"})",
         "onSubmit[0]: unknown key 'methd'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("Broken/") + c.name;
        // Builds a root with two children, the counter and "w". The case supplies the component on
        // "w", the event field and its single entry, so that entry is the one thing wrong with the
        // template.
        Write(path + ".prefab.json", std::string(R"({"rect": {}, "children": [
                 {"name": "counter", "components": [{"type": "LtCounter"}]},
                 {"name": "w", "components": [{"type": ")") +
                                         c.widget + R"(", "fields": {")" + c.member + R"(": [)" +
                                         c.entry + "]}}]}]}");
        // Created afresh in each round, so the count below covers the errors of this one load.
        TestSink sink;
        EXPECT_EQ(Resources::Load<GameObjectTemplate>(path), nullptr);
        // Has to be an ASSERT: the next line takes the last record, which must exist. Exactly one
        // error also means that a single broken entry is not reported twice.
        ASSERT_EQ(sink.Count(Level::Error), 1u);
        const std::string message = sink.Records().back().message;
        EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(WidgetListenerTest, ReturnSubmitsThenEndsTheEditAndTappingAwayOnlyEndsIt) {
    GameObject* canvas = MakeCanvas("canvas");
    auto* field =
        MakeImage("input", canvas, {0, 200}, {600, 80})->gameObject()->AddComponent<InputField>();
    // Both events append to one vector, which makes their relative order visible.
    std::vector<std::string> seen;
    field->onSubmit().AddListener([&](const std::string& t) { seen.push_back("submit " + t); });
    field->onEndEdit().AddListener([&](const std::string& t) { seen.push_back("end " + t); });
    // Text only waits in the queue until DrainInput delivers it, so each step drains before the
    // next one begins.
    auto type = [&](const std::string& text) {
        Input().queue().PushText(text);
        DrainInput(runtime_);
    };
    Tap(*field->gameObject());
    type("ok");
    Input().queue().PushKeyPress(input::KeyCode::Return);
    DrainInput(runtime_);
    // Return ended the edit, so the field has to be tapped again before it takes text. It still
    // holds "ok", and the "!" is appended to give "ok!".
    Tap(*field->gameObject());
    type("!");
    // The field spans about x 660 to 1260 and y 700 to 780, so this tap misses it and ends the
    // edit without a submit.
    TapAt({10, 10});
    EXPECT_EQ(seen, (std::vector<std::string>{"submit ok", "end ok", "end ok!"}));
    Object::DestroyImmediate(canvas);
}

}  // namespace
}  // namespace eng::ui::testing
