#pragma once
// SummonOrderQueue: the local side's summon scheduler: a row of tokens on the summon bar.
// Equal monster and origin stack on one token; one token fills at a time (the first tapped
// priority, else the first in line); a full token spawns its monster, then each further
// count after the SAME_SUMMON share. Pausing only stops the start of the next token.
#include <memory>
#include <vector>

#include "battle/summon_scheduler.h"
#include "platform/core/ref.h"
#include "platform/protect/masked.h"

namespace eng {
class GameObjectTemplate;
class Transform;
}  // namespace eng

namespace Brevik {

class BattleSideController;
class GoSummonOrder;

class SummonOrderQueue final : public SummonScheduler {
  public:
    static constexpr float kTokenSpacing = 75.0f;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr const char* kTokenTemplate = "Battle/summon_order";

    SummonOrderQueue(BattleSideController* side, eng::Transform* bar, float sameSummonPercent);
    ~SummonOrderQueue() override;

    void Run() override;
    void Stop() override;
    void AddOrder(int monsterIndex, GameDefine::SummonOrigin origin) override;
    // A flying order leaves the world position and reaches its token after kFlySeconds of
    // real time (a new token stays hidden until then); its sideways path offset is drawn
    // from the battle's cosmetic stream, never the rules stream.
    void AddOrderFrom(int monsterIndex, eng::Vector3 worldPosition,
                      GameDefine::SummonOrigin origin) override;
    void Clear() override;
    int GetQueuedCount() const override;
    void SetSpeedFactor(float factor) override;
    void Pause() override { isPaused_ = true; }
    void Resume() override { isPaused_ = false; }
    void Tick(float dt) override;
    // Real-time frame for the token animations (the battle passes the unscaled delta).
    void TickAnimations(float realDt);

    int GetNextPriorityIndex() const;
    void ClearPriority(GoSummonOrder* token);
    void ReleasePriority(GoSummonOrder* token) { ClearPriority(token); }
    GoSummonOrder* PickNextOrder() const;
    GoSummonOrder* GetOrCreateOrder(int monsterIndex, GameDefine::SummonOrigin origin);
    int TokenCount() const { return static_cast<int>(tokens_.size()); }
    int FlyingCount() const { return static_cast<int>(flights_.size()); }
    GoSummonOrder* Token(int i) const { return tokens_[static_cast<std::size_t>(i)].get(); }

  private:
    enum class Phase { Waiting, Filling, Children, Done };
    struct Flight {
        eng::Ref<GoSummonOrder> token;
        eng::Vector3 from;
        eng::Vector3 middle;
        float remaining;
    };
    void SpawnOne(GoSummonOrder& token);
    void Finish(GoSummonOrder* token);

    eng::Transform* bar_;
    BattleSideController* side_;
    std::vector<eng::Ref<GoSummonOrder>> tokens_;
    eng::Masked<float> speedFactor_{1.0f};
    float sameSummonPercent_;
    bool isPaused_ = false;
    bool running_ = false;
    Phase phase_ = Phase::Waiting;
    eng::Ref<GoSummonOrder> current_;
    std::vector<Flight> flights_;
    // Null when the resources lack it: tokens are then bare objects.
    std::shared_ptr<const eng::GameObjectTemplate> tokenTemplate_;
};

}  // namespace Brevik
