/*
 * Runs the scene helpers against a live runtime and checks the small value types beside them: byte
 * ranges, a show/hide lock and a stopwatch. The fixture gives each scene case its own runtime on a
 * manual clock, and time moves on through explicit Tick calls, so the delays are exact. Tests that
 * depend on the screen set its resolution first, because they reach it through a static accessor
 * and not through the fixture. Fakes count the calls they receive, which shows a repeated call
 * that a plain state check would miss.
 */
#include "foundation/util/scene_object_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/routine_host.h"
#include "foundation/util/byte_compare.h"
#include "foundation/util/disposable_lock.h"
#include "foundation/util/projectile.h"
#include "foundation/util/safe_area.h"
#include "foundation/util/self_destruct.h"
#include "foundation/util/stopwatch_scope.h"
#include "foundation/util/transform_util.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"

namespace {

using namespace Brevik::Util;

struct SceneObjectTest : ::testing::Test {
    // Must stay above runtime: members initialise in declaration order, and the runtime's options
    // take this pointer.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<eng::Runtime> runtime = std::make_unique<eng::Runtime>(
        eng::RuntimeOptions{.clock = clock, .maximumDeltaTime = 1.0f});
};

// Adds nothing to the base component, so a lookup for it can match only where a test has put one.
class Marker : public eng::Behaviour {};

// Compares each axis within 1e-5, since a turn by 90 or 180 degrees goes through floating point
// and rarely gives an exact 0 or 1.
void ExpectVector(eng::Vector3 actual, eng::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(SceneObjectTest, SafeAreaFitsThePanelToTheSafeArea) {
    auto& screen = eng::input::Screen::Current();
    screen.SetResolution(1080, 2340);
    // The safe part runs from y = 60 to 60 + 2220 = 2280 of 2340, which gives the anchors 60/2340
    // and 2280/2340. In x it covers the full width, so those anchors are 0 and 1 in both cases.
    screen.SetSafeArea(eng::Rect{0, 60, 1080, 2220});
    struct Case {
        bool ignoreVertical;
        eng::Vector2 min, max;
    };
    for (const Case& c :
         {Case{false, {0, 60.0f / 2340}, {1, 2280.0f / 2340}}, Case{true, {0, 0}, {1, 1}}}) {
        auto* go = eng::GameObject::CreateUI("safe");
        // Switched off before the component is added, so that Panel and ignoreVertical are set by
        // the time its creation code runs. On an active object that code would run inside
        // AddComponent and see neither.
        go->SetActive(false);
        auto* area = go->AddComponent<SafeArea>();
        area->Panel = go->rectTransform();
        area->ignoreVertical = c.ignoreVertical;
        go->SetActive(true);  // creation happens on first activation
        const auto* panel = go->rectTransform();
        EXPECT_NEAR(panel->anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(panel->anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(panel->anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(panel->anchorMax().y, c.max.y, 1e-5f);
        // The same two anchors as literals, so the check does not rest on the table's own division
        // alone.
        if (!c.ignoreVertical) {
            EXPECT_NEAR(panel->anchorMin().y, 0.02564f, 1e-5f);
            EXPECT_NEAR(panel->anchorMax().y, 0.97436f, 1e-5f);
        }
    }
}

TEST_F(SceneObjectTest, SelfDestructRemovesItsObjectAfterScaledSeconds) {
    auto* go = eng::GameObject::Create("fx");
    go->AddComponent<SelfDestruct>()->selfdestruct_in = 1.0f;
    // A Ref turns false once its object is gone, whereas the raw pointer would dangle and could
    // not be tested.
    eng::Ref<eng::GameObject> ref(go);
    // Three ticks make 0.75 seconds, short of the delay of 1. The next three bring it to 1.5, past
    // the end.
    for (int i = 0; i < 3; ++i) runtime->Tick(0.25f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 3; ++i) runtime->Tick(0.25f);
    EXPECT_FALSE(ref);

    auto* now = eng::GameObject::Create("fx0");
    // A delay of zero must not mean "never": one tick is enough to remove the object.
    now->AddComponent<SelfDestruct>()->selfdestruct_in = 0.0f;
    eng::Ref<eng::GameObject> nowRef(now);
    runtime->Tick(0.25f);
    EXPECT_FALSE(nowRef);
}

TEST_F(SceneObjectTest, TemplatesCanNameTheComponents) {
    // Creation by name looks in the registry, so every type has to be registered before the loop
    // asks for it.
    SafeArea::RegisterType();
    SelfDestruct::RegisterType();
    Projectile::RegisterType();
    RoutineHost::RegisterType();
    auto* go = eng::GameObject::Create("made");
    for (const char* name : {"SafeArea", "SelfDestruct", "Projectile", "RoutineHost"}) {
        EXPECT_NE(eng::reflect::Registry::Create(name, *go), nullptr) << name;
    }
}

TEST_F(SceneObjectTest, FindChildAndGetOrAddComponentAt) {
    eng::log::TestSink sink;
    auto* root = eng::GameObject::Create("root");
    auto* a = eng::GameObject::Create("a", root->transform());
    auto* b = eng::GameObject::Create("b", a->transform());
    // The target is inactive, so the path lookups below also prove that inactive objects are
    // found.
    b->SetActive(false);

    EXPECT_EQ(TransformUtil::FindChild(root, "a/b"), b);
    EXPECT_EQ(TransformUtil::FindChild(root->transform(), "a/b"), b);
    EXPECT_EQ(TransformUtil::FindChild(root, "a/x"), nullptr);

    // The first call adds the component to b, not to root. The second, through the transform
    // overload, must return the same pointer, which shows that an existing component is reused and
    // not stacked.
    Marker* added = TransformUtil::GetOrAddComponentAt<Marker>(root, "a/b");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), b);
    EXPECT_EQ(TransformUtil::GetOrAddComponentAt<Marker>(root->transform(), "a/b"), added);
    EXPECT_EQ(TransformUtil::GetOrAddComponentAt<Marker>(root, "nowhere"), nullptr);
    // Has to come before the null call below: a path that leads nowhere returns null without this
    // message, and only the null object logs it.
    EXPECT_FALSE(sink.Contains("[ERROR] go is null"));
    // The cast gives the null a type, so that the overload for game objects is chosen over the one
    // for transforms.
    EXPECT_EQ(TransformUtil::GetOrAddComponentAt<Marker>(static_cast<eng::GameObject*>(nullptr)),
              nullptr);
    EXPECT_TRUE(sink.Contains("[ERROR] go is null"));
}

TEST_F(SceneObjectTest, SetParentKeepsTheWorldPlacementAndResetPoseZeroesIt) {
    auto* parent = eng::GameObject::Create("parent");
    // The parent is both moved and turned, so keeping the child's local values by mistake would
    // show: (1, 2, 3) would turn to (-2, 1, 3) and land at (8, 1, 3).
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 0, 90});
    auto* child = eng::GameObject::Create("child");
    child->transform()->SetPosition({1, 2, 3});

    TransformUtil::SetParent(child, parent);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    ExpectVector(child->transform()->position(), {1, 2, 3});

    // The reset works in world space. Zeroing only the local pose would leave the child at the
    // parent's (10, 0, 0), with its x axis turned to (0, 1, 0).
    TransformUtil::ResetPose(child->transform());
    ExpectVector(child->transform()->position(), {0, 0, 0});
    ExpectVector(child->transform()->rotation() * eng::Vector3{1, 0, 0}, {1, 0, 0});
}

