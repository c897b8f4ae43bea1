#pragma once
// dlg_pvp_result: the PVP result: win, difficulty, both hero counts, both remaining counts,
// the battle time and the local side's summon log (monster index per summon, -1 per soul
// level-up).
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Text;
}

namespace Brevik {

class dlg_pvp_result : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_pvp_result";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_result>& t);
    static void RegisterType();

    struct Values {
        bool win = false;
        GameDefine::PvpDifficulty difficulty = GameDefine::PvpDifficulty::EASY;
        int ownHeroes = 0;
        int opponentHeroes = 0;
        int ownRemaining = 0;
        int opponentRemaining = 0;
        float time = 0;
        std::vector<int> summonLog;
    };

    void SetData(bool win, GameDefine::PvpDifficulty difficulty, int ownHeroes, int opponentHeroes,
                 int ownRemaining, int opponentRemaining, float time, std::vector<int> summonLog);
    const Values& GetValues() const { return values_; }

  private:
    eng::Ref<eng::ui::Text> txt_result;
    Values values_;
};

}  // namespace Brevik
