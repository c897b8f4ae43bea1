// SendMessage and BroadcastMessage over the method tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace msg {

using eng::GameObject;
using eng::SendMessageOptions;
using eng::reflect::TypeBuilder;

enum class Mood { Calm, Angry };
ENG_REFLECT_ENUM(Mood, Calm, Angry)

std::vector<std::string>* gCalls = nullptr;

// Writes through gCalls without a null check, so it may be called only between the fixture's SetUp
// and TearDown.
class Base : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<Base>& t) { t.Method("Ping", &Base::Ping); }
    // The object's name goes into the entry, which lets the broadcast test see who was reached and
    // in what order.
    void Ping() { gCalls->push_back(name() + ":Ping"); }
};

class Receiver : public Base {
  public:
    static void Reflect(TypeBuilder<Receiver>& t) {
        // Links the parent's table. Ping is not listed here, so a Receiver answers to it only
        // through this line.
        t.Base<Base>()
            .Method("SetLevel", &Receiver::SetLevel)
            .Method("SetSpeed", &Receiver::SetSpeed)
            .Method("Say", &Receiver::Say)
            .Method("SetMood", &Receiver::SetMood)
            .Method("Target", &Receiver::Target)
            .Method("Fail", &Receiver::Fail);
    }
    void SetLevel(int v) { gCalls->push_back("level " + std::to_string(v)); }
    // to_string gives six decimals, so 1.5 becomes "1.500000" and the first four characters leave
    // "1.50". This suits values with one digit before the point.
    void SetSpeed(float v) { gCalls->push_back("speed " + std::to_string(v).substr(0, 4)); }
    void Say(const std::string& s) { gCalls->push_back("say " + s); }
    void SetMood(Mood m) { gCalls->push_back(m == Mood::Angry ? "angry" : "calm"); }
    void Target(GameObject* g) { gCalls->push_back("target " + (g ? g->name() : "none")); }
    void Fail() { throw std::runtime_error("broken"); }
};

// Shares the method name SetLevel with Receiver but takes a long long, so one message has to
// convert its argument separately for each component.
class Other : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<Other>& t) { t.Method("SetLevel", &Other::SetLevel); }
    void SetLevel(long long v) { gCalls->push_back("other " + std::to_string(v)); }
};

struct MessagesTest : ::testing::Test {
    void SetUp() override {
        // Must come before any message is sent, as the receivers write through this pointer.
        gCalls = &calls;
        eng::reflect::Registry::Register<Base>("MsgBase");
        eng::reflect::Registry::Register<Receiver>("MsgReceiver");
        eng::reflect::Registry::Register<Other>("MsgOther");
        go = GameObject::Create("hero");
        // The order matters: the SetLevel case expects Receiver's entry before Other's.
        go->AddComponent<Receiver>();
        go->AddComponent<Other>();
    }
    // The calls vector goes away with the fixture, so the global pointer is cleared before it
    // would dangle.
    void TearDown() override { gCalls = nullptr; }
    eng::World world;
    std::vector<std::string> calls;
    GameObject* go = nullptr;
};

TEST_F(MessagesTest, SendMessageReachesEveryComponentWithTheMethod) {
    struct Case {
        const char* what;
        std::function<bool()> send;
        std::vector<std::string> calls;
        // The expected return value, which says that a method of that name was found, not that it
        // ran to its end. A throwing Fail and an argument that does not fit both give true with no
        // entries.
        bool taken;
    };
    GameObject* flag = GameObject::Create("flag");
    const std::vector<Case> cases = {
        {"no argument, inherited", [&] { return go->SendMessage("Ping"); }, {"hero:Ping"}, true},
        {"int to int and to long long",
         [&] { return go->SendMessage("SetLevel", 3); },
         {"level 3", "other 3"},
         true},
        {"float", [&] { return go->SendMessage("SetSpeed", 1.5f); }, {"speed 1.50"}, true},
        {"int to float", [&] { return go->SendMessage("SetSpeed", 2); }, {"speed 2.00"}, true},
        {"string", [&] { return go->SendMessage("Say", "hi"); }, {"say hi"}, true},
        {"enum", [&] { return go->SendMessage("SetMood", Mood::Angry); }, {"angry"}, true},
        {"enum by name",
         [&] { return go->SendMessage("SetMood", std::string("Calm")); },
         {"calm"},
         true},
        {"object reference",
         [&] { return go->SendMessage("Target", flag); },
         {"target flag"},
         true},
        {"unknown, receiver required", [&] { return go->SendMessage("Jump"); }, {}, false},
        {"unknown, not required",
         [&] { return go->SendMessage("Jump", 1, SendMessageOptions::DontRequireReceiver); },
         {},
         false},
        {"a throwing receiver is logged", [&] { return go->SendMessage("Fail"); }, {}, true},
        {"an argument that does not fit is logged",
         [&] { return go->SendMessage("SetLevel", "x"); },
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one vector, so it is emptied first and the comparison below sees only
        // this case's entries, including none.
        calls.clear();
        EXPECT_EQ(c.send(), c.taken);
        EXPECT_EQ(calls, c.calls);
    }
}

// The tree is hero with children a and hidden, and b under a. A parent is reached before its
// child, and the inactive object is left out although it has a Ping. Other, which has no Ping,
// adds no entry for hero.
TEST_F(MessagesTest, BroadcastReachesActiveDescendantsInOrder) {
    GameObject* a = GameObject::Create("a", go->transform());
    a->AddComponent<Base>();
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<Base>();
    GameObject* hidden = GameObject::Create("hidden", go->transform());
    hidden->AddComponent<Base>();
    hidden->SetActive(false);
    EXPECT_TRUE(go->BroadcastMessage("Ping"));
    EXPECT_EQ(calls, (std::vector<std::string>{"hero:Ping", "a:Ping", "b:Ping"}));
    calls.clear();
    EXPECT_TRUE(a->SendMessage("Ping"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Ping"})) << "SendMessage stays on the object";
    // Base has no method of this name, so nothing takes the message and the result is false.
    EXPECT_FALSE(hidden->BroadcastMessage("Nothing", SendMessageOptions::DontRequireReceiver));
}

}  // namespace msg
