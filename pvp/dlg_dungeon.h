#pragma once
// dlg_dungeon: the dungeon map; opened after a dungeon result with SetData (true).
#include "platform/reflect/type_builder.h"
#include "pvp/battle_lobby_dialog.h"

namespace Brevik {

class dlg_dungeon : public BattleLobbyDialog {
  public:
    static constexpr const char* kDialogName = "dlg_dungeon";
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon>& t);
    static void RegisterType();
};

}  // namespace Brevik
