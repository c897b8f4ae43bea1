/*
 * Small behaviours whose reflected fields cover several kinds of value a template can fill: text,
 * colour, numbers, an enum, references to objects and components, a list and an asset.
 * RegisterTypes() makes them known by name and has to run before a template that uses them is
 * loaded. Members left out of Reflect record what happened in Awake, for the tests to read.
 */
#pragma once
// Component types the resource tests build from templates.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"
#include "platform/resources/text_asset.h"

namespace tpltest {

class TplLabel : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<TplLabel>& t) {
        t.Field("text", &TplLabel::text).Field("color", &TplLabel::color);
    }
    void Awake() override { ++awakes; }
    std::string text;
    eng::Color color = eng::Color::white();
    // Not reflected, so it counts Awake calls and nothing from a template.
    int awakes = 0;
};

class TplButton : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<TplButton>& t) {
        t.Field("label", &TplButton::label);
    }
    eng::Ref<TplLabel> label;
};

class TplWidget : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<TplWidget>& t) {
        t.Field("width", &TplWidget::width);
    }
    float width = 0;
};

class TplDialog : public TplWidget {
  public:
    enum class Kind { Info, Warning };
    ENG_REFLECT_ENUM_FRIEND(Kind, Info, Warning)

    static void Reflect(eng::reflect::TypeBuilder<TplDialog>& t) {
        // Takes in the base's fields, so a template can give a TplDialog a width.
        t.Base<TplWidget>()
            .Field("kind", &TplDialog::kind)
            .Field("speed", &TplDialog::speed)
            .Field("ok", &TplDialog::ok)
            .Field("body", &TplDialog::body)
            .Field("title", &TplDialog::title)
            .Field("labels", &TplDialog::labels)
            .Field("notes", &TplDialog::notes);
    }
    // What the fields held when Awake ran.
    void Awake() override {
        awoken = true;
        okAtAwake = ok.get() != nullptr;
        kindAtAwake = kind;
        // The reference may be unresolved here, so it is checked before its text is read.
        titleTextAtAwake = title ? title->text : "";
    }

    Kind kind = Kind::Info;
    float speed = 0;
    eng::Ref<TplButton> ok;
    eng::Ref<eng::GameObject> body;
    eng::Ref<TplLabel> title;
    std::vector<eng::Ref<TplLabel>> labels;
    std::shared_ptr<const eng::TextAsset> notes;

    bool awoken = false;
    bool okAtAwake = false;
    Kind kindAtAwake = Kind::Info;
    std::string titleTextAtAwake;
};

// Called from the SetUp of several fixtures, so it repeats within one process. The string is the
// name JSON uses, as in "type": "TplLabel".
inline void RegisterTypes() {
    eng::reflect::Registry::Register<TplLabel>("TplLabel");
    eng::reflect::Registry::Register<TplButton>("TplButton");
    eng::reflect::Registry::Register<TplWidget>("TplWidget");
    eng::reflect::Registry::Register<TplDialog>("TplDialog");
}

// The source directory is a macro that the build has to define as a string literal.
inline std::string FixtureRoot() {
    return std::string(BREVIK_SOURCE_DIR) + "/tests/platform/resources/fixtures";
}

}  // namespace tpltest
