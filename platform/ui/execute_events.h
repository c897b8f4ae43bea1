#pragma once
// ExecuteEvents: sends one event to handler components.
//  Execute           every enabled handler of kind H on `target` itself.
//  ExecuteHierarchy  the nearest object from `root` up its parents with a handler; returns it
//                    (null when a handler destroyed it).
//  GetEventHandler   that object without sending anything.
// A handler counts when it is an enabled behaviour on an object active in the hierarchy.
// Handlers are collected before any runs, and one destroyed by an earlier handler is
// skipped.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace eng::ui {

struct ExecuteEvents {
    template <class H>
    static std::vector<Ref<Component>> Handlers(GameObject* target) {
        std::vector<Ref<Component>> out;
        if (!target || !target->activeInHierarchy()) return out;
        for (int i = 0; i < target->componentCount(); ++i) {
            Component* c = target->GetComponentAt(i);
            if (!dynamic_cast<H*>(c)) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
            out.emplace_back(c);
        }
        return out;
    }

    template <class H>
    static bool CanHandleEvent(GameObject* target) {
        return !Handlers<H>(target).empty();
    }

    template <class H, class Data, class Arg>
    static bool Execute(GameObject* target, Data& data, void (H::*fn)(Arg&)) {
        auto handlers = Handlers<H>(target);
        for (auto& ref : handlers) {
            Component* c = ref.get();
            if (!c || c->isBeingDestroyed()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            (dynamic_cast<H*>(c)->*fn)(data);
        }
        return !handlers.empty();
    }

    template <class H>
    static GameObject* GetEventHandler(GameObject* root) {
        for (GameObject* go = root; go; go = go->parentObject())
            if (CanHandleEvent<H>(go)) return go;
        return nullptr;
    }

    // Null when the handler destroyed its own object.
    template <class H, class Data, class Arg>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (H::*fn)(Arg&)) {
        Ref<GameObject> handler(GetEventHandler<H>(root));
        if (GameObject* h = handler.get()) Execute<H>(h, data, fn);
        return handler.get();
    }
};

}  // namespace eng::ui
