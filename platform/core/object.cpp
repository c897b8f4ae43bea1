/*
 * Handles identity, weak links and destruction for objects. The link is a shared record made on
 * first request; the destructor clears its pointer, so whoever still holds it can see that the
 * object is gone. The static destroy functions look up the object's world and hand the work to it.
 */
#include "platform/core/object.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace eng {

namespace {
World* WorldOf(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) return &go->world();
    // A component not attached to an object has no world, so the static functions below do nothing
    // with it.
    if (auto* c = dynamic_cast<Component*>(obj))
        return c->gameObject() ? &c->gameObject()->world() : nullptr;
    return nullptr;
}
}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {
    if (World* w = World::Current()) instanceId_ = w->NextInstanceId();
}

Object::Object(const Object& other) : name_(other.name_) {
    // A copy gets its own id and starts without the source's link or destroy call-backs.
    if (World* w = World::Current()) instanceId_ = w->NextInstanceId();
}

Object::~Object() {
    if (link_) link_->object = nullptr;
}

const std::shared_ptr<detail::ObjectLink>& Object::link() const {
    if (!link_) {
        link_ = std::make_shared<detail::ObjectLink>();
        link_->object = const_cast<Object*>(this);
    }
    return link_;
}

int Object::AddDestroyCallback(std::function<void()> fn) {
    int id = ++nextCallbackId_;
    destroyCallbacks_.emplace_back(id, std::move(fn));
    return id;
}

void Object::RemoveDestroyCallback(int id) {
    // Emptied instead of erased, which would invalidate this loop; RunDestroyCallbacks skips empty
    // entries.
    for (auto& [cid, fn] : destroyCallbacks_)
        if (cid == id) fn = nullptr;
}

void Object::RunDestroyCallbacks() {
    // Taken out of the member first, so a call-back that registers another cannot disturb the
    // loop.
    auto callbacks = std::move(destroyCallbacks_);
    destroyCallbacks_.clear();
    for (auto& [id, fn] : callbacks) {
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            log::Get("Core")->error("destroy call-back of '{}' failed: {}", name(), e.what());
        } catch (...) {
            log::Get("Core")->error("destroy call-back of '{}' failed: unknown exception", name());
        }
    }
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (World* w = WorldOf(obj)) w->QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (World* w = WorldOf(obj)) w->DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    if (World* w = WorldOf(obj)) w->DontDestroyOnLoad(obj);
}

}  // namespace eng
