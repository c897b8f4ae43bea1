/*
 * Computes world position, rotation and scale by recursing up the parent chain, and keeps the
 * results until this transform or one above it changes. Marking drops kept values down the
 * subtree, and Settle() permits keeping them again only once everything above is settled.
 * World-space setters convert into the parent's space and store through the local setters.
 * SetParent moves the owning pointer of the object between child lists and scene roots, and
 * sibling order is simply the order within those lists.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace eng {

namespace {
float SafeDiv(float a, float b) {
    // A zero scale cannot be undone, so that axis yields 0 rather than infinity or NaN, which
    // would spread into every value computed from it.
    return b == 0.0f ? 0.0f : a / b;
}
Vector3 Divide(Vector3 a, Vector3 b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parentObject() : nullptr;
    return p ? p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position 5, x = 1 becomes 7 in
    // the parent's space. InverseTransformPoint undoes these steps in reverse, outermost parent
    // first: (7 - 5) / 2 = 1.
    Vector3 local = localPosition() + localRotation_ * Vector3::Scale(localScale_, p);
    Transform* up = parent();
    return up ? up->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Transform* up = parent();
    Vector3 q = up ? up->InverseTransformPoint(p) : p;
    return Divide(localRotation_.inverse() * (q - localPosition()), localScale_);
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return rotation().inverse() * d;
}
Vector3 Transform::TransformVector(Vector3 v) const {
    // Subtracting the transformed origin cancels all translation and leaves rotation and scale.
    // TransformDirection applies rotation alone, so it keeps the length.
    return TransformPoint(v) - TransformPoint(Vector3::zero());
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3::zero());
}

void Transform::MarkSubtreeUnsettled() {
    world_.unsettled = true;
    world_.hasPosition = world_.hasRotation = world_.hasScale = false;
    GameObject* go = gameObject();
    if (!go) return;
    for (const auto& child : go->children_)
        if (child && child->transform_) child->transform_->MarkWorldChanged();
}

// Keeps the rule that a settled transform has only settled ancestors. Rects never settle, because
// their position also depends on anchors and parent rects, whose setters do not mark world values;
// whatever hangs below a rect is therefore recomputed on each read. A transform without an object
// does not settle either.
bool Transform::Settle() const {
    if (!world_.unsettled) return true;
    if (isRect_ || !gameObject()) return false;
    if (Transform* up = parent(); up && !up->Settle()) return false;
    world_.unsettled = false;
    return true;
}

Vector3 Transform::position() const {
    if (world_.hasPosition) return world_.position;
    Transform* up = parent();
    const Vector3 p = up ? up->TransformPoint(localPosition()) : localPosition();
    // Each value has its own flag, because settling says only that keeping is allowed, not that
    // rotation or scale has been computed too.
    if (Settle()) {
        world_.position = p;
        world_.hasPosition = true;
    }
    return p;
}

void Transform::SetPosition(Vector3 p) {
    Transform* up = parent();
    // Where the parent's world scale is zero on an axis, the inverse gives 0 there and the
    // requested coordinate cannot be reached.
    SetLocalPosition(up ? up->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (world_.hasRotation) return world_.rotation;
    Transform* up = parent();
    const Quaternion r = up ? up->rotation() * localRotation_ : localRotation_;
    if (Settle()) {
        world_.rotation = r;
        world_.hasRotation = true;
    }
    return r;
}

void Transform::SetRotation(Quaternion q) {
    Transform* up = parent();
    // World rotation is parent times local, so local is the parent's inverse times q. Normalizing
    // stops rounding errors from building up.
    SetLocalRotation(up ? (up->rotation().inverse() * q).normalized() : q);
}

Vector3 Transform::lossyScale() const {
    if (world_.hasScale) return world_.scale;
    Transform* up = parent();
    // Multiplies per axis and ignores rotation, so under a rotated parent with uneven scale the
    // result is only an approximation.
    const Vector3 s = up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
    if (Settle()) {
        world_.scale = s;
        world_.hasScale = true;
    }
    return s;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation((localRotation_ * r).normalized());
    else
        SetRotation((r * rotation()).normalized());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return;
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == go->parentObject()) return;
    // IsChildOf counts the transform itself, so this also catches parenting to itself. Parents own
    // their children, so a cycle would cut the tree off from its scene.
    if (newParent && newParent->IsChildOf(this)) {
        log::Get("Core")->error("cannot parent '{}' under itself or its own child '{}'", go->name(),
                                newParent->name());
        return;
    }
    if (go->isBeingDestroyed() || (target && target->isBeingDestroyed())) return;
    if (target && !World::FitsUnder(target, *go)) {
        log::Get("Core")->error(
            "cannot parent '{}' under '{}': the hierarchy would be deeper than {} levels",
            go->name(), target->name(), GameObject::kMaxDepth);
        return;
    }

    World& world = go->world();
    // The world pose is read only when it is kept: pools move instances without it.
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
    if (worldPositionStays) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }
    // Read before detaching, while the object still hangs in its old tree. An object that becomes
    // a root stays in this scene.
    int sceneHandle = go->scene().handle();

    // The sole owner of the object between leaving one list and joining the other; returning early
    // from here on would free it.
    std::unique_ptr<GameObject> owned;
    if (GameObject* old = go->parent_) {
        // At its slot, leaving a hole: pools move objects in and out of one crowded parent.
        owned = world.DetachChild(*old, *go);
        go->parent_ = nullptr;
    } else {
        owned = world.DetachRoot(*go);
    }
    if (target) {
        go->parent_ = target;
        go->sceneHandle_ = 0;
        // Taken before the push, when the size is the index the object is about to get.
        go->rootSlot_ = target->children_.size();
        target->children_.push_back(std::move(owned));
    } else {
        world.AddRoot(std::move(owned), sceneHandle);
    }
    MarkWorldChanged();  // under a new parent: nothing kept below holds
    NoteReparented();

    if (worldPositionStays) {
        // Must follow the attachment, since these setters convert against the new parent. A world
        // scale of 6 under a parent scale of 2 stores 3; an axis the parent flattens to zero
        // stores 0.
        SetPosition(pos);
        SetRotation(rot);
        Transform* up = parent();
        SetLocalScale(up ? Divide(scale, up->lossyScale()) : scale);
    }

    // Comes last, with lists and pose final: activation can run Awake, which may destroy this
    // object, so nothing may touch it afterwards.
    bool nowActive = go->activeSelf() && (!target || target->activeInHierarchy());
    if (nowActive != go->activeInHierarchy()) {
        if (nowActive)
            world.OnActivated(*go);
        else
            world.OnDeactivated(*go);
    }
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* up = t->parent()) t = up;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, which thus counts as its own child. A null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

int Transform::childCount() const {
    return gameObject() ? gameObject()->childCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range for '" +
                                name() + "' with " + std::to_string(childCount()) + " children");
    return gameObject()->GetChildObject(index)->transform();
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    for (int i = 0; i < childCount(); ++i)
        out.push_back(gameObject()->GetChildObject(i)->transform());
    return out;
}

const std::vector<std::unique_ptr<GameObject>>& Transform::ChildList(const GameObject& go) {
    // The raw list, in which departed children may have left null entries; callers must skip them.
    return go.children_;
}

void Transform::NoteReparented() {
    if (isRect_) static_cast<RectTransform*>(this)->MarkRectChanged();
}

// The list that holds `go`: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>* Transform::Siblings(GameObject& go) {
    if (GameObject* p = go.parent_) {
        p->TidyChildren();  // indexes count live children only
        return &p->children_;
    }
    auto* data = go.world().FindSceneData(go.scene().handle());
    if (data) go.world().TidyRoots(*data);  // indexes count live roots only
    return data ? &data->roots : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto* list = go ? Siblings(*go) : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto* list = go ? Siblings(*go) : nullptr;
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    // Out-of-range indexes are clamped, which SetAsLastSibling relies on with its huge index.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    // The target is the final index, so it needs no correction after the erase: moving A from 0 to
    // 2 in A, B, C gives B, C, then B, C, A.
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
    if (!go->parent_) Siblings(*go);  // renumbers the root slots
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

namespace {
// Leading slashes are dropped at each level, so "/a//b" equals "a/b", and an empty path finds the
// starting object.
Transform* FindPath(const GameObject& from, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return from.transform();
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (int i = 0; i < from.childCount(); ++i) {
        GameObject* child = from.GetChildObject(i);
        if (child->name() != head) continue;
        if (rest.empty()) return child->transform();
        // Siblings may share a name. When the first match lacks the rest of the path, the search
        // goes on to the next one.
        if (Transform* t = FindPath(*child, rest)) return t;
    }
    return nullptr;
}
}  // namespace

Transform* Transform::Find(std::string_view path) const {
    if (!gameObject()) return nullptr;
    return FindPath(*gameObject(), path);
}

}  // namespace eng
