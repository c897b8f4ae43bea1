// Transforms keep their world position, rotation and scale between changes: every read must
// give exactly what a fresh walk up the parents gives, whatever changed above it (a parent's
// move, a re-parent, a rect's layout under a plain child) and whatever was read before.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/rect_transform.h"

namespace {

using eng::GameObject;
using eng::Object;
using eng::Quaternion;
using eng::RectTransform;
using eng::Space;
using eng::Transform;
using eng::Vector2;
using eng::Vector3;
using eng::World;

// The walk the kept values stand for, through no kept value.
Vector3 FreshPosition(const Transform& t) {
    // Climbs one level here and leaves the rest to the parent's TransformPoint, whereas the
    // rotation and scale walks below recurse to the root themselves.
    Transform* up = t.parent();
    return up ? up->TransformPoint(t.localPosition()) : t.localPosition();
}
Quaternion FreshRotation(const Transform& t) {
    Transform* up = t.parent();
    // The parent's rotation stands on the left; quaternion products do not commute, so swapping
    // the factors gives another pose as soon as the axes differ.
    return up ? FreshRotation(*up) * t.localRotation() : t.localRotation();
}
Vector3 FreshScale(const Transform& t) {
    Transform* up = t.parent();
    // Scales multiply axis by axis and rotations in between are ignored: (2, 3, 1) over (0.5, 2,
    // 1) gives (1, 6, 1).
    return up ? Vector3::Scale(FreshScale(*up), t.localScale()) : t.localScale();
}

// Bit for bit: the battle hashes rest on these numbers.
void ExpectFresh(const Transform& t, const std::string& when) {
    EXPECT_EQ(t.position(), FreshPosition(t)) << t.name() << " position, " << when;
    EXPECT_EQ(t.rotation(), FreshRotation(t)) << t.name() << " rotation, " << when;
    EXPECT_EQ(t.lossyScale(), FreshScale(t)) << t.name() << " scale, " << when;
}

class WorldPoseCache : public ::testing::Test {
  protected:
    World world;
};

TEST_F(WorldPoseCache, ReadsFollowEveryChangeAboveThem) {
    // Two separate chains: root, a, b made of plain transforms, and canvas, panel, plain, where a
    // plain child hangs on positions that come out of rect layout. other is a second root to move
    // a under.
    auto* root = GameObject::Create("root")->transform();
    auto* a = GameObject::Create("a", root)->transform();
    auto* b = GameObject::Create("b", a)->transform();
    auto* other = GameObject::Create("other")->transform();
    auto* canvas = GameObject::CreateUI("canvas")->rectTransform();
    canvas->SetSizeDelta({400, 200});
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetAnchorMin({0.5f, 0.5f});
    panel->SetAnchorMax({0.5f, 0.5f});
    auto* plain = GameObject::Create("plain", panel)->transform();
    plain->SetLocalPosition({3, 4, 0});
    a->SetLocalPosition({10, 0, 0});
    b->SetLocalPosition({1, 2, 3});
    other->SetLocalPosition({-50, 5, 0});

    struct Case {
        const char* change;
        // The lambdas capture nothing, so they convert to this pointer type and get every object
        // as a parameter.
        void (*apply)(Transform* root, Transform* a, Transform* b, Transform* other,
                      RectTransform* canvas, RectTransform* panel);
    };
    const Case cases[] = {
        {"root moved", [](Transform* r, auto*, auto*, auto*, auto*, auto*) {
             // Nothing is turned or scaled yet, so b must go to (5 + 10 + 1, 6 + 0 + 2, 7 + 0 + 3)
             // = (16, 8, 10) although only its grandparent changed.
             r->SetLocalPosition({5, 6, 7});
         }},
        {"root turned", [](Transform* r, auto*, auto*, auto*, auto*, auto*) {
             r->SetLocalEulerAngles({0, 0, 90});
         }},
        {"root scaled", [](Transform* r, auto*, auto*, auto*, auto*, auto*) {
             // x and y get different factors, so mixed-up axes would show.
             r->SetLocalScale({2, 3, 1});
         }},
        {"middle rotated in world space", [](auto*, Transform* a, auto*, auto*, auto*, auto*) {
             // By now the root is turned and scaled, so world and local values of a differ, and
             // this step and the next two have to convert through the parent.
             a->Rotate({0, 0, 30}, Space::World);
         }},
        {"middle turned by SetRotation", [](auto*, Transform* a, auto*, auto*, auto*, auto*) {
             a->SetRotation(Quaternion::Euler(0, 0, -45));
         }},
        {"middle placed in world space", [](auto*, Transform* a, auto*, auto*, auto*, auto*) {
             a->SetPosition({-3, 8, 0});
         }},
        {"middle re-parented, world pose kept",
         [](auto*, Transform* a, auto*, Transform* other, auto*, auto*) {
             // The local values of a must change here for its world pose to hold, and b has to
             // follow the new chain through other.
             a->SetParent(other, true);
         }},
        {"middle re-parented, local values kept",
         [](Transform* r, Transform* a, auto*, auto*, auto*, auto*) { a->SetParent(r, false); }},
        {"middle made a root", [](auto*, Transform* a, auto*, auto*, auto*, auto*) {
             a->SetParent(nullptr, false);
         }},
        {"canvas resized under a plain child", [](auto*, auto*, auto*, auto*, RectTransform* c,
                                                 auto*) { c->SetSizeDelta({800, 100}); }},
        {"rect panel moved by its anchors", [](auto*, auto*, auto*, auto*, auto*,
                                              RectTransform* p) {
             p->SetAnchoredPosition({20, -10});
             p->SetAnchorMin({0, 0});
         }},
    };
    for (const Case& c : cases) {
        // The reads before the change fill the kept values it has to reset. b comes before its
        // parent a, so a stale a cannot be put right by an earlier read of its own. The cases run
        // on one tree, each from the state the last one left.
        for (Transform* t : {b, a, plain}) ExpectFresh(*t, std::string("before: ") + c.change);
        c.apply(root, a, b, other, canvas, panel);
        for (Transform* t : {b, a, plain}) ExpectFresh(*t, std::string("after: ") + c.change);
    }
}

TEST_F(WorldPoseCache, AClonePlacedElsewhereReadsItsOwnPose) {
    auto* root = GameObject::Create("root")->transform();
    root->SetLocalPosition({100, 0, 0});
    auto* item = GameObject::Create("item", root);
    GameObject::Create("child", item->transform())->transform()->SetLocalPosition({1, 1, 0});
    // Makes the original child keep its pose, (101, 1, 0), before it is cloned. If the clone took
    // that pose along, it would still report it under a parent that stands elsewhere and is turned
    // half round.
    ExpectFresh(*item->transform()->GetChild(0), "original read first");
    auto* elsewhere = GameObject::Create("elsewhere")->transform();
    elsewhere->SetLocalEulerAngles({0, 0, 180});
    GameObject* copy = Object::Instantiate(item, elsewhere);
    ExpectFresh(*copy->transform(), "clone");
    ExpectFresh(*copy->transform()->GetChild(0), "clone's child");
    EXPECT_NE(copy->transform()->GetChild(0)->position(),
              item->transform()->GetChild(0)->position());
}

// Random changes and reads over a small tree (plain and rect parts): a read settles part of
// the tree, a later change must still reach what was settled below it.
TEST_F(WorldPoseCache, RandomChangesAndReadsMatchAFreshWalk) {
    std::vector<Transform*> nodes;
    nodes.push_back(GameObject::Create("n0")->transform());
    // Node i hangs under node (i - 1) / 2, a binary tree: n1 and n2 under n0, n3 and n4 under n1,
    // n7 under n3.
    for (int i = 1; i < 8; ++i)
        nodes.push_back(
            GameObject::Create("n" + std::to_string(i), nodes[static_cast<size_t>(i - 1) / 2])
                ->transform());
    auto* canvas = GameObject::CreateUI("canvas")->rectTransform();
    canvas->SetSizeDelta({300, 300});
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetAnchorMax({1, 1});
    nodes.push_back(canvas);
    nodes.push_back(panel);
    nodes.push_back(GameObject::Create("under_rect", panel)->transform());
    // nodes.back() is still under_rect while the argument is worked out, so two plain levels end
    // up below the panel.
    nodes.push_back(GameObject::Create("below_that", nodes.back())->transform());

    std::mt19937 rng(20261231);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    // The remainder runs from 0 to 10000, so both lo and hi can come up.
    auto value = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 10001) / 10000.0f;
    };
    auto vec = [&](float lo, float hi) { return Vector3(value(lo, hi), value(lo, hi), value(lo, hi)); };
    for (int step = 0; step < 3000; ++step) {
        Transform* t = nodes[pick(nodes.size())];
        // Ops 0 to 8 change something and both 9 and 10 land in default, so about two steps in
        // eleven only read.
        const int op = static_cast<int>(pick(11));
        switch (op) {
            case 0: t->SetLocalPosition(vec(-20, 20)); break;
            case 1: t->SetLocalRotation(Quaternion::Euler(vec(-180, 180))); break;
            // Kept away from zero, because setting a world position under a scaled parent has to
            // undo that parent's scale.
            case 2: t->SetLocalScale(vec(0.5f, 2)); break;
            case 3: t->SetPosition(vec(-50, 50)); break;
            case 4: t->SetRotation(Quaternion::Euler(0, 0, value(-180, 180))); break;
            case 5: t->Rotate(vec(-30, 30), pick(2) ? Space::Self : Space::World); break;
            case 6: t->Translate(vec(-5, 5), pick(2) ? Space::Self : Space::World); break;
            case 7: {
                // One draw in four gives no parent and makes t a root. Any other target is refused
                // if it lies below t, as that would close a loop in the tree.
                Transform* to = pick(4) ? nodes[pick(nodes.size())] : nullptr;
                if (!to || !to->IsChildOf(t)) t->SetParent(to, pick(2) == 0);
                break;
            }
            case 8:
                // The cast is valid only for the canvas and the panel; a plain node passes through
                // this step unchanged.
                if (t->isRect()) {
                    auto* r = static_cast<RectTransform*>(t);
                    r->SetSizeDelta({value(10, 400), value(10, 400)});
                    r->SetAnchoredPosition({value(-30, 30), value(-30, 30)});
                }
                break;
            // Three separate draws, so position, rotation and scale get settled at different nodes
            // and parts of the tree stay unread.
            default:  // reads settle a part of the tree
                (void)nodes[pick(nodes.size())]->position();
                (void)nodes[pick(nodes.size())]->rotation();
                (void)nodes[pick(nodes.size())]->lossyScale();
                break;
        }
        const std::string when = "step " + std::to_string(step) + " op " + std::to_string(op);
        // Checks a single node on purpose: reading all of them would settle the whole tree after
        // each step, and changes would no longer meet a mix of settled and stale nodes. The full
        // check comes only on every hundredth step.
        ExpectFresh(*nodes[pick(nodes.size())], when);
        if (step % 100 == 99)
            for (Transform* n : nodes) ExpectFresh(*n, when);
        // Leaves the loop at the first mismatch; the step and op in the message, with the fixed
        // seed, are enough to find it again.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
