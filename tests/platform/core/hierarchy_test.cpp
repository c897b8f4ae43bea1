/*
 * Checks how objects hang together in a tree: path lookup, sibling order, world poses composed
 * from local ones, re-parenting, cloning and component queries. Each test builds a small tree
 * under the fixture's World, which GameObject::Create finds without being handed it, and reads
 * results back through Transform and GameObject. The component types declared midway carry the
 * state that the cloning and query tests follow from an original to its copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"

namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::Object;
using eng::Quaternion;
using eng::Ref;
using eng::Transform;
using eng::Vector3;
using eng::World;

// Compares with a tolerance of 1e-4 per axis, because poses pass through sines, cosines and
// divisions by scale and seldom come back exact.
void ExpectNear(Vector3 a, Vector3 b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Lists the direct children in sibling order, so one comparison checks both which children there
// are and how they are ordered.
std::vector<std::string> ChildNames(Transform* t) {
    std::vector<std::string> out;
    for (Transform* c : t->children()) out.push_back(c->name());
    return out;
}

// The world is a member, so it exists before a test body creates its first object and is torn down
// after each test.
class Hierarchy : public ::testing::Test {
  protected:
    World world;
};

TEST_F(Hierarchy, FindFollowsSlashPathsThroughInactiveChildren) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", a->transform());
    auto* c = GameObject::Create("c", b->transform());
    GameObject::Create("b", root->transform());  // a same-named object elsewhere
    // Switches off the whole branch a, b, c in the hierarchy. Paths walked from a Transform still
    // resolve through it, while GameObject::Find does not see it until the branch is active again.
    a->SetActive(false);

    EXPECT_EQ(root->transform()->Find("a/b/c"), c->transform());
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(root->transform()->Find("c"), nullptr) << "only direct children per step";
    EXPECT_EQ(GameObject::Find("c"), nullptr) << "the global search skips inactive objects";
    a->SetActive(true);
    EXPECT_EQ(GameObject::Find("c"), c);
    EXPECT_EQ(GameObject::Find("root/a/b/c"), c);
}

TEST_F(Hierarchy, SiblingOrderCanBeChanged) {
    auto* root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root->transform());
    Transform* t = root->transform();
    t->GetChild(3)->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"d", "a", "b", "c"}));
    t->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The index is the place the child has after the move. Taking "a" out of a, b, c, d leaves b,
    // c, d, and putting it back at 2 gives b, c, a, d.
    t->GetChild(0)->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(t->Find("a")->GetSiblingIndex(), 2);
    // An index past the end is clamped to the last place instead of throwing: "c" leaves b, c, a,
    // d and lands behind "d". GetChild below is strict and throws for 4 of 4 children.
    t->GetChild(1)->SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(t), (std::vector<std::string>{"b", "a", "d", "c"}));
    EXPECT_THROW(t->GetChild(4), std::out_of_range);
}

TEST_F(Hierarchy, WorldPositionComposesParentsTranslationRotationAndScale) {
    auto* root = GameObject::Create("root");
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    root->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* leaf = GameObject::Create("leaf", child->transform());
    leaf->transform()->SetLocalPosition({0, 1, 0});
    leaf->transform()->SetLocalScale({3, 1, 1});

    // (1,0,0) scaled by 2 = (2,0,0), turned 90 degrees about z = (0,2,0), moved by (10,0,0).
    ExpectNear(child->transform()->position(), {10, 2, 0}, "child");
    // (0,1,0) scaled by 2 = (0,2,0), turned = (-2,0,0), from the child's origin.
    ExpectNear(leaf->transform()->position(), {8, 2, 0}, "leaf");
    // Scales multiply down the chain: root 2 times child 1 times leaf (3,1,1) gives (6,2,2).
    ExpectNear(leaf->transform()->lossyScale(), {6, 2, 2}, "lossy");
    // Neither child nor leaf has a rotation of its own, so the 90 degrees are the root's.
    EXPECT_NEAR(leaf->transform()->eulerAngles().z, 90, 1e-3f);

    Vector3 p{0.5f, -2, 1};
    ExpectNear(leaf->transform()->InverseTransformPoint(leaf->transform()->TransformPoint(p)), p,
               "round trip");

    leaf->transform()->SetPosition({0, 0, 0});
    ExpectNear(leaf->transform()->position(), {0, 0, 0}, "set world");
    // Worked back from the child at (10,2,0): the offset to the origin is (-10,-2,0), turned back
    // by 90 degrees it is (-2,10,0), and halved for the root's scale it is (-1,5,0).
    ExpectNear(leaf->transform()->localPosition(), {-1, 5, 0}, "its local");
}

TEST_F(Hierarchy, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    a->transform()->SetLocalScale({2, 2, 1});
    auto* x = GameObject::Create("x");
    x->transform()->SetLocalPosition({7, 1, 0});
    auto* y = GameObject::Create("y");
    y->transform()->SetLocalPosition({7, 1, 0});

    // With true the world pose stays and the local values are recomputed: under a scale of (2,2,1)
    // the local scale has to become (0.5,0.5,1) for the lossy scale to read 1.
    x->transform()->SetParent(a->transform(), true);
    ExpectNear(x->transform()->position(), {7, 1, 0}, "kept world");
    ExpectNear(x->transform()->lossyScale(), {1, 1, 1}, "kept scale");
    EXPECT_NEAR(x->transform()->eulerAngles().z, 0, 1e-3f);

    y->transform()->SetParent(a->transform(), false);
    ExpectNear(y->transform()->localPosition(), {7, 1, 0}, "kept local");

    // Without the second argument the world pose is kept, and a null parent makes the object a
    // root of the active scene again.
    x->transform()->SetParent(nullptr);
    ExpectNear(x->transform()->position(), {7, 1, 0}, "back to root");
    EXPECT_EQ(x->scene(), world.activeScene());

    eng::log::TestSink sink;
    // y already sits under a, so this would close a loop. The call logs and leaves the parent as
    // it was; it does not throw.
    a->transform()->SetParent(y->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(sink.Contains("cannot parent"));
}

// Carries plain values, a reference and an Awake counter, so a clone can be checked for copied
// state and for its own life-cycle call.
class Counter : public Behaviour {
  public:
    int value = 0;
    std::string label;
    Ref<GameObject> target;
    int awakes = 0;
    void Awake() override { ++awakes; }
    // The copied Ref still points at the original's target. Map returns the counterpart for an
    // object inside the cloned tree and hands back an outside one as it is.
    void OnAfterClone(const eng::CloneContext& ctx) override { target = ctx.Map(target); }
};

// Derives from Component directly, so cloning and queries are also tried on a type that is no
// Behaviour.
class Plain : public eng::Component {
  public:
    float weight = 0;
};

TEST_F(Hierarchy, InstantiateClonesTheTreeWithComponentsAndTheirState) {
    auto* root = GameObject::Create("enemy");
    root->SetTag("Enemy");
    root->SetLayer(5);
    root->transform()->SetLocalPosition({3, 4, 0});
    auto* counter = root->AddComponent<Counter>();
    counter->value = 42;
    counter->label = "boss";
    counter->SetEnabled(false);
    auto* weapon = GameObject::Create("weapon", root->transform());
    weapon->transform()->SetLocalPosition({1, 0, 0});
    weapon->AddComponent<Plain>()->weight = 2.5f;
    auto* hidden = GameObject::Create("hidden", root->transform());
    hidden->SetActive(false);
    counter->target = weapon;  // inside the tree: re-pointed to the copy
    auto* outsider = GameObject::Create("outsider");
    auto* second = hidden->AddComponent<Counter>();
    second->target = outsider;  // outside the tree: kept

    GameObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(copy->name(), "enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 5);
    ExpectNear(copy->transform()->position(), {3, 4, 0});
    EXPECT_NE(copy->GetInstanceID(), root->GetInstanceID());

    auto* c2 = copy->GetComponent<Counter>();
    ASSERT_NE(c2, nullptr);
    EXPECT_NE(c2, counter);
    EXPECT_EQ(c2->value, 42);
    EXPECT_EQ(c2->label, "boss");
    EXPECT_FALSE(c2->enabled());
    // The original awoke once when it was added, the copy takes over that 1, and its own Awake
    // makes it 2. Awake running before the state copy would lose the increment.
    EXPECT_EQ(c2->awakes, counter->awakes + 1) << "copied state, then its own Awake";
    Transform* w2 = copy->transform()->Find("weapon");
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(w2->name(), "weapon");
    EXPECT_EQ(c2->target.get(), w2->gameObject());
    ASSERT_NE(w2->GetComponent<Plain>(), nullptr);
    EXPECT_EQ(w2->GetComponent<Plain>()->weight, 2.5f);
    Transform* h2 = copy->transform()->Find("hidden");
    ASSERT_NE(h2, nullptr);
    EXPECT_FALSE(h2->gameObject()->activeSelf());
    EXPECT_EQ(h2->GetComponent<Counter>()->target.get(), outsider);
    EXPECT_EQ(h2->GetComponent<Counter>()->awakes, 0) << "inactive in the clone too";

    // A component instantiates its tree and returns its own copy; under a parent the
    // local values are kept.
    Plain* p3 = Object::Instantiate(weapon->GetComponent<Plain>(), outsider->transform());
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(p3->transform()->parent(), outsider->transform());
    ExpectNear(p3->transform()->localPosition(), {1, 0, 0});
    EXPECT_EQ(p3->weight, 2.5f);
}

// Compiles as a component although it has no copy constructor; the refusal comes at run time, when
// something tries to clone it.
class Uncopyable : public Behaviour {
  public:
    Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
};

TEST_F(Hierarchy, InstantiateOfAnUncopyableComponentFailsCleanly) {
    auto* go = GameObject::Create("odd");
    go->AddComponent<Uncopyable>();
    // Counted before the attempt, so that a half-built copy left behind as a root would show up.
    int roots = world.activeScene().rootCount();
    EXPECT_THROW(Object::Instantiate(go), std::logic_error);
    EXPECT_EQ(world.activeScene().rootCount(), roots);
}

TEST_F(Hierarchy, ComponentQueriesWalkTheTree) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    auto* rootCounter = root->AddComponent<Counter>();
    auto* leafCounter = leaf->AddComponent<Counter>();
    auto* leafPlain = leaf->AddComponent<Plain>();
    mid->SetActive(false);

    EXPECT_EQ(leaf->GetComponent<Plain>(), leafPlain);
    // Three because the Transform counts as a component beside the Counter and the Plain.
    EXPECT_EQ(leaf->GetComponents<eng::Component>().size(), 3u);
    // mid is inactive and hides the leaf below it, which leaves the root's own Counter; passing
    // true brings the leaf's back in.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 2u);
    EXPECT_EQ(mid->GetComponentInChildren<Counter>(true), leafCounter);
    // The upward search starts at the component's own object, so the leaf's Counter wins over the
    // root's.
    EXPECT_EQ(leafPlain->GetComponentInParent<Counter>(true), leafCounter);
    EXPECT_EQ(mid->GetComponentInParent<Counter>(), rootCounter)
        << "skips the inactive object itself";
    Counter* out = nullptr;
    EXPECT_FALSE(mid->TryGetComponent(out));
    EXPECT_EQ(leafPlain->transform(), leaf->transform());
    EXPECT_EQ(leafPlain->name(), "leaf");
}

}  // namespace