TEST_F(SceneObjectTest, RotatePointAroundAPivot) {
    ExpectVector(TransformUtil::RotatePointAround({1, 0, 0}, {0, 0, 0}, {0, 0, 90}), {0, 1, 0});
    // The offset from the pivot is (1, 0, 0). Half a turn makes it (-1, 0, 0), and adding the
    // pivot (1, 1, 0) back gives (0, 1, 0).
    ExpectVector(TransformUtil::RotatePointAround({2, 1, 0}, {1, 1, 0}, {0, 0, 180}), {0, 1, 0});
}

TEST_F(SceneObjectTest, ToAssetPathCutsTheDataFolder) {
    // Path and folder use different separators here, so both need the same form before they are
    // compared. The folder part is replaced by "Assets" with a capital, however the folder itself
    // is spelled.
    EXPECT_EQ(TransformUtil::ToAssetPath("C:\\game\\assets\\Resources\\Dialog\\dlg.prefab",
                                         "C:/game/assets"),
              "Assets/Resources/Dialog/dlg.prefab");
    EXPECT_EQ(TransformUtil::ToAssetPath("/srv/assets/a/b.txt", "/srv/assets/"), "Assets/a/b.txt");
    // A path outside the folder is an error, not a path cut at a wrong place.
    EXPECT_THROW(TransformUtil::ToAssetPath("/srv/other/a.txt", "/srv/assets"),
                 std::invalid_argument);
    // This path begins with the folder's characters but goes on with "X", so the match has to end
    // at a separator and not just at the prefix.
    EXPECT_THROW(TransformUtil::ToAssetPath("/srv/assetsX/a.txt", "/srv/assets"),
                 std::invalid_argument);
}

