// Look-ups by type remember each component type's answer: they must give exactly what a
// dynamic_cast gives, for bases at an offset, interfaces beside the component base, types
// that share the remembered slots and objects whose components change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"

namespace {

using eng::Behaviour;
using eng::Component;
using eng::GameObject;
using eng::World;

// Has data and a virtual destructor, so as Unit's first base it moves the component part away from
// the start of the object.
struct Padding {
    virtual ~Padding() = default;
    char bytes[40] = {};
};
// Not derived from Component, so reaching it from a component pointer takes a cast across the
// object rather than down one chain.
struct IHealth {
    virtual ~IHealth() = default;
    virtual int health() const = 0;
};
struct PlainPart : Component {};
struct Mover : Behaviour {};
struct FastMover : Mover {};
// The component part after another base, an interface after that: both at an offset.
struct Unit : Padding, Behaviour, IHealth {
    int health() const override { return 7; }
};
struct Boss : Unit {};
// Each N is a separate type, a cheap way to get many component types competing for the remembered
// slots.
template <int N>
struct Tagged : Component {};

// The yardstick: walks the components in index order and returns the first match, with nothing
// remembered between calls.
template <class T>
T* ByCast(const GameObject& go) {
    for (int i = 0; i < go.componentCount(); ++i)
        if (auto* t = dynamic_cast<T*>(go.GetComponentAt(i))) return t;
    return nullptr;
}

// Compares the single look-up and the full list with plain casts. The vectors must match in order
// too, not just in content.
template <class T>
void ExpectSame(const GameObject& go, const std::string& what) {
    EXPECT_EQ(go.GetComponent<T>(), ByCast<T>(go)) << what;
    std::vector<T*> all;
    for (int i = 0; i < go.componentCount(); ++i)
        if (auto* t = dynamic_cast<T*>(go.GetComponentAt(i))) all.push_back(t);
    EXPECT_EQ(go.GetComponents<T>(), all) << what;
}

template <class... T>
void ExpectAllSame(const GameObject& go, const std::string& what) {
    (ExpectSame<T>(go, what), ...);
}

// GoogleTest builds a new fixture for each test, so each one runs with its own World.
class ComponentCast : public ::testing::Test {
  protected:
    World world;
};

TEST_F(ComponentCast, LookUpsByTypeGiveWhatADynamicCastGives) {
    auto* a = GameObject::Create("a");
    a->AddComponent<PlainPart>();
    a->AddComponent<FastMover>();
    a->AddComponent<Boss>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Unit>();
    b->AddComponent<Mover>();
    b->AddComponent<Tagged<1>>();
    auto* c = GameObject::Create("c");
    // Nine further types on one object, so that entries for different types can collide.
    c->AddComponent<Tagged<2>>();
    c->AddComponent<Tagged<3>>();
    c->AddComponent<Tagged<4>>();
    c->AddComponent<Tagged<5>>();
    c->AddComponent<Tagged<6>>();
    c->AddComponent<Tagged<7>>();
    c->AddComponent<Tagged<8>>();
    c->AddComponent<Tagged<9>>();
    c->AddComponent<Tagged<10>>();
    // Twice each: the second round answers from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        for (GameObject* go : {a, b, c}) {
            const std::string what = go->name() + " round " + std::to_string(round);
            // Many of these types are missing from a given object, so remembered misses are
            // checked as well as hits.
            ExpectAllSame<Component, PlainPart, Behaviour, Mover, FastMover, Unit, Boss, IHealth,
                          Padding, eng::Transform, Tagged<1>, Tagged<2>, Tagged<5>, Tagged<10>>(
                *go, what);
        }
    }
    ASSERT_NE(a->GetComponent<IHealth>(), nullptr);
    EXPECT_EQ(a->GetComponent<IHealth>()->health(), 7);
    // Boss is found when asked for as Unit, and both look-ups must lead to the same object.
    EXPECT_EQ(a->GetComponent<Unit>(), static_cast<Unit*>(a->GetComponent<Boss>()));
}

TEST_F(ComponentCast, AnObjectsNewAndRemovedComponentsAreFound) {
    auto* go = GameObject::Create("go");
    // Asks before the component exists, so an empty answer that was wrongly kept would show up in
    // the look-ups after the add.
    EXPECT_EQ(go->GetComponent<Unit>(), nullptr);
    auto* unit = go->AddComponent<Unit>();
    // The cast moves the pointer to the IHealth part, so returning the component's own address
    // unadjusted would fail here.
    EXPECT_EQ(go->GetComponent<IHealth>(), static_cast<IHealth*>(unit));
    EXPECT_EQ(go->GetComponent<Behaviour>(), static_cast<Behaviour*>(unit));
    // The component is gone when this returns, so the next look-ups must not hand out the old
    // pointer.
    eng::Object::DestroyImmediate(unit);
    EXPECT_EQ(go->GetComponent<IHealth>(), nullptr);
    EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
    // In Mover the Behaviour part does not sit behind Padding as it does in Unit, so an offset
    // carried over from the removed component would give a wrong address.
    auto* mover = go->AddComponent<Mover>();
    EXPECT_EQ(go->GetComponent<Behaviour>(), static_cast<Behaviour*>(mover));
}

}  // namespace
