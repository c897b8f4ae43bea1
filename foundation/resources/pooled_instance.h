#pragma once
// PooledInstance: the marker a SpawnPool puts on the root of every instance it makes. It
// tells which template pool the instance belongs to and whether it is out (spawned) or
// parked (despawned). A copy (Instantiate of a pooled instance) belongs to no pool.
#include <cstddef>

#include "platform/core/behaviour.h"

namespace Brevik::Core {

class TemplatePool;

class PooledInstance final : public eng::Behaviour {
  public:
    PooledInstance() = default;
    PooledInstance(const PooledInstance& other) : eng::Behaviour(other) {}
    PooledInstance& operator=(const PooledInstance&) = delete;

    TemplatePool* templatePool() const { return pool_; }
    bool isSpawned() const { return pool_ != nullptr && spawned_; }

    void OnDestroy() override;

  private:
    friend class TemplatePool;
    TemplatePool* pool_ = nullptr;  // cleared by the pool before it goes
    std::size_t slot_ = 0;          // index in the pool's spawned list while spawned
    bool spawned_ = false;
};

}  // namespace Brevik::Core
