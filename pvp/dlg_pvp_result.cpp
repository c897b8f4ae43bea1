/*
 * Shows whether a PVP battle was won and keeps the battle's figures for callers to read through
 * GetValues; only the win flag reaches the screen here.
 */
#include "pvp/dlg_pvp_result.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void dlg_pvp_result::Reflect(eng::reflect::TypeBuilder<dlg_pvp_result>& t) {
    t.Base<Core::Dialog::DialogBase>().Field("txt_result", &dlg_pvp_result::txt_result,
                                             Bind("txt_result", true, false));
}

void dlg_pvp_result::RegisterType() {
    eng::reflect::Registry::Register<dlg_pvp_result>("dlg_pvp_result");
}

void dlg_pvp_result::SetData(bool win, GameDefine::PvpDifficulty difficulty, int ownHeroes,
                             int opponentHeroes, int ownRemaining, int opponentRemaining,
                             float time, std::vector<int> summonLog) {
    Util::UiBinder::BindComponents(*this);
    // The initialisers follow the member order of Values, so reordering the four neighbouring int
    // members there would swap counts without a compile error. The log is moved in.
    values_ = Values{win,          difficulty,        ownHeroes, opponentHeroes,
                     ownRemaining, opponentRemaining, time,      std::move(summonLog)};
    Util::UiUtil::SetText(txt_result.get(), win ? "WIN" : "LOSE");
}

}  // namespace Brevik