TEST_F(SceneObjectTest, FindSceneRootTakesTheFirstActiveRootWithTheComponent) {
    eng::log::TestSink sink;
    const eng::Scene scene = runtime->world().activeScene();
    // A decoy that has the component but is switched off. The next one is active but lacks the
    // component, so only the third root meets both conditions.
    auto* inactive = eng::GameObject::Create("inactive");
    inactive->AddComponent<Marker>();
    inactive->SetActive(false);
    auto* plain = eng::GameObject::Create("plain");
    (void)plain;
    auto* root = eng::GameObject::Create("root");
    auto* marker = root->AddComponent<Marker>();
    EXPECT_EQ(TransformUtil::FindSceneRoot<Marker>(scene), marker);

    EXPECT_EQ(TransformUtil::FindSceneRoot<SelfDestruct>(scene), nullptr);
    EXPECT_TRUE(sink.Contains("couldn't find BaseLoadingScene"));
    // A default-constructed scene gives null like a fruitless search and does not throw.
    EXPECT_EQ(TransformUtil::FindSceneRoot<Marker>(eng::Scene{}), nullptr);
}

TEST_F(SceneObjectTest, ActiveStateAndCloning) {
    auto* parent = eng::GameObject::Create("parent");
    auto* child = eng::GameObject::Create("child", parent->transform());
    EXPECT_TRUE(ActiveStateUtil::IsActive(child));
    // Switching the parent off makes IsActive false for the child while its own flag stays true,
    // so IsActive answers for the whole chain of parents.
    ActiveStateUtil::SetActive(parent, false);
    EXPECT_FALSE(ActiveStateUtil::IsActive(child));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(ActiveStateUtil::IsActive(nullptr));
    TransformUtil::SetActive(child->transform(), false);
    EXPECT_FALSE(child->activeSelf());

    // The source is inactive at this point and is still copied, together with its child.
    eng::GameObject* copy = InstantiateUtil::Clone(parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, parent);
    EXPECT_EQ(copy->childCount(), 1);
    EXPECT_EQ(InstantiateUtil::Clone(nullptr), nullptr);
}

// Offers the three calls that SetPlaying makes and counts the starts and stops that get through to
// it.
struct FakeClipPlayer {
    bool playing = false;
    int plays = 0, stops = 0;
    bool IsPlaying() const { return playing; }
    void Play() {
        playing = true;
        ++plays;
    }
    void Stop() {
        playing = false;
        ++stops;
    }
};

TEST_F(SceneObjectTest, ClipPlayerUtilOnlyChangesWhatDiffers) {
    FakeClipPlayer player;
    ClipPlayerUtil::SetPlaying(&player, true);
    ClipPlayerUtil::SetPlaying(&player, true);  // playing: not restarted
    EXPECT_EQ(player.plays, 1);
    ClipPlayerUtil::SetPlaying(&player, false);
    ClipPlayerUtil::SetPlaying(&player, false);
    EXPECT_EQ(player.stops, 1);
    // Nothing to expect beyond returning: a null player must be ignored. The cast supplies the
    // type that a bare nullptr lacks.
    ClipPlayerUtil::SetPlaying(static_cast<FakeClipPlayer*>(nullptr), true);
}

TEST_F(SceneObjectTest, CanvasFinderLooksUpTheHierarchy) {
    auto* canvasObject = eng::GameObject::CreateUI("canvas");
    auto* canvas = canvasObject->AddComponent<eng::ui::Canvas>();
    auto* panel = eng::GameObject::CreateUI("panel", canvasObject->transform());
    auto* button = eng::GameObject::CreateUI("button", panel->transform());
    EXPECT_EQ(CanvasFinder::FindCanvas(button->rectTransform()), canvas);
    // The search begins at the given object itself, so a canvas finds its own component.
    EXPECT_EQ(CanvasFinder::FindCanvas(canvasObject->rectTransform()), canvas);
    auto* loose = eng::GameObject::CreateUI("loose");
    EXPECT_EQ(CanvasFinder::FindCanvas(loose->rectTransform()), nullptr);
}

