#pragma once
// The game-wide choice of the stage group the next boss battle and the next defence
// battle play (set by their dialogs, read by the battle driver). Empty at construction.
#include <memory>

namespace Brevik {

class IPrefsStore;
class StageGroupProgress;

class StageGroupProgressPair {
  public:
    StageGroupProgressPair() = default;

    // Null until chosen.
    std::shared_ptr<StageGroupProgress> GetBoss() const { return boss_; }
    std::shared_ptr<StageGroupProgress> GetDefence() const { return defence_; }
    // Keeps the choice and clears its map's new-boss mark (the stored int "boss_" + the
    // map id becomes 0).
    void SetBoss(std::shared_ptr<StageGroupProgress> progress, IPrefsStore& prefs);
    // Over GameContext's stored preferences.
    void SetBoss(std::shared_ptr<StageGroupProgress> progress);
    void SetDefence(std::shared_ptr<StageGroupProgress> progress) {
        defence_ = std::move(progress);
    }
    // The names the boss and defence lists hand their stage by.
    void SetBossStage(std::shared_ptr<StageGroupProgress> progress) { SetBoss(std::move(progress)); }
    void SetDefenceStage(std::shared_ptr<StageGroupProgress> progress) {
        SetDefence(std::move(progress));
    }

  private:
    std::shared_ptr<StageGroupProgress> boss_;
    std::shared_ptr<StageGroupProgress> defence_;
};

}  // namespace Brevik
