#pragma once
// dlg_defence_battle: the defence map list; opened after a defence result with SetData (true).
#include "platform/reflect/type_builder.h"
#include "pvp/battle_lobby_dialog.h"

namespace Brevik {

class dlg_defence_battle : public BattleLobbyDialog {
  public:
    static constexpr const char* kDialogName = "dlg_defence_battle";
    static void Reflect(eng::reflect::TypeBuilder<dlg_defence_battle>& t);
    static void RegisterType();
};

}  // namespace Brevik
