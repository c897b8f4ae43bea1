/*
 * Checks that a component's references follow it when its object tree is cloned. Instantiate
 * copies the cell, OnAfterClone passes the clone context to RemapReferences, and that walks the
 * fields named in Reflect. References into the tree must end at the copied children, and one that
 * leaves the tree must keep its target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/reflect/reflect.h"

namespace {

using eng::GameObject;
using eng::Ref;
using eng::reflect::Registry;
using eng::reflect::TypeBuilder;

// Held by value inside the cell, so its icon is reached by descending into this type's own field
// table.
struct RemapSlot {
    Ref<GameObject> icon;
    int order = 0;
    static void Reflect(TypeBuilder<RemapSlot>& t) {
        t.Field("icon", &RemapSlot::icon).Field("order", &RemapSlot::order);
    }
};

// Re-points its references when cloned, through its field table.
class RemapCell : public eng::Behaviour {
  public:
    static void Reflect(TypeBuilder<RemapCell>& t) {
        // The remap works from this list, so a new reference member has to be added here to be
        // re-pointed. The entries cover a Ref, a raw pointer, a vector, a nested struct and a
        // target outside the tree.
        t.Field("label", &RemapCell::label)
            .Field("raw", &RemapCell::raw)
            .Field("all", &RemapCell::all)
            .Field("slot", &RemapCell::slot)
            .Field("outside", &RemapCell::outside);
    }
    void OnAfterClone(const eng::CloneContext& context) override {
        eng::reflect::RemapReferences(*this, context);
    }

    Ref<GameObject> label;
    GameObject* raw = nullptr;
    std::vector<Ref<GameObject>> all;
    RemapSlot slot;
    Ref<GameObject> outside;
};

TEST(RemapReferencesTest, AClonePointsAtItsOwnCopies) {
    Registry::Register<RemapSlot>("RemapSlot");
    Registry::Register<RemapCell>("RemapCell");
    eng::World world;
    // Has no parent under cell, so cloning cell makes no copy of it to point at.
    GameObject* outsider = GameObject::Create("outsider");
    GameObject* cell = GameObject::Create("cell");
    GameObject* label = GameObject::Create("label", cell->transform());
    GameObject* icon = GameObject::Create("icon", cell->transform());
    auto* c = cell->AddComponent<RemapCell>();
    c->label = label;
    c->raw = icon;
    c->all = {label, icon};
    c->slot.icon = icon;
    c->outside = outsider;

    GameObject* copy = eng::Object::Instantiate(cell);
    auto* cc = copy->GetComponent<RemapCell>();
    ASSERT_NE(cc, nullptr);
    GameObject* copyLabel = copy->transform()->Find("label")->gameObject();
    GameObject* copyIcon = copy->transform()->Find("icon")->gameObject();
    EXPECT_EQ(cc->label.get(), copyLabel);
    EXPECT_EQ(cc->raw, copyIcon);
    ASSERT_EQ(cc->all.size(), 2u);
    EXPECT_EQ(cc->all[0].get(), copyLabel);
    EXPECT_EQ(cc->all[1].get(), copyIcon);
    EXPECT_EQ(cc->slot.icon.get(), copyIcon);
    EXPECT_EQ(cc->outside.get(), outsider);  // outside the cloned tree: kept
    EXPECT_EQ(c->label.get(), label);        // the original is untouched
}

}  // namespace
