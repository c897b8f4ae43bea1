#pragma once
// Base of every engine object (game objects and components): a name, an instance id
// unique within the run, a weak-handle link for Ref<T>, and the engine-wide object
// functions. Destroy takes effect at the end of the frame (or after a delay in scaled
// time); DestroyImmediate at once. Objects are created and used on the frame loop only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

namespace detail {
struct ObjectLink;
}
template <class T>
class Ref;
class GameObject;
class Transform;
class World;

class Object {
  public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Destroys `obj` at the end of the current frame, or once `delay` seconds of scaled
    // time have passed. A GameObject goes with its children and components; a Component
    // is removed from its object. Null does nothing; destroying a Transform is refused.
    static void Destroy(Object* obj, float delay = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& obj, float delay = 0.0f);
    // Destroys at once (OnDisable, OnDestroy, then free). Do not touch the object, or
    // `this` when destroying yourself, afterwards. Called during another destruction it
    // runs right after that one completes.
    static void DestroyImmediate(Object* obj);
    // Moves the object's root into the persistent scene, which survives scene loads.
    static void DontDestroyOnLoad(Object* obj);

    // Clones a GameObject tree with all components (or the tree of a component, returning
    // the clone's matching component). Without a parent the clone is a root of the active
    // scene at the original's world position and rotation; with a parent it keeps the
    // original's local position, rotation and scale. The root clone is named "<name>(Clone)".
    // Null when the clone was destroyed during its own activation (a singleton guard in Awake).
    template <class T>
    static T* Instantiate(const T* original, Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

    // Components of type T on objects of every loaded scene (the persistent one included);
    // only active objects and enabled behaviours unless includeInactive.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // The link shared with every Ref to this object (made on first use).
    const std::shared_ptr<detail::ObjectLink>& link() const;

    // Runs `fn` when this object is destroyed (before its memory goes). Returns an id for
    // RemoveDestroyCallback. Lets other kits tie their state to an object's lifetime.
    int AddDestroyCallback(std::function<void()> fn);
    void RemoveDestroyCallback(int id);

    // True from the moment destruction has begun (callbacks running) until the free.
    bool isBeingDestroyed() const { return beingDestroyed_; }

  protected:
    explicit Object(std::string name = {});
    // Clone support: copies the name only; the copy gets its own id and link.
    Object(const Object& other);

  private:
    friend class World;
    friend class GameObject;
    void RunDestroyCallbacks();

    std::string name_;
    int instanceId_ = 0;
    bool beingDestroyed_ = false;
    mutable std::shared_ptr<detail::ObjectLink> link_;
    std::vector<std::pair<int, std::function<void()>>> destroyCallbacks_;
    int nextCallbackId_ = 0;
};

}  // namespace eng
