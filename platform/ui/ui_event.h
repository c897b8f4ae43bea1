#pragma once
// UIEvent<Args...>: a widget's listener list, modelled on the engine's serialised events.
//  - Persistent listeners come from templates (or AddPersistentListener): they are
//    copied when the widget is cloned (re-targeted onto the clone's objects by Remap)
//    and RemoveAllListeners leaves them alone.
//  - A template names its listeners as calls of methods by name (PersistentCall): they are
//    persistent listeners too, written and read as the event's field.
//  - Runtime listeners (AddListener) are the code's: RemoveListener/RemoveAllListeners
//    drop them, and a clone does not carry them.
//  - Invoke runs persistent listeners first, then runtime ones, in the order added. A
//    persistent listener whose target object is gone is skipped. Adding or removing
//    during Invoke is safe: a listener added runs from the next Invoke, a runtime
//    listener removed does not run again; a listener may even destroy the widget.
// Frame-loop only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/persistent_call.h"

namespace eng::ui {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using TargetedListener = std::function<void(Object&, Args...)>;

    UIEvent() : state_(std::make_shared<State>()) {}
    // Copies the persistent listeners only (what a template carries).
    UIEvent(const UIEvent& other) : state_(std::make_shared<State>()) {
        state_->persistent = other.state_->persistent;
    }
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            state_ = std::make_shared<State>();
            state_->persistent = other.state_->persistent;
        }
        return *this;
    }

    // Runtime listener; the id is for RemoveListener.
    int AddListener(Listener fn) {
        int id = ++state_->nextId;
        state_->runtime.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(int id) {
        for (auto& e : state_->runtime)
            if (e.id == id) e.fn.reset();
    }
    // Drops every runtime listener; persistent ones stay.
    void RemoveAllListeners() {
        for (auto& e : state_->runtime) e.fn.reset();
    }

    // Persistent listener without a target object.
    void AddPersistentListener(Listener fn) {
        Persistent p;
        p.plain = std::make_shared<Listener>(std::move(fn));
        state_->persistent.push_back(std::move(p));
    }
    // Persistent listener on `target` (skipped once it is destroyed; re-targeted by Remap).
    void AddPersistentListener(Object* target, TargetedListener fn) {
        Persistent p;
        p.target = Ref<Object>(target);
        p.targeted = std::make_shared<TargetedListener>(std::move(fn));
        state_->persistent.push_back(std::move(p));
    }
    template <class T>
    void AddPersistentListener(T* target, void (T::*method)(Args...)) {
        AddPersistentListener(static_cast<Object*>(target), [method](Object& o, Args... a) {
            if (auto* t = dynamic_cast<T*>(&o)) (t->*method)(a...);
        });
    }
    // Persistent listener calling a method named in a template on `target`.
    void AddPersistentCall(Object* target, std::shared_ptr<const PersistentCall> call) {
        Persistent p;
        p.target = Ref<Object>(target);
        p.call = std::move(call);
        state_->persistent.push_back(std::move(p));
    }
    // Replaces the named calls (those a template gave), keeping listeners added in code.
    void SetPersistentCalls(std::vector<PersistentCall::Bound> calls) {
        ++state_->persistentEpoch;
        std::erase_if(state_->persistent, [](const Persistent& p) { return p.call != nullptr; });
        for (auto& c : calls) AddPersistentCall(c.target, std::move(c.call));
    }
    // The named call of persistent listener `index`, null for one added in code.
    const PersistentCall* GetPersistentCall(int index) const {
        return state_->persistent.at(static_cast<size_t>(index)).call.get();
    }
    // The target of persistent listener `index` (null without one or once destroyed).
    Object* GetPersistentTarget(int index) const {
        return state_->persistent.at(static_cast<size_t>(index)).target.get();
    }
    void RemoveAllPersistentListeners() {
        ++state_->persistentEpoch;
        state_->persistent.clear();
    }
    int GetPersistentEventCount() const { return static_cast<int>(state_->persistent.size()); }
    int runtimeListenerCount() const {
        int n = 0;
        for (auto& e : state_->runtime) n += e.fn != nullptr;
        return n;
    }

    // After a clone: points persistent targets inside the cloned tree at their copies.
    void Remap(const CloneContext& ctx) {
        Remap([&ctx](Object* o) { return ctx.Map(o); });
    }
    void Remap(const std::function<Object*(Object*)>& map) {
        for (auto& p : state_->persistent) {
            if (p.targeted || p.call) p.target = Ref<Object>(map(p.target.get()));
            if (p.call)
                if (auto moved = p.call->Remapped(map)) p.call = std::move(moved);
        }
    }

    // Walks the lists in place (no copy, so a steady frame allocates nothing); the state
    // is held so a listener may destroy the widget that owns this event.
    void Invoke(Args... args) {
        auto state = state_;
        ++state->depth;
        const unsigned epoch = state->persistentEpoch;
        const size_t persistentCount = state->persistent.size();
        for (size_t i = 0; i < persistentCount && i < state->persistent.size(); ++i) {
            const Persistent p = state->persistent[i];  // handles only: no allocation
            if (p.plain) {
                (*p.plain)(args...);
            } else if (Object* t = p.target.get()) {
                if (p.targeted) {
                    (*p.targeted)(*t, args...);
                } else if constexpr (sizeof...(Args) == 1) {
                    reflect::Value value{std::remove_cvref_t<Args>(args)...};
                    p.call->Invoke(*t, &value);
                } else {
                    p.call->Invoke(*t, nullptr);
                }
            }
            if (state->persistentEpoch != epoch) break;  // the list was replaced meanwhile
        }
        // Runtime listeners removed meanwhile are nulled, not erased, until the outermost
        // Invoke ends; ones added meanwhile lie past `count`.
        const size_t count = state->runtime.size();
        for (size_t i = 0; i < count && i < state->runtime.size(); ++i) {
            const std::shared_ptr<Listener> fn = state->runtime[i].fn;
            if (fn) (*fn)(args...);
        }
        if (--state->depth == 0)
            std::erase_if(state->runtime, [](const Entry& e) { return !e.fn; });
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    struct Persistent {
        std::shared_ptr<Listener> plain;
        Ref<Object> target;
        std::shared_ptr<TargetedListener> targeted;
        std::shared_ptr<const PersistentCall> call;
    };
    struct State {
        std::vector<Persistent> persistent;
        std::vector<Entry> runtime;
        int nextId = 0;
        int depth = 0;              // Invokes under way
        unsigned persistentEpoch = 0;  // bumped when persistent listeners are removed
    };
    std::shared_ptr<State> state_;
};

}  // namespace eng::ui
