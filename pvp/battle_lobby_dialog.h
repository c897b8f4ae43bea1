#pragma once
// BattleLobbyDialog: what the boss, defence and dungeon lists share when a battle result
// opens them: the flag of SetData, leaving the battle scene from the list, and the entry
// counter with its refill.
// ChallengeListDialog: the boss and defence lists (twins that differ by their Mode): one
// recycled row per map of the mode's kind up to MAX_STAGE, the entry counter, and a start
// that spends one entry and moves to the battle of the row.
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_define.h"
#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"

namespace eng::ui {
class Button;
class Image;
class ListView;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {

class StageGroupProgress;
class RechargeCounter;
class RewardItem;

eng::GameObject* ChildObjectAt(eng::Component& owner, std::string_view path);

class BattleLobbyDialog : public Core::Dialog::DialogBase {
  public:
    void SetData(bool value) { data_ = value; }
    bool Data() const { return data_; }
    // Leaving a battle scene from here: the dialog closes with animation, the battle stops
    // (BattleMain::Clear), the game-clear interstitial shows when due (when asked), then the
    // main scene comes with the fade.
    void LeaveBattle(bool withAd = true);

    // The counter of the entry key (made on first use).
    static RechargeCounter& EntryCounter(const std::string& key);
    // Makes the counter of the key when the player has none yet, and saves it.
    static void EnsureEntryCounter(const std::string& key);

  protected:
    // Writes "{current}/{max}" and the time to the next entry once a second of real time
    // until the counter is full.
    eng::Routine EntryCountRoutine(std::string key, eng::Ref<eng::ui::Text> count,
                                   eng::Ref<eng::ui::Text> remain);
    // The gem refill of the entry key; a full counter (at the tap or at the yes) spends
    // nothing. After a refill every routine restarts through `restart`.
    void AskRefill(const std::string& key, std::function<void()> restart);

  private:
    bool data_{};
};

// One reward icon of a boss or defence row.
class dlg_boss_battle_reward_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_boss_battle_reward_item>& t);
    void SetData(const RewardItem& reward);

  private:
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
};

// The routines of a list row (a recycled cell is no MonoBehaviour); they stop with the row.
class ChallengeRowRoutines : public eng::MonoBehaviour {};

// What every boss or defence row does (rewards, lock, the start action).
class ChallengeRow : public eng::ui::ListViewCell {
  public:
    static void Reflect(eng::reflect::TypeBuilder<ChallengeRow>& t);
    int Index() const { return index_; }
    const std::shared_ptr<StageGroupProgress>& Progress() const { return progress_; }
    bool Unlocked() const { return unlocked_; }
    eng::ui::Button* MainButton() const { return mainbutton.get(); }

  protected:
    void BindOnce();
    // Index, progress, unlocked flag, the rewards, lock and the action.
    void SetCommon(int index, std::shared_ptr<StageGroupProgress> progress, bool unlocked,
                   std::function<void(int)> onStart);
    void SetHardColour();
    // The routine host on the row's own object.
    ChallengeRowRoutines& Routines();

    eng::Ref<eng::ui::Text> remainTime;
    eng::Ref<eng::ui::Text> static_clear_reward;
    eng::Ref<eng::ui::Image> bg;
    eng::Ref<eng::GameObject> grid_reward;
    eng::Ref<eng::ui::Button> mainbutton;
    eng::Ref<eng::GameObject> result_root;
    eng::Ref<eng::GameObject> lock_root;
    bool bound_ = false;
    int index_ = 0;
    bool unlocked_ = false;
    std::shared_ptr<StageGroupProgress> progress_;
};

class ChallengeListDialog : public BattleLobbyDialog, public eng::ui::IListViewDataSource {
  public:
    struct Mode {
        GameDefine::MapKind kind;
        GameDefine::TextKey desc;
        GameDefine::TextKey title;
        const char* entryKey;
        const char* rowPath;
        GameDefine::TextKey ask;
        const char* positionPref;
        GameDefine::BattleMode battle;
        bool hideCloseInBattle;
    };

    static void Reflect(eng::reflect::TypeBuilder<ChallengeListDialog>& t);
    // `inBattle`: opened in the battle scene after a battle of this mode.
    void SetData(bool inBattle);

    const std::vector<std::shared_ptr<StageGroupProgress>>& Rows() const { return rows_; }
    eng::ui::ListView* List() const { return list_.get(); }
    // The start of a row after the player said yes; whether the battle was asked for.
    bool StartRow(int index);

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;
    void OnMaskClicked() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  protected:
    virtual const Mode& GetMode() const = 0;
    virtual ChallengeRow* MakeCellTemplate(eng::GameObject& parent) = 0;
    virtual void FillRow(ChallengeRow& row, int index,
                         std::shared_ptr<StageGroupProgress> progress, bool unlocked) = 0;
    void OnRowAction(int index);
    int LastCleared() const;

  private:
    void RunRoutines();
    eng::Routine ScrollRoutine();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_movescene;
    eng::Ref<eng::ui::Button> btn_recovery;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> txt_movescene;
    eng::Ref<eng::ui::Text> txt_current_playcount;
    eng::Ref<eng::ui::Text> txt_playcount_remain;
    eng::Ref<eng::ui::Text> static_challenge_count;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::ListView> list_;
    eng::Ref<ChallengeRow> cellTemplate_;
    float cellSize_ = 100;
    std::vector<std::shared_ptr<StageGroupProgress>> rows_;
};

}  // namespace Brevik
