#pragma once
// PoolRegistry: the named spawn pools of one run (Runtime::Service). Create makes a new
// scene object named after the pool carrying its SpawnPool; DestroyAll destroys every
// pool's object (with every instance the pools made) and forgets them at once, so the
// names are free again in the same frame. Frame-loop only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace Brevik::Core {

class SpawnPool;

class PoolRegistry {
  public:
    // Of eng::Runtime::Current() (made on first use); std::logic_error without a Runtime.
    static PoolRegistry& Current();

    // A new pool; a live pool of that name is kept and returned instead (warning).
    SpawnPool* Create(std::string name);
    SpawnPool* Get(std::string_view name) const;
    bool Contains(std::string_view name) const { return Get(name) != nullptr; }
    void DestroyAll();
    // Live pools.
    std::size_t count() const;

  private:
    std::vector<eng::Ref<SpawnPool>> pools_;
};

}  // namespace Brevik::Core
