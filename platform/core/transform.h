#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent, and
// the hierarchy (the parent and the ordered children). The GameObject tree owns the
// objects; a Transform only points. World position, rotation and scale are computed
// through the parents and kept until this transform or one above it changes (a change
// marks its subtree, stopping at a part already marked), so a read of a still transform
// costs nothing and gives the same number a fresh walk would. Rect chains are never kept
// (their layout moves them without a setter). Rotation is a Quaternion; euler angles are
// in degrees.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class RectTransform;

enum class Space { World, Self };

class Transform : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other) = default;

    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkWorldChanged();
    }
    Vector3 position() const;
    void SetPosition(Vector3 p);

    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        MarkWorldChanged();
    }
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkWorldChanged();
    }
    // World scale as the product of the scales up the chain (exact without skew).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);

    // Points, directions (rotation only) and vectors (rotation and scale) between this
    // transform's local space and world space.
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    Transform* parent() const;
    // Re-parents (null: root of the object's scene), last among the new siblings. With
    // worldPositionStays the world position, rotation and scale are kept, otherwise the
    // local ones. Refuses (logs) a parent that is this transform or one of its children.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Internal to the object kit: moved under another parent (or to a scene's roots), so
    // kept rects at and below are stale.
    void NoteReparented();
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int childCount() const;
    Transform* GetChild(int index) const;  // throws std::out_of_range
    std::vector<Transform*> children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Descendant by slash path ("a/b/c", each step a direct child by name, inactive ones
    // included; among same-named children the first that leads on), or nullptr. An empty
    // path is this transform.
    Transform* Find(std::string_view path) const;

    bool isRect() const { return isRect_; }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

  protected:
    static std::vector<std::unique_ptr<GameObject>>* Siblings(GameObject& go);
    // The children as held (destroyed ones are null holes).
    static const std::vector<std::unique_ptr<GameObject>>& ChildList(const GameObject& go);

    // This transform's local values (or its parent) changed: the kept world values of its
    // subtree are stale.
    void MarkWorldChanged() {
        if (!world_.unsettled) MarkSubtreeUnsettled();
    }

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    bool isRect_ = false;

  private:
    // Kept world values. Settled: nothing at or above this transform changed since they
    // were filled, and every transform above is settled too (so an unsettled transform's
    // whole subtree is unsettled, and marking stops there). A copy starts unsettled.
    struct WorldCache {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool unsettled = true;
        bool hasPosition = false, hasRotation = false, hasScale = false;
        WorldCache() = default;
        WorldCache(const WorldCache&) {}
        WorldCache& operator=(const WorldCache&) = delete;
    };
    void MarkSubtreeUnsettled();
    // Settles this transform and those above; false when a rect chain (or a detached
    // component) stands in the way.
    bool Settle() const;
    mutable WorldCache world_;
};

}  // namespace eng