TEST_F(SceneObjectTest, RectPositionMapperPutsTheTargetPivotOverTheSourcePivot) {
    eng::input::Screen::Current().SetResolution(1000, 800);
    auto* canvasObject = eng::GameObject::CreateUI("canvas");
    auto* canvas = canvasObject->AddComponent<eng::ui::Canvas>();
    canvas->UpdateRect();
    auto* source = eng::GameObject::CreateUI("source", canvasObject->transform())->rectTransform();
    source->SetAnchoredPosition({120, -40});
    source->SetSizeDelta({100, 60});
    // Source and target sit under different parents, and their sizes and pivots differ too, so
    // copying the source's anchored position would put the target in the wrong place.
    auto* holder = eng::GameObject::CreateUI("holder", canvasObject->transform())->rectTransform();
    holder->SetAnchoredPosition({-200, 150});
    holder->SetSizeDelta({300, 300});
    auto* target = eng::GameObject::CreateUI("target", holder->transform())->rectTransform();
    target->SetSizeDelta({40, 40});
    target->SetPivot({0, 1});

    // Map only computes the position, in the terms of the target's own anchors and parent. Nothing
    // moves until the caller applies it.
    target->SetAnchoredPosition(RectPositionMapper::Map(*source, *target));

    const eng::Vector3 sourcePivot = source->position();
    const eng::Vector3 targetPivot = target->position();
    // Looser than the other tolerances, because coordinates in the hundreds carry larger rounding
    // errors than values near 1.
    EXPECT_NEAR(targetPivot.x, sourcePivot.x, 1e-3f);
    EXPECT_NEAR(targetPivot.y, sourcePivot.y, 1e-3f);
}

TEST(ByteCompareTest, RangesCompareOnlyInsideTheArrays) {
    const std::vector<std::uint8_t> a = {1, 2, 3, 4, 5};
    const std::vector<std::uint8_t> b = {3, 4};
    const std::vector<std::uint8_t> empty;
    struct Case {
        int offset, length;
        bool expected;
    };
    // Offset 2 with length 2 picks {3, 4} and matches, while offset 1 picks {2, 3}. Length 3
    // differs from b's size, offset 4 runs past the end of a, and -1 starts before it. The last
    // two must give false and read nothing.
    for (const Case& c : {Case{2, 2, true}, Case{1, 2, false}, Case{2, 3, false}, Case{4, 2, false},
                          Case{-1, 2, false}}) {
        EXPECT_EQ(ByteCompare::RangeEquals(a, c.offset, c.length, b), c.expected)
            << c.offset << "," << c.length;
    }
    EXPECT_TRUE(ByteCompare::RangeEquals(a, 0, 0, empty));
    // Both ranges hold the single value 4. The next line compares that 4 with b's first value, 3.
    EXPECT_TRUE(ByteCompare::RangeEquals(a, 3, 1, b, 1, 1));
    EXPECT_FALSE(ByteCompare::RangeEquals(a, 3, 1, b, 0, 1));
    EXPECT_FALSE(ByteCompare::RangeEquals(a, 3, 1, b, 2, 1));  // past b's end
}

struct FakeOverlay {
    int shows = 0, hides = 0;
    void Show() { ++shows; }
    void Hide() { ++hides; }
};

TEST(DisposableLockTest, ShowsOnceAndHidesOnce) {
    FakeOverlay overlay;
    {
        DisposableLock lock(overlay);
        EXPECT_EQ(overlay.shows, 1);
        EXPECT_TRUE(lock.isHeld());
        lock.Dispose();
        // The second call must do nothing, and neither may the destructor at the end of the block,
        // so the count stays at 1.
        lock.Dispose();
        EXPECT_EQ(overlay.hides, 1);
        EXPECT_FALSE(lock.isHeld());
    }
    EXPECT_EQ(overlay.hides, 1);
    {
        DisposableLock lock(overlay);
        // Two destructors run here but only the new owner may hide the overlay, which takes the
        // total from 1 to 2 and not to 3.
        DisposableLock moved(std::move(lock));
    }
    EXPECT_EQ(overlay.hides, 2);
}

TEST(StopwatchScopeTest, MeasureStartsAndDisposeStops) {
    auto handle = StopwatchScope::Measure("preload");
    ASSERT_NE(handle.scope(), nullptr);
    EXPECT_EQ(handle.scope()->name(), "preload");
    EXPECT_TRUE(handle.scope()->isRunning());
    // Disposing also lets go of the scope, so scope() is null afterwards and a second Dispose has
    // nothing left to stop.
    handle.Dispose();
    EXPECT_EQ(handle.scope(), nullptr);
    handle.Dispose();

    StopwatchScope stopwatch;
    stopwatch.Start("x");
    stopwatch.Stop();
    // Read twice after Stop: equal values show that the time is frozen and not measured again on
    // each call.
    const auto elapsed = stopwatch.elapsed();
    EXPECT_FALSE(stopwatch.isRunning());
    EXPECT_EQ(stopwatch.elapsed(), elapsed);  // stays on the stopwatch
}

}  // namespace
