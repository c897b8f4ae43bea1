// Rects are kept between changes: every read must give exactly what a fresh walk up the
// rect parents gives, whatever changed above (sizes, anchors, pivots, offsets, a re-parent)
// and whatever was read before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/rect_transform.h"

namespace {

using eng::GameObject;
using eng::Rect;
using eng::RectTransform;
using eng::Transform;
using eng::Vector2;
using eng::Vector3;
using eng::World;

// Null both for a root and for a rect under a plain transform, so the Fresh functions treat the
// two alike: no parent size to share and no anchor point to start from.
const RectTransform* RectParentOf(const RectTransform& t) {
    Transform* up = t.parent();
    return up && up->isRect() ? static_cast<const RectTransform*>(up) : nullptr;
}

// The computation the kept rect stands for, through no kept value.
Rect FreshRect(const RectTransform& t) {
    // sizeDelta is what is added to the share of the parent that the anchors span. A delta of -40
    // with anchors 0 to 1 under an 800 wide canvas gives 800 * 1 - 40 = 760. When both anchors are
    // equal the share is 0 and the delta is the size itself.
    Vector2 size = t.sizeDelta();
    if (const RectTransform* rp = RectParentOf(t)) {
        Rect pr = FreshRect(*rp);
        size.x += pr.width * (t.anchorMax().x - t.anchorMin().x);
        size.y += pr.height * (t.anchorMax().y - t.anchorMin().y);
    }
    // The rect is relative to its own pivot, hence the minus: 760 wide with pivot x 0.5 starts at
    // -380.
    return {-t.pivot().x * size.x, -t.pivot().y * size.y, size.x, size.y};
}

Vector3 FreshLocalPosition(const RectTransform& t) {
    Vector2 ref;
    if (const RectTransform* rp = RectParentOf(t)) {
        Rect pr = FreshRect(*rp);
        // The pivot picks the point between the anchors that anchoredPosition counts from. Anchors
        // 0.25 and 0.75 give 0.5 with pivot 0.5 but 0.25 with pivot 0, so a pivot change also
        // moves the local position whenever the anchors differ.
        float ax = t.anchorMin().x + (t.anchorMax().x - t.anchorMin().x) * t.pivot().x;
        float ay = t.anchorMin().y + (t.anchorMax().y - t.anchorMin().y) * t.pivot().y;
        ref = {pr.x + pr.width * ax, pr.y + pr.height * ay};
    }
    Vector2 a = t.anchoredPosition();
    return {ref.x + a.x, ref.y + a.y, t.localPosition().z};
}

// Bit for bit: layout and hit tests rest on these numbers.
void ExpectFresh(const RectTransform& t, const std::string& when) {
    // got is initialised before want, so rect() answers before the walk starts. With no tolerance,
    // the order of float operations in the Fresh functions matters: a form equal on paper can
    // differ in the last bit.
    const Rect got = t.rect(), want = FreshRect(t);
    EXPECT_EQ(got.x, want.x) << t.name() << " rect x, " << when;
    EXPECT_EQ(got.y, want.y) << t.name() << " rect y, " << when;
    EXPECT_EQ(got.width, want.width) << t.name() << " rect width, " << when;
    EXPECT_EQ(got.height, want.height) << t.name() << " rect height, " << when;
    EXPECT_EQ(t.localPosition(), FreshLocalPosition(t)) << t.name() << " local position, " << when;
}

class RectCache : public ::testing::Test {
  protected:
    World world;
};

TEST_F(RectCache, ReadsFollowEveryChangeAboveThem) {
    auto* canvas = GameObject::CreateUI("canvas")->rectTransform();
    canvas->SetSizeDelta({800, 600});
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetSizeDelta({-40, -20});
    auto* cell = GameObject::CreateUI("cell", panel)->rectTransform();
    cell->SetAnchorMin({0.25f, 0});
    cell->SetAnchorMax({0.75f, 1});
    cell->SetSizeDelta({0, 0});
    auto* label = GameObject::CreateUI("label", cell)->rectTransform();
    label->SetAnchorMin({0, 0.5f});
    label->SetAnchorMax({1, 0.5f});
    label->SetSizeDelta({-10, 30});
    // A plain object between two rects cuts the chain: below has no rect parent here, so its
    // anchors add nothing until a step puts it under the label.
    auto* plain = GameObject::Create("plain", cell)->transform();
    auto* below = GameObject::CreateUI("below", plain)->rectTransform();
    below->SetAnchorMin({0, 0});
    below->SetAnchorMax({1, 1});
    auto* other = GameObject::CreateUI("other")->rectTransform();
    other->SetSizeDelta({300, 100});
    // The steps reach the rects by their index in this order; plain is no rect and is passed
    // apart.
    const std::vector<RectTransform*> all{canvas, panel, cell, label, below, other};

    struct Step {
        const char* what;
        void (*apply)(std::vector<RectTransform*>& r, Transform* plain);
    };
    // r: canvas, panel, cell, label, below, other.
    const Step steps[] = {
        {"canvas resized", [](auto& r, auto*) { r[0]->SetSizeDelta({1024, 768}); }},
        {"panel anchors", [](auto& r, auto*) { r[1]->SetAnchorMin({0.1f, 0.2f}); }},
        {"panel anchor max", [](auto& r, auto*) { r[1]->SetAnchorMax({0.9f, 0.7f}); }},
        {"panel pivot", [](auto& r, auto*) { r[1]->SetPivot({0, 1}); }},
        {"cell offset min", [](auto& r, auto*) { r[2]->SetOffsetMin({5, 7}); }},
        {"cell offset max", [](auto& r, auto*) { r[2]->SetOffsetMax({-3, -9}); }},
        {"cell sized on its anchors",
         [](auto& r, auto*) {
             r[2]->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
         }},
        {"cell moved to the other root", [](auto& r, auto*) { r[2]->SetParent(r[5]); }},
        {"other resized", [](auto& r, auto*) { r[5]->SetSizeDelta({500, 250}); }},
        {"cell back under the panel", [](auto& r, auto*) { r[2]->SetParent(r[1], false); }},
        {"label made a root", [](auto& r, auto*) { r[3]->SetParent(nullptr); }},
        {"label under the cell again", [](auto& r, auto*) { r[3]->SetParent(r[2]); }},
        {"canvas resized again", [](auto& r, auto*) { r[0]->SetSizeDelta({640, 480}); }},
        {"label position set", [](auto& r, auto*) { r[3]->SetLocalPosition({12, 34, 0}); }},
        {"below under the label", [](auto& r, auto*) { r[4]->SetParent(r[3]); }},
        {"label resized", [](auto& r, auto*) { r[3]->SetSizeDelta({40, 60}); }},
        {"below under the plain object", [](auto& r, auto* p) { r[4]->SetParent(p); }},
    };
    // Reading everything before the first change gives that step kept values which it has to make
    // stale.
    for (auto* t : all) ExpectFresh(*t, "at first");
    std::vector<RectTransform*> r = all;
    // Each step starts from the state the last one left. The cell and the label are back in the
    // chain before the canvas is resized again, so that change has to travel through panel and
    // cell to the label.
    for (const Step& s : steps) {
        s.apply(r, plain);
        for (auto* t : all) ExpectFresh(*t, s.what);
        for (auto* t : all) ExpectFresh(*t, std::string(s.what) + ", read twice");
    }
}

TEST_F(RectCache, RandomChangesReadAsFresh) {
    std::mt19937 rng(7);
    auto pick = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 1000) / 1000.0f;
    };
    std::vector<RectTransform*> rects;
    rects.push_back(GameObject::CreateUI("r0")->rectTransform());
    for (int i = 1; i < 12; ++i)
        rects.push_back(
            GameObject::CreateUI("r" + std::to_string(i), rects[rng() % rects.size()])
                ->rectTransform());
    for (int step = 0; step < 600; ++step) {
        RectTransform* t = rects[rng() % rects.size()];
        switch (rng() % 7) {
            case 0: t->SetSizeDelta({pick(-50, 300), pick(-50, 300)}); break;
            // Min and max are drawn apart and may cross: min 0.8 and max 0.3 under a 200 wide
            // parent add -100 to the width, and the kept rect must agree there too.
            case 1: t->SetAnchorMin({pick(0, 1), pick(0, 1)}); break;
            case 2: t->SetAnchorMax({pick(0, 1), pick(0, 1)}); break;
            case 3: t->SetPivot({pick(0, 1), pick(0, 1)}); break;
            case 4: t->SetOffsetMax({pick(-20, 20), pick(-20, 20)}); break;
            case 5: {
                RectTransform* to = rects[rng() % rects.size()];
                // A rect put under its own descendant would close a loop, and the walk up the
                // parents would never end.
                if (!to->IsChildOf(t)) t->SetParent(to, rng() % 2 == 0);
                break;
            }
            default: t->SetAnchoredPosition({pick(-100, 100), pick(-100, 100)}); break;
        }
        for (auto* x : rects) ExpectFresh(*x, "step " + std::to_string(step));
        // Stops at the first bad step; the fixed seed brings the same step back on the next run.
        if (HasFailure()) return;
    }
}

TEST_F(RectCache, ACopyComputesItsOwnRect) {
    auto* canvas = GameObject::CreateUI("canvas")->rectTransform();
    canvas->SetSizeDelta({800, 600});
    auto* panel = GameObject::CreateUI("panel", canvas)->rectTransform();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    ExpectFresh(*panel, "before the copy");
    auto* other = GameObject::CreateUI("other")->rectTransform();
    other->SetSizeDelta({100, 50});
    // The panel was read above, so it already holds a rect worked out from the 800 by 600 canvas.
    // The copy has to work from its 100 by 50 parent, not from anything kept by the original.
    GameObject* copy = eng::Object::Instantiate(panel->gameObject(), other);
    ExpectFresh(*copy->rectTransform(), "the copy under another parent");
}

}  // namespace
