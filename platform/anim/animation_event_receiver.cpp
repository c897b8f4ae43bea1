#include "platform/anim/animation_event_receiver.h"

#include <algorithm>
#include <exception>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"

namespace eng::anim {

void AnimationEventTable::AddAnimationEventHandler(std::string functionName, Handler handler) {
    if (handler) handlers_.emplace_back(std::move(functionName), std::move(handler));
}

void AnimationEventTable::RemoveAnimationEventHandlers(std::string_view functionName) {
    std::erase_if(handlers_, [&](const auto& h) { return h.first == functionName; });
}

bool AnimationEventTable::HasAnimationEventHandler(std::string_view functionName) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return h.first == functionName; });
}

bool AnimationEventTable::ReceiveAnimationEvent(const AnimationEvent& e) {
    // Copies, so a handler may add or remove handlers while it runs.
    std::vector<Handler> matching;
    for (const auto& h : handlers_)
        if (h.first == e.functionName) matching.push_back(h.second);
    for (auto& fn : matching) fn(e);
    return !matching.empty();
}

namespace {
// The engine's "call the method of that name": the event's parameter that fits the
// method's parameter (text, whole number, number; none for a method without one).
bool CallByMessage(Component& c, const AnimationEvent& e) {
    const reflect::TypeInfo* t = reflect::Registry::TypeOf(c);
    if (!t) return false;
    auto m = t->MethodOf(t->Cast(c), e.functionName);
    if (!m) return false;
    const reflect::FieldType* p = m->info->parameter();
    if (!p) {
        m->Invoke();
    } else if (p->kind == reflect::FieldKind::Integer) {
        m->Invoke(e.intParameter);
    } else if (p->kind == reflect::FieldKind::Float) {
        m->Invoke(e.floatParameter);
    } else {
        m->Invoke(e.stringParameter);  // texts, and enums by name
    }
    return true;
}
}  // namespace

int SendAnimationEvent(GameObject& target, const AnimationEvent& e) {
    // Receivers may add, remove or destroy components while they run: walk a snapshot
    // of live handles.
    std::vector<Ref<Component>> components;
    components.reserve(static_cast<size_t>(target.componentCount()));
    for (int i = 0; i < target.componentCount(); ++i)
        components.emplace_back(target.GetComponentAt(i));
    Ref<GameObject> self(&target);
    int taken = 0;
    for (auto& c : components) {
        Component* comp = c.get();
        if (!comp) continue;
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(comp)) {
            // A receiver that throws (a destroyed Ref dereferenced) counts as having
            // taken it; the other receivers still get the event.
            try {
                if (r->ReceiveAnimationEvent(e)) ++taken;
            } catch (const std::exception& ex) {
                ++taken;
                log::Get("Animation")
                    ->error("receiver of animation event '{}' threw: {}", e.functionName,
                            ex.what());
            } catch (...) {
                ++taken;
                log::Get("Animation")
                    ->error("receiver of animation event '{}' threw", e.functionName);
            }
            continue;
        }
        try {
            if (CallByMessage(*comp, e)) ++taken;
        } catch (const std::exception& ex) {
            ++taken;
            log::Get("Animation")
                ->error("animation event '{}' on '{}' failed: {}", e.functionName,
                        self ? self->name() : std::string("(destroyed)"), ex.what());
        } catch (...) {
            ++taken;
            log::Get("Animation")
                ->error("animation event '{}' on '{}' failed", e.functionName,
                        self ? self->name() : std::string("(destroyed)"));
        }
    }
    if (taken == 0)
        log::Get("Animation")
            ->warn("animation event '{}' on '{}' has no receiver", e.functionName,
                   self ? self->name() : std::string("(destroyed)"));
    return taken;
}

namespace detail {
bool DispatchPendingEvents(Component& owner,
                           std::vector<std::pair<AnimationClipPtr, AnimationEvent>>& pending,
                           Event<const AnimationEvent&>& fired) {
    Ref<Component> self(&owner);
    for (size_t i = 0; i < pending.size(); ++i) {
        auto [clip, e] = pending[i];
        // One that throws must not stop the loop: events would stop for good.
        try {
            if (GameObject* go = owner.gameObject()) SendAnimationEvent(*go, e);
            if (!self) return false;  // destroyed at once by a receiver
            fired.Invoke(e);
        } catch (const std::exception& ex) {
            log::Get("Animation")
                ->error("animation event '{}' threw: {}", e.functionName, ex.what());
        } catch (...) {
            log::Get("Animation")->error("animation event '{}' threw", e.functionName);
        }
        if (!self) return false;
    }
    pending.clear();
    return true;
}
}  // namespace detail

}  // namespace eng::anim
