#pragma once
// Scene: a value handle to a scene of the current World (which owns the scene's root
// objects). It stays a valid handle after the scene is unloaded, but then reads
// isValid() == false, isLoaded() == false and has no roots. Only meaningful during the
// run that made it.
#include <string>
#include <vector>

namespace eng {

class GameObject;
class World;

class Scene {
  public:
    Scene() = default;
    Scene(World* world, int handle) : world_(world), handle_(handle) {}

    bool isValid() const;
    bool isLoaded() const;
    std::string name() const;
    int handle() const { return handle_; }
    // Index given by whoever made the scene (the scene manager: registration order), or -1.
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) {
        return a.world_ == b.world_ && a.handle_ == b.handle_;
    }

  private:
    World* world_ = nullptr;
    int handle_ = 0;
};

}  // namespace eng
