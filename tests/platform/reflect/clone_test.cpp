// Cloning components that cannot be copied, through their registered fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace ct {

using eng::GameObject;
using eng::Ref;
using eng::reflect::Registry;
using eng::reflect::TypeBuilder;

// A sibling that publishes events.
class Emitter : public eng::Behaviour {
  public:
    // Only channel is registered; a clone therefore gets its own fresh event stream and none of
    // the original's subscribers.
    static void Reflect(TypeBuilder<Emitter>& t) { t.Field("channel", &Emitter::channel); }
    eng::Event<int> fired;  // a stream: copies would share nothing sensible
    std::string channel;
};

class Marker : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<Marker>& t) { t.Field("tag", &Marker::tag); }
    std::string tag;
};

// Holds a subscription, so it cannot be copied.
class Listener : public eng::Behaviour {
  public:
    // label has a setter, so its value can be written into a clone. heard has only a getter, so
    // there is nothing to write it with and the clone's list stays empty.
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Field("source", &Listener::source)
            .Field("child", &Listener::child)
            .Field("outside", &Listener::outside)
            .Field("items", &Listener::items)
            .Field("gain", &Listener::gain)
            .Property("label", &Listener::label, &Listener::SetLabel)
            .Property("heard", &Listener::heardCount);
    }
    // The source is looked up once, at enable time; with none set, nothing is subscribed. A clone
    // must therefore have its source re-pointed before this runs, or it would listen to the
    // original's emitter.
    void OnEnable() override {
        if (Emitter* e = source.get())
            connection_ = e->fired.Subscribe([this](int v) { heard.push_back(v); });
    }
    // The subscribed lambda captures this, so the connection must not outlive the listener's
    // enabled time.
    void OnDisable() override { connection_.Disconnect(); }
    const std::string& label() const { return label_; }
    void SetLabel(std::string s) { label_ = std::move(s); }
    int heardCount() const { return static_cast<int>(heard.size()); }

    Ref<Emitter> source;
    // A raw pointer next to the Ref fields, so that both ways of holding a reference are covered
    // when a clone is re-pointed.
    GameObject* child = nullptr;
    Ref<Marker> outside;
    std::vector<Ref<Marker>> items;
    float gain = 1;
    std::vector<int> heard;  // run-time state: not registered, starts fresh
    int runtimeCounter = 0;

  private:
    std::string label_;
    eng::Connection connection_;
};

// Neither copyable nor registered.
class Unregistered : public eng::Behaviour {
  public:
    eng::Connection connection;
};

// The tree to be cloned is root, carrying an Emitter and a Listener, with a child kid that carries
// a Marker. A second Marker, far, sits on an object outside that tree.
struct CloneTest : ::testing::Test {
    void SetUp() override {
        Registry::Register<Emitter>("CtEmitter");
        Registry::Register<Marker>("CtMarker");
        Registry::Register<Listener>("CtListener");
        far = GameObject::Create("far")->AddComponent<Marker>();
        root = GameObject::Create("root");
        emitter = root->AddComponent<Emitter>();
        emitter->channel = "alpha";
        GameObject* kid = GameObject::Create("kid", root->transform());
        kidMarker = kid->AddComponent<Marker>();
        kidMarker->tag = "k";
        listener = root->AddComponent<Listener>();
        listener->source = emitter;
        listener->child = kid;
        listener->outside = far;
        // One reference into the tree and one out of it, so each element of the list has to be
        // judged on its own.
        listener->items = {Ref<Marker>(kidMarker), Ref<Marker>(far)};
        listener->gain = 0.25f;
        listener->SetLabel("hp");
        // A value other than the default, so that a clone showing 0 proves the counter was not
        // copied.
        listener->runtimeCounter = 7;
        // Disconnecting first keeps the listener at a single subscription, so each event is
        // recorded once.
        listener->OnDisable();
        listener->OnEnable();  // subscribe to the now-set source
        // The original has now heard 1, which makes an empty list in the clone meaningful.
        emitter->fired.Invoke(1);
    }
    eng::World world;
    GameObject* root = nullptr;
    Emitter* emitter = nullptr;
    Marker* kidMarker = nullptr;
    Marker* far = nullptr;
    Listener* listener = nullptr;
};

TEST_F(CloneTest, ACopyPointsIntoItselfAndHearsOnlyItsOwnEvents) {
    GameObject* copy = eng::Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* l = copy->GetComponent<Listener>();
    auto* e = copy->GetComponent<Emitter>();
    auto* kid = copy->transform()->Find("kid")->gameObject();
    ASSERT_TRUE(l && e && kid);
    EXPECT_NE(l, listener);
    EXPECT_EQ(l->source.get(), e) << "sibling reference re-pointed";
    EXPECT_EQ(l->child, kid) << "child reference re-pointed";
    EXPECT_EQ(l->outside.get(), far) << "a reference outside the tree stays";
    ASSERT_EQ(l->items.size(), 2u);
    EXPECT_EQ(l->items[0].get(), kid->GetComponent<Marker>());
    EXPECT_EQ(l->items[1].get(), far);
    EXPECT_EQ(l->gain, 0.25f);
    EXPECT_EQ(l->label(), "hp") << "properties copy too";
    EXPECT_EQ(e->channel, "alpha");
    EXPECT_EQ(kid->GetComponent<Marker>()->tag, "k");
    EXPECT_TRUE(l->heard.empty()) << "run-time state starts fresh";
    EXPECT_EQ(l->runtimeCounter, 0);

    // Each emitter fires a different number, so crossed wiring would be visible. The original goes
    // from {1} to {1, 2}, while the copy holds just {3}.
    emitter->fired.Invoke(2);
    e->fired.Invoke(3);
    EXPECT_EQ(listener->heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(l->heard, (std::vector<int>{3}));
}

TEST_F(CloneTest, DisabledBehavioursAndInactiveTemplatesCloneAsTheyAre) {
    // Both switches are turned off, the component's own and the object's, because a clone has to
    // carry each of them over separately.
    listener->SetEnabled(false);
    root->SetActive(false);
    GameObject* copy = eng::Object::Instantiate(root);
    auto* l = copy->GetComponent<Listener>();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(l->enabled());
    EXPECT_FALSE(l->awoken()) << "an inactive clone is not awake yet";
    EXPECT_EQ(l->source.get(), copy->GetComponent<Emitter>());
    copy->SetActive(true);
    // The listener was cloned disabled, so activating the object is not enough: it subscribes once
    // it is enabled as well. Hearing exactly {9} shows one subscription, to the copy's own
    // emitter.
    l->SetEnabled(true);
    copy->GetComponent<Emitter>()->fired.Invoke(9);
    EXPECT_EQ(l->heard, (std::vector<int>{9}));
}

// The type was never registered under a name, so the error has to give its C++ name, namespace
// included, along with the name of the object that carries it.
TEST_F(CloneTest, ATypeNeitherCopyableNorRegisteredIsNamed) {
    GameObject* odd = GameObject::Create("odd");
    odd->AddComponent<Unregistered>();
    try {
        eng::Object::Instantiate(odd);
        // Reached only if cloning did not throw. An exception that is not a logic_error passes the
        // handler below and fails the test as well.
        ADD_FAILURE() << "cloned";
    } catch (const std::logic_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("ct::Unregistered"), std::string::npos) << what;
        EXPECT_NE(what.find("'odd'"), std::string::npos) << what;
    }
}

}  // namespace ct
