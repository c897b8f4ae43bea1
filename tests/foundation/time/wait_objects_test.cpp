/*
 * Runs the wait objects frame by frame on a manual clock and checks when they stop asking to wait.
 * A test either polls keepWaiting() itself or starts a routine that awaits the object and notes
 * the frame in which it resumes. Time passes only through Tick or an explicit animator update, so
 * the expected frames follow from dividing clip, particle and job lengths by the tick length.
 * Destroyed targets, empty lists and failing jobs are covered because a wait that missed them
 * would hold its routine forever. The last test covers the ActionUtil invokers, which need no
 * runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "foundation/time/action_util.h"
#include "foundation/time/routine_util.h"
#include "foundation/time/wait_for_all.h"
#include "foundation/time/wait_for_animation_queued.h"
#include "foundation/time/wait_for_animator_state.h"
#include "foundation/time/wait_for_particles.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"

namespace {

using Brevik::Util::ActionUtil;
using Brevik::Util::RoutineUtil;
using Brevik::Util::WaitForAll;
using Brevik::Util::WaitForAnimationQueued;
using Brevik::Util::WaitForAnimatorState;
using Brevik::Util::WaitForParticles;

struct WaitObjectsTest : ::testing::Test {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    // The delta time limit of 1 s lies above the 0.25 s ticks used here, so no tick is cut short.
    std::unique_ptr<eng::Runtime> runtime = std::make_unique<eng::Runtime>(
        eng::RuntimeOptions{.clock = clock, .maximumDeltaTime = 1.0f});

    int Frame() const { return runtime->time().frameCount(); }
};

// Notes the frame it starts in, then waits `seconds` of scaled time.
eng::Routine Job(std::vector<int>* starts, float seconds) {
    // The body runs when the routine is started, not when Job is called: the interval test makes
    // three jobs in one frame and still reads three different start frames.
    starts->push_back(eng::Runtime::Current()->time().frameCount());
    co_await RoutineUtil::WaitSeconds(seconds);
}

eng::Routine Failing() {
    // Yielding first puts the throw into a later frame, so it happens while WaitForAll is already
    // waiting and not during its construction.
    co_await eng::NextFrame();
    throw std::runtime_error("job broke");
}

// Waits on the wait object, then notes the frame.
eng::Routine AwaitAndNote(std::shared_ptr<eng::CustomYieldInstruction> wait, int* doneFrame) {
    // The coroutine keeps its own shared_ptr, so the wait object lives at least as long as the
    // routine suspended on it.
    co_await wait;
    *doneFrame = eng::Runtime::Current()->time().frameCount();
}

TEST_F(WaitObjectsTest, WaitForAllWithoutIntervalStartsEverythingAtOnceAndEndsWithTheSlowest) {
    runtime->Tick(0.25f);
    std::vector<int> starts;
    std::vector<eng::Routine> jobs;
    jobs.push_back(Job(&starts, 0.5f));
    jobs.push_back(Job(&starts, 1.5f));
    jobs.push_back(Job(&starts, 1.0f));
    // The constructor starts the jobs itself; with an interval of 0 they have noted their frames
    // before it returns.
    auto wait = std::make_shared<WaitForAll>(std::move(jobs), 0.0f);
    const int startFrame = Frame();
    EXPECT_EQ(starts, (std::vector<int>{startFrame, startFrame, startFrame}));

    int doneFrame = -1;
    eng::Routines::Start(AwaitAndNote(wait, &doneFrame));
    // doneFrame stays -1 until the awaiting routine resumes. The limit of 20 ticks makes a wait
    // that does not end fail the checks instead of hanging the test.
    for (int i = 0; i < 20 && doneFrame < 0; ++i) runtime->Tick(0.25f);
    // The 1.5 s job: 0.25 s in its first frame, then six more frames to reach 1.5 s and
    // one to see it; its wrapper counts it that frame, the awaiting routine sees it next.
    EXPECT_EQ(wait->finished(), 3);
    EXPECT_GE(doneFrame, startFrame + 6);
    EXPECT_LE(doneFrame, startFrame + 8);
}

TEST_F(WaitObjectsTest, WaitForAllWithAnIntervalStartsTheRoutinesThatFarApart) {
    runtime->Tick(0.25f);
    std::vector<int> starts;
    std::vector<eng::Routine> jobs;
    for (int i = 0; i < 3; ++i) jobs.push_back(Job(&starts, 0.0f));
    // Nothing awaits this object, yet the later jobs still start. The launching is carried on by
    // the ticks and does not depend on keepWaiting() being polled.
    WaitForAll wait(std::move(jobs), 1.0f);
    const int startFrame = Frame();
    for (int i = 0; i < 20; ++i) runtime->Tick(0.25f);
    // An interval of 1 s at 0.25 s a tick is four frames, which gives starts at +0, +4 and +8.
    EXPECT_EQ(starts, (std::vector<int>{startFrame, startFrame + 4, startFrame + 8}));
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitObjectsTest, WaitForAllOfNothingIsOverAtOnce) {
    // With no routines the interval is not waited out either.
    WaitForAll wait({}, 1.0f);
    EXPECT_EQ(wait.total(), 0);
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitObjectsTest, WaitForAllCountsAFailedRoutineAsEnded) {
    // The sink has to exist before the ticks, because the failure is logged while they run.
    eng::log::TestSink sink;
    std::vector<int> starts;
    std::vector<eng::Routine> jobs;
    jobs.push_back(Failing());
    jobs.push_back(Job(&starts, 0.0f));
    WaitForAll wait(std::move(jobs), 0.0f);
    // Failing is still suspended at its first yield, so one routine at least is open.
    EXPECT_TRUE(wait.keepWaiting());
    runtime->Tick(0.1f);
    runtime->Tick(0.1f);
    // The exception does not come out of Tick. It is logged and the routine counts as ended,
    // otherwise one broken job would block the wait for good.
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_TRUE(sink.Contains("job broke"));
}

TEST_F(WaitObjectsTest, WaitForParticlesLastsWhileTheEffectLives) {
    auto* go = eng::GameObject::Create("fx");
    auto* particles = go->AddComponent<eng::anim::ParticleSystem>();
    // A looping effect would keep emitting, and the wait would have no end to reach.
    particles->main().loop = false;
    particles->main().duration = 1.0f;
    particles->main().startLifetime = 0.5f;
    particles->Play();

    WaitForParticles wait(particles);
    EXPECT_TRUE(wait.keepWaiting());
    // Emission stops at 1.0 s, but a particle born just before that lives another 0.5 s, so the
    // effect lasts to about 1.5 s. At 1.25 s the wait must still hold; two more ticks make 1.75 s
    // and it is over.
    for (int i = 0; i < 5; ++i) runtime->Tick(0.25f);  // 1.25 s: emitted particles live on
    EXPECT_TRUE(wait.keepWaiting());
    for (int i = 0; i < 2; ++i) runtime->Tick(0.25f);
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitObjectsTest, WaitForParticlesOfADestroyedSystemIsOverAtOnce) {
    auto* go = eng::GameObject::Create("fx");
    auto* particles = go->AddComponent<eng::anim::ParticleSystem>();
    particles->Play();
    WaitForParticles wait(particles);
    // The object goes at once, with no tick in between, so the wait has to notice the missing
    // system on its next poll.
    eng::Object::DestroyImmediate(go);
    EXPECT_FALSE(wait.keepWaiting());
}

// A single state with a 1 s clip and no transition. The animator cannot leave "show", so a
// normalizedTime of 1 or more is what marks the end.
eng::anim::AnimatorControllerPtr OneShotController() {
    return eng::anim::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "name": "panel",
        "clips": [{"name": "show", "length": 1.0}],
        "defaultState": "show",
        "states": [{"name": "show", "clip": "show"}]})"));
}

TEST_F(WaitObjectsTest, WaitForAnimatorStateWaitsOneFrameEvenForAFinishedState) {
    auto* go = eng::GameObject::Create("panel");
    auto* animator = go->AddComponent<eng::anim::Animator>();
    animator->SetRuntimeAnimatorController(OneShotController());
    // Moves the animator on by hand without a frame passing: 2 s on a 1 s clip puts the state past
    // its end before the wait is made.
    animator->Update(2.0f);
    ASSERT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    WaitForAnimatorState wait(animator, 0);
    // No tick lies between these two polls. The first poll itself uses up the guaranteed wait and
    // the second looks at the state, so polling changes the object.
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitObjectsTest, WaitForAnimatorStateEndsWhenTheStateReachesItsEnd) {
    auto* go = eng::GameObject::Create("panel");
    auto* animator = go->AddComponent<eng::anim::Animator>();
    animator->SetRuntimeAnimatorController(OneShotController());
    runtime->Tick(0.25f);

    auto wait = std::make_shared<WaitForAnimatorState>(animator, 0);
    int doneFrame = -1;
    eng::Routines::Start(AwaitAndNote(wait, &doneFrame));
    const int created = Frame();
    for (int i = 0; i < 10 && doneFrame < 0; ++i) runtime->Tick(0.25f);
    // Strictly later than the frame of creation, since the wait takes at least one frame.
    EXPECT_GT(doneFrame, created);
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(WaitObjectsTest, WaitForAnimatorStateOfADestroyedAnimatorEnds) {
    auto* go = eng::GameObject::Create("panel");
    auto* animator = go->AddComponent<eng::anim::Animator>();
    animator->SetRuntimeAnimatorController(OneShotController());
    WaitForAnimatorState wait(animator, 0);
    // This poll uses up the guaranteed first wait. No time has passed on the 1 s clip, so the
    // false below can come only from the destroyed animator.
    EXPECT_TRUE(wait.keepWaiting());
    eng::Object::DestroyImmediate(go);
    EXPECT_FALSE(wait.keepWaiting());
}

TEST_F(WaitObjectsTest, WaitForAnimationQueuedWaitsForTheQueuedClipToPlayOut) {
    auto* go = eng::GameObject::Create("actor");
    auto* animation = go->AddComponent<eng::anim::Animation>();
    // Keeps the first added clip from starting on its own, so that "attack" starts from the
    // explicit Play.
    animation->SetPlayAutomatically(false);
    animation->AddClip(std::make_shared<eng::anim::AnimationClip>("attack", 1.0f));
    animation->AddClip(std::make_shared<eng::anim::AnimationClip>("idle", 0.5f));
    animation->Play("attack");

    // Making the wait queues "idle" behind the running "attack", so the end lies at 1.0 + 0.5 =
    // 1.5 s. Five ticks reach 1.25 s, with "idle" half played, and three more reach 2.0 s.
    WaitForAnimationQueued wait(animation, "idle");
    EXPECT_TRUE(wait.keepWaiting());
    for (int i = 0; i < 5; ++i) runtime->Tick(0.25f);  // attack over, idle playing
    EXPECT_TRUE(wait.keepWaiting());
    for (int i = 0; i < 3; ++i) runtime->Tick(0.25f);
    EXPECT_FALSE(wait.keepWaiting());
}

TEST(ActionUtilTest, InvokersSkipWhatIsMissing) {
    int sum = 0;
    std::function<void(int, int)> add = [&](int a, int b) { sum += a + b; };
    ActionUtil::SafeInvoke(add, 1, 2);
    // Calling an empty std::function directly would throw std::bad_function_call; SafeInvoke has
    // to skip it, so the sum stays at 3.
    ActionUtil::SafeInvoke(std::function<void(int, int)>{}, 1, 2);
    EXPECT_EQ(sum, 3);

    std::vector<int> order;
    const std::vector<std::function<void(int)>> actions = {
        [&](int v) { order.push_back(v); }, nullptr, [&](int v) { order.push_back(v * 10); }};
    // The null entry in the middle is passed over and the one after it still runs, in list order:
    // 4, then 4 * 10.
    ActionUtil::InvokeAll(actions, 4);
    EXPECT_EQ(order, (std::vector<int>{4, 40}));
    // The cast gives the null pointer its list type, so the call resolves to the form that takes a
    // pointer. A missing list is treated like an empty one.
    ActionUtil::InvokeAll(static_cast<const std::vector<std::function<void(int)>>*>(nullptr), 4);
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
