/*
 * Keeps one template's instances as markers in two lists, spawned and parked, and holds each
 * marker's pool pointer, flag and slot in step with them. Spawn takes a marker from the back of
 * the parked list or has Make build a new instance; Despawn and Precreate fill that list. An
 * instance destroyed from outside reaches Forget through PooledInstance::OnDestroy, unless its
 * pool pointer was cleared first.
 */
#include "foundation/resources/template_pool.h"

#include <utility>

#include "foundation/resources/pooled_instance.h"
#include "foundation/resources/spawn_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace Brevik::Core {

TemplatePool::TemplatePool(SpawnPool& owner, std::string name, const void* key, Factory make)
    : owner_(&owner), name_(std::move(name)), key_(key), make_(std::move(make)) {}

TemplatePool::~TemplatePool() {
    // Instances may outlive the pool (their destruction is queued): cut them loose.
    for (auto& r : spawned_)
        if (PooledInstance* p = r.get()) p->pool_ = nullptr;
    for (auto& r : parked_)
        if (PooledInstance* p = r.get()) p->pool_ = nullptr;
}

eng::GameObject* TemplatePool::Make(eng::Transform* parent, PooledInstance** made) {
    eng::GameObject* go = make_ ? make_(parent) : nullptr;
    if (go == nullptr) return nullptr;
    // The pose is read once, from the first instance made and before a caller can move it; reused
    // instances get this same pose back.
    if (!hasPose_) {
        const eng::Transform* t = go->transform();
        localPosition_ = t->localPosition();
        localRotation_ = t->localRotation();
        localScale_ = t->localScale();
        hasPose_ = true;
    }
    auto* marker = go->AddComponent<PooledInstance>();
    marker->pool_ = this;
    ++total_;
    // The first marker, as every later look-up finds it (a clone of a pooled object
    // carries a copy, which belongs to no pool).
    if (made != nullptr) *made = go->GetComponent<PooledInstance>();
    return go;
}

PooledInstance* TemplatePool::TakeParked() {
    while (!parked_.empty()) {
        PooledInstance* p = parked_.back().get();
        parked_.pop_back();
        // Entries that died or are about to are dropped and the search goes on: with a live one in
        // front and a dying one at the back, the dying one is popped and the live one returned.
        if (p != nullptr && !p->isBeingDestroyed() && p->pool_ == this && !p->spawned_) return p;
    }
    return nullptr;
}

void TemplatePool::PushParked(PooledInstance& instance) {
    parked_.emplace_back(&instance);
    instance.spawned_ = false;
}

void TemplatePool::MarkSpawned(PooledInstance& instance) {
    instance.spawned_ = true;
    // Read the size before the push, as it is the index the marker is about to get: with 3 out,
    // the new one gets slot 3.
    instance.slot_ = spawned_.size();
    spawned_.emplace_back(&instance);
}

void TemplatePool::RemoveSpawned(std::size_t slot) {
    if (slot >= spawned_.size()) return;
    // Removing slot 1 of 4 moves entry 3 into slot 1 and tells its marker, then drops the tail.
    // The list's order is not kept, so slots must not be remembered elsewhere.
    if (slot + 1 != spawned_.size()) {
        spawned_[slot] = std::move(spawned_.back());
        if (PooledInstance* moved = spawned_[slot].get()) moved->slot_ = slot;
    }
    spawned_.pop_back();
}

eng::GameObject* TemplatePool::Spawn(eng::Transform* parent) {
    // The marker comes with the instance (kept in the parked list, or just made): no
    // component look-up.
    PooledInstance* marker = TakeParked();
    eng::GameObject* go = nullptr;
    if (marker == nullptr) {
        go = Make(parent, &marker);
        if (go == nullptr) return nullptr;
    } else {
        go = marker->gameObject();
        eng::Transform* t = go->transform();
        t->SetParent(parent, false);
        if (parent == nullptr) go->world().MoveGameObjectToScene(go, go->world().activeScene());
        // Local values are relative to the parent, so they follow SetParent; activation comes
        // last, with the instance already in place.
        t->SetLocalPosition(localPosition_);
        t->SetLocalRotation(localRotation_);
        t->SetLocalScale(localScale_);
        go->SetActive(true);
    }
    MarkSpawned(*marker);
    return go;
}

bool TemplatePool::Despawn(PooledInstance& instance) {
    // A second despawn of the same instance stops here, because PushParked cleared its flag the
    // first time.
    if (instance.pool_ != this || !instance.spawned_) return false;
    RemoveSpawned(instance.slot_);
    eng::GameObject* go = instance.gameObject();
    go->SetActive(false);
    go->transform()->SetParent(owner_->transform(), false);
    PushParked(instance);
    return true;
}

int TemplatePool::Precreate(int count) {
    int made = 0;
    for (int i = 0; i < count; ++i) {
        PooledInstance* marker = nullptr;
        eng::GameObject* go = Make(owner_->transform(), &marker);
        // One failed build ends the loop, so the result can be below `count`; zero or a negative
        // count makes none.
        if (go == nullptr) break;
        go->SetActive(false);
        PushParked(*marker);
        ++made;
    }
    return made;
}

void TemplatePool::Forget(PooledInstance& instance) {
    if (total_ > 0) --total_;
    if (instance.spawned_) {
        RemoveSpawned(instance.slot_);
    } else {
        // A parked marker has no valid slot, so the list is searched; dead references are swept
        // out on the way.
        std::erase_if(parked_, [&instance](const eng::Ref<PooledInstance>& r) {
            return !r || r.get() == &instance;
        });
    }
    instance.pool_ = nullptr;
    instance.spawned_ = false;
}

void TemplatePool::DestroyInstances() {
    auto destroy = [](eng::Ref<PooledInstance>& r) {
        if (PooledInstance* p = r.get()) {
            // Cleared before Destroy, so that the marker's OnDestroy does not call Forget and
            // change the lists being walked.
            p->pool_ = nullptr;
            p->spawned_ = false;
            eng::Object::Destroy(p->gameObject());
        }
        r.reset();
    };
    for (auto& r : spawned_) destroy(r);
    for (auto& r : parked_) destroy(r);
    spawned_.clear();
    parked_.clear();
    total_ = 0;
}

void PooledInstance::OnDestroy() {
    if (pool_ != nullptr) pool_->Forget(*this);
}

}  // namespace Brevik::Core
