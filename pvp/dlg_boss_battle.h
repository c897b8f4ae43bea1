#pragma once
// dlg_boss_battle: the boss map list (kind Boss up to MAX_STAGE); opened from the challenge
// hub and, with SetData (true), after a boss result. A row shows the boss at its stage level
// moving on real time (loaded after a short spinner), its name, its rewards and its lock.
#include <memory>
#include <optional>
#include <string>

#include "platform/reflect/type_builder.h"
#include "player/owned_monster.h"
#include "pvp/battle_lobby_dialog.h"

namespace eng::skel {
class SkeletonGraphic;
}

namespace Brevik {

class dlg_boss_battle_item : public ChallengeRow {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_boss_battle_item>& t);
    void SetData(int index, std::shared_ptr<StageGroupProgress> progress, bool unlocked,
                 std::function<void(int)> onStart);
    void Update() override;

    const std::optional<OwnedMonster>& Boss() const { return boss_; }
    bool Spinning() const;

  private:
    eng::Routine BossAnimationRoutine();
    void StopSpinner();

    eng::Ref<eng::ui::Text> bossname;
    eng::Ref<eng::ui::Image> loading;
    eng::Ref<eng::skel::SkeletonGraphic> boss;
    std::optional<OwnedMonster> boss_;
};

class dlg_boss_battle : public ChallengeListDialog {
  public:
    static constexpr const char* kDialogName = "dlg_boss_battle";
    static void Reflect(eng::reflect::TypeBuilder<dlg_boss_battle>& t);
    static void RegisterType();

  protected:
    const Mode& GetMode() const override;
    ChallengeRow* MakeCellTemplate(eng::GameObject& parent) override;
    void FillRow(ChallengeRow& row, int index, std::shared_ptr<StageGroupProgress> progress,
                 bool unlocked) override;
};

}  // namespace Brevik
