// The small helpers at their edges: the wait for a tween (completed, killed, dead, two
// waiters), properties by name, and the dummy names.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "foundation/util/binding_factory.h"
#include "foundation/util/dummy_profile_generator.h"
#include "foundation/util/reflection_util.h"
#include "foundation/util/tween_await.h"
#include "platform/core/game_object.h"
#include "platform/reflect/field_error.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/type_builder.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"

namespace Brevik::Util {
namespace {

TEST(TweenAwait, EveryWaitEndsAndTellsACompletionFromAKill) {
    eng::RuntimeOptions options;
    options.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(options);
    eng::GameObject* go = eng::GameObject::Create("moved");
    // Dead means killed before anyone waits. The other kills happen while the tween is under way,
    // without and with completing it.
    enum class End { Complete, Kill, KillCompleting, Dead };
    struct Case {
        const char* name;
        End end;
        bool completed;
    };
    const Case cases[] = {
        {"Completes", End::Complete, true},
        {"Killed", End::Kill, false},
        {"KilledCompleting", End::KillCompleting, true},
        {"DeadHandle", End::Dead, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the tween's own completion handler, which the waiters must leave in place when
        // they attach theirs.
        int own = 0;
        auto tween = eng::tween::DOMoveX(*go->transform(), 1, 0.5f).OnComplete([&] { ++own; });
        // Comes before GetAwaiter on purpose: a dead tween will raise no further event, so the
        // waiter has to be done from the start or it would wait for ever.
        if (c.end == End::Dead) tween.Kill(false);
        auto first = TweenAwait::GetAwaiter(tween);
        auto second = TweenAwait::GetAwaiter(tween);  // two waiters, two handlers
        if (c.end == End::Complete) {
            // 0.75 seconds in all, enough to finish a tween of 0.5.
            for (int i = 0; i < 3; ++i) runtime.Tick(0.25f);
        } else if (c.end != End::Dead) {
            // Only 0.1 of 0.5 seconds have passed, so the tween is still running when it is killed
            // and the flag alone decides between completed and not.
            runtime.Tick(0.1f);
            tween.Kill(c.end == End::KillCompleting);
        }
        EXPECT_TRUE(first->isDone());
        EXPECT_TRUE(second->isDone());
        EXPECT_EQ(TweenAwait::Completed(first), c.completed);
        EXPECT_EQ(TweenAwait::Completed(second), c.completed);
        EXPECT_EQ(own, c.completed ? 1 : 0) << "the tween's own call-back stays";
    }
}

// One property with a getter, a setter and an attribute, and one with a getter only and no
// attribute, so each refusal below has a counterpart that works.
struct Gauge {
    static void Reflect(eng::reflect::TypeBuilder<Gauge>& t) {
        t.Property("value", &Gauge::value, &Gauge::SetValue, Core::NameAttribute{"Hp"})
            .Property("max", &Gauge::max);
    }
    int value() const { return value_; }
    void SetValue(int v) { value_ = v; }
    int max() const { return 100; }
    int value_ = 0;
};
// Has a member called value but is never registered, so the refusal comes from the type and not
// from the name.
struct Unregistered {
    int value = 0;
};

TEST(ReflectionUtil, PropertiesByNameAndAttributes) {
    eng::reflect::Registry::Register<Gauge>("ReflectionUtilGauge");
    Gauge gauge;
    ReflectionUtil::SetProperty(gauge, "value", 42);
    EXPECT_EQ(gauge.value_, 42);
    const auto IntOf = [&](const char* property) {
        const auto value = ReflectionUtil::GetProperty(gauge, property);
        const int* v = value.As<int>();
        // -1 stands for "not an int". It equals neither 42 nor 100, so a wrong type cannot pass
        // for a right value.
        return v ? *v : -1;
    };
    EXPECT_EQ(IntOf("value"), 42);
    EXPECT_EQ(IntOf("max"), 100);

    const auto* type = eng::reflect::Registry::Find<Gauge>();
    ASSERT_NE(type, nullptr);
    const auto name = ReflectionUtil::GetAttribute<Core::NameAttribute>(*type->FindField("value"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Name, "Hp");
    EXPECT_FALSE(ReflectionUtil::GetAttribute<Core::NameAttribute>(*type->FindField("max")));

    Unregistered other;
    struct Refusal {
        const char* name;
        std::function<void()> call;
    };
    // The calls are wrapped in functions so that they run inside EXPECT_THROW and not while the
    // table is built. All four must raise the same error type.
    const Refusal refusals[] = {
        {"ReadOnly", [&] { ReflectionUtil::SetProperty(gauge, "max", 5); }},
        {"Unknown", [&] { ReflectionUtil::GetProperty(gauge, "hp"); }},
        {"DoesNotFit", [&] { ReflectionUtil::SetProperty(gauge, "value", "text"); }},
        {"Unregistered", [&] { ReflectionUtil::GetProperty(other, "value"); }},
    };
    for (const auto& r : refusals) EXPECT_THROW(r.call(), eng::reflect::FieldError) << r.name;
    // The refused text must not have touched the value written earlier.
    EXPECT_EQ(gauge.value_, 42);
}

TEST(DummyProfileGenerator, NamesAreAFamilyNameAndTwoDifferentGivenSyllables) {
    EXPECT_EQ(DummyProfileGenerator::FamilyNames().size(), 19u);
    EXPECT_EQ(DummyProfileGenerator::GivenSyllables().size(), 23u);
    // Copied into sets for quick membership checks in the loop over the names.
    const std::set<std::string> family(DummyProfileGenerator::FamilyNames().begin(),
                                       DummyProfileGenerator::FamilyNames().end());
    const std::set<std::string> given(DummyProfileGenerator::GivenSyllables().begin(),
                                      DummyProfileGenerator::GivenSyllables().end());
    // One syllable is three UTF-8 bytes.
    const auto parts = [](const std::string& name) {
        // Cuts a nine-byte name at 0, 3 and 6 into the family name and two given syllables. The
        // size has to be asserted first, since substr throws when its start lies beyond the end of
        // the string.
        return std::array<std::string, 3>{name.substr(0, 3), name.substr(3, 3), name.substr(6, 3)};
    };
    // Two calls give the same name, so no random state is carried from one to the next.
    EXPECT_EQ(DummyProfileGenerator::MakeName(), DummyProfileGenerator::MakeName())
        << "the default seed each time";
    struct Case {
        int n;
        std::size_t size;
    };
    // A negative count gives an empty list, just like zero. The 500 names are there for the repeat
    // rule: with 23 syllables, independent draws would give an equal pair about 500 / 23, or some
    // 22 times, so a missing redraw would show.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{500, 500}}) {
        const auto names = DummyProfileGenerator::MakeNames(c.n);
        ASSERT_EQ(names.size(), c.size) << c.n;
        for (const auto& name : names) {
            ASSERT_EQ(name.size(), 9u) << name;
            const auto p = parts(name);
            EXPECT_TRUE(family.count(p[0])) << name;
            EXPECT_TRUE(given.count(p[1]) && given.count(p[2])) << name;
            EXPECT_NE(p[1], p[2]) << "a repeated given syllable is drawn again: " << name;
        }
    }
}

}  // namespace
}  // namespace Brevik::Util
