#pragma once
// dlg_boss_battle: the boss map list; opened after a boss result with SetData (true).
#include "platform/reflect/type_builder.h"
#include "pvp/battle_lobby_dialog.h"

namespace Brevik {

class dlg_boss_battle : public BattleLobbyDialog {
  public:
    static constexpr const char* kDialogName = "dlg_boss_battle";
    static void Reflect(eng::reflect::TypeBuilder<dlg_boss_battle>& t);
    static void RegisterType();
};

}  // namespace Brevik
