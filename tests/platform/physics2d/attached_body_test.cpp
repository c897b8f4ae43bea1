// A collider's body and the material it takes from it follow the hierarchy as it changes
// between queries: a body added or destroyed, the collider moved under another parent.
#include <memory>

#include "physics_fixture.h"

namespace eng::physics2d::testing {
namespace {

class AttachedBodyTest : public PhysicsTest {};

TEST_F(AttachedBodyTest, TheBodyAndItsMaterialFollowEveryChangeOfTheHierarchy) {
    // The material goes on the body, not the collider, so a friction of 0.05 read through the
    // collider can only have come from the body.
    auto slick = std::make_shared<PhysicsMaterial2D>();
    slick->friction = 0.05f;
    GameObject* carrier = Make("carrier", {0, 0, 0});
    GameObject* other = Make("other", {5, 0, 0});
    GameObject* part = Make("part", {0, 0, 0});
    CircleCollider2D* c = Circle(part, 0.5f);
    const float plain = PhysicsMaterial2D{}.friction;

    struct Step {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers; the objects they
        // change come in as arguments.
        void (*change)(GameObject* carrier, GameObject* other, GameObject* part);
        const char* body;  // the expected body's object, or null
    };
    // The steps build on each other: every one starts from the hierarchy the previous step left,
    // so reordering or removing one changes what later ones expect.
    const Step steps[] = {
        {"alone", [](GameObject*, GameObject*, GameObject*) {}, nullptr},
        {"under a parent without a body",
         [](GameObject* carrier, GameObject*, GameObject* part) {
             part->transform()->SetParent(carrier->transform());
         },
         nullptr},
        {"the parent gains a body",
         [](GameObject* carrier, GameObject*, GameObject*) { Body(carrier); }, "carrier"},
        {"moved under another parent", [](GameObject*, GameObject* other,
                                          GameObject* part) {
             // This parent has no body yet, so the answer must fall back to none although the old
             // parent still has one.
             part->transform()->SetParent(other->transform());
         },
         nullptr},
        {"back under the body",
         [](GameObject* carrier, GameObject*, GameObject* part) {
             part->transform()->SetParent(carrier->transform());
         },
         "carrier"},
        {"a body of its own wins",
         [](GameObject*, GameObject*, GameObject* part) { Body(part); }, "part"},
        {"its own body destroyed",
         [](GameObject*, GameObject*, GameObject* part) {
             // The part is still a child of carrier, so the search goes past the part and finds
             // carrier's body again.
             Object::DestroyImmediate(part->GetComponent<Rigidbody2D>());
         },
         "carrier"},
        {"the parent's body destroyed",
         [](GameObject* carrier, GameObject*, GameObject*) {
             Object::DestroyImmediate(carrier->GetComponent<Rigidbody2D>());
         },
         nullptr},
        {"a body elsewhere", [](GameObject*, GameObject* other, GameObject*) { Body(other); },
         nullptr},
        {"the parent moved under that body", [](GameObject* carrier, GameObject* other,
                                                GameObject*) {
             // The part itself is not touched here. Its grandparent changes, so the chain becomes
             // part, carrier, other, and the answer must follow a move higher up.
             carrier->transform()->SetParent(other->transform());
         },
         "other"},
        {"the parent made a root again", [](GameObject* carrier, GameObject*, GameObject*) {
             carrier->transform()->SetParent(nullptr);
         },
         nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (void)c->attachedRigidbody();  // asked before the change, as every step asks
        // The collider was asked just before this, so an answer remembered from then would be out
        // of date now and fail the checks below.
        s.change(carrier, other, part);
        Rigidbody2D* rb = c->attachedRigidbody();
        if (!s.body) {
            EXPECT_EQ(rb, nullptr);
            // With no body to take a material from, friction returns to that of a default
            // material.
            EXPECT_FLOAT_EQ(c->friction(), plain);
            continue;
        }
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->gameObject()->name(), s.body);
        // Set only after the lookup, on the very body that was found, so the friction check ties
        // the material to that same body.
        rb->SetSharedMaterial(slick);
        EXPECT_FLOAT_EQ(c->friction(), 0.05f);
        // A simulation step must not change the answer either.
        Steps(1);
        EXPECT_EQ(c->attachedRigidbody(), rb);
    }
}

// A collider deeper than the line of parents a look-up keeps: every query walks again.
TEST_F(AttachedBodyTest, ADeepColliderFindsABodyFarAbove) {
    GameObject* top = Make("top", {0, 0, 0});
    GameObject* at = top;
    // Each new object hangs under the previous one, so the collider ends up eleven levels below
    // top.
    for (int i = 0; i < 11; ++i) {
        GameObject* next = Make("level", {0, 0, 0});
        next->transform()->SetParent(at->transform());
        at = next;
    }
    CircleCollider2D* c = Circle(at, 0.5f);
    // Asking while there is no body checks that an earlier "none" does not outlive the body added
    // next.
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Rigidbody2D* rb = Body(top);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // From here rb points to a destroyed object and must not be used.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    GameObject* holder = Make("holder", {0, 0, 0});
    Rigidbody2D* held = Body(holder);
    // The holder has a body but is not yet an ancestor, so it does not count.
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // The link changes at the top of the chain, which puts the found body twelve levels above the
    // collider.
    top->transform()->SetParent(holder->transform());
    EXPECT_EQ(c->attachedRigidbody(), held);
}

}  // namespace
}  // namespace eng::physics2d::testing
