// Destroy call-backs that throw anything, and messages that nobody takes.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"

namespace {

using eng::GameObject;
using eng::Object;
using eng::Ref;
using eng::SendMessageOptions;
using eng::World;

// Whatever a destroy call-back throws, the object still goes and the call-backs after it
// still run.
TEST(DestroyCallbacks, AThrowingCallBackLeavesNothingAlive) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        // Text expected after the fixed "failed: " prefix. An int carries no what(), so that case
        // expects "unknown exception" where the runtime_error case expects its own "boom".
        const char* logged;
    };
    const Case cases[] = {
        {"int", [] { throw 42; }, "unknown exception"},
        {"a standard exception", [] { throw std::runtime_error("boom"); }, "boom"},
    };
    for (const Case& c : cases) {
        // Both ways of destroying run for each thrown value, four rounds in all, each with its own
        // world and sink so that one round's log cannot satisfy the next.
        for (bool immediate : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (immediate ? ", at once" : ", at frame end"));
            World world;
            eng::log::TestSink sink;
            GameObject* go = GameObject::Create("thrower");
            GameObject* child = GameObject::Create("child", go->transform());
            int after = 0;
            // Added ahead of the counting call-back, so that after == 1 below shows the list going
            // on past the throw.
            go->AddDestroyCallback(c.raise);
            go->AddDestroyCallback([&] { ++after; });
            // A second throw comes from a component one level down, so the walk over the tree has
            // to get past a failure in the child too.
            child->transform()->AddDestroyCallback(c.raise);
            // The raw pointers dangle once the objects are gone; the Refs can still be asked and
            // then read false.
            Ref<GameObject> ref(go), childRef(child);
            if (immediate) {
                EXPECT_NO_THROW(Object::DestroyImmediate(go));
            } else {
                // Destroy only queues the object here. The call-backs run, and throw, inside
                // RunDestroyQueue, so that is the call held to not throwing.
                Object::Destroy(go);
                EXPECT_NO_THROW(world.RunDestroyQueue());
            }
            EXPECT_FALSE(ref) << "the object outlived its destruction";
            EXPECT_FALSE(childRef);
            EXPECT_EQ(after, 1);
            EXPECT_TRUE(
                sink.Contains(std::string("destroy call-back of 'thrower' failed: ") + c.logged));
        }
    }
}

// RequireReceiver is there to say so when a message reaches nobody.
TEST(Messages, AMessageNobodyTakesIsLoggedOnlyWhenAReceiverIsRequired) {
    struct Case {
        const char* what;
        std::function<bool(GameObject&)> send;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"send, required", [](GameObject& g) { return g.SendMessage("Jump"); },
         "SendMessage 'Jump' on 'hero' has no receiver"},
        {"send with an argument, required", [](GameObject& g) { return g.SendMessage("Jump", 3); },
         "SendMessage 'Jump' on 'hero' has no receiver"},
        {"broadcast, required", [](GameObject& g) { return g.BroadcastMessage("Jump"); },
         "BroadcastMessage 'Jump' on 'hero' has no receiver"},
        {"send, not required",
         [](GameObject& g) {
             return g.SendMessage("Jump", SendMessageOptions::DontRequireReceiver);
         },
         nullptr},
        {"broadcast, not required",
         [](GameObject& g) {
             return g.BroadcastMessage("Jump", 1, SendMessageOptions::DontRequireReceiver);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* go = GameObject::Create("hero");
        // Gives the broadcast a second object to visit that has no taker for the message either.
        GameObject::Create("child", go->transform());
        // Opened after the objects are made, so the counts below are about the send alone.
        eng::log::TestSink sink;
        EXPECT_FALSE(c.send(*go));
        if (c.logged) {
            EXPECT_TRUE(sink.Contains(c.logged));
            // Exactly one error: a broadcast covers hero and its child but must report once, not
            // once per object.
            EXPECT_EQ(sink.Count(eng::log::Level::Error), 1u);
        } else {
            EXPECT_EQ(sink.Records().size(), 0u);
        }
    }
}

}  // namespace
