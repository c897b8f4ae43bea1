#include "app/script/auto_play.h"

#include <system_error>

namespace Brevik::Script {

namespace {

// The first clears of stages 1-1 and 1-2 offer only the way home; from 1-3 on the result's
// next button leads through the loading scene into the next stage.
constexpr const char* kNewPlayer = R"(# a new player
wait-scene ScTitle 120
wait 5
tap startbutton
wait-scene ScMain 120
tutorial 600
battle
wait 3
tap btn_home
wait-scene ScMain 120
tutorial 300
wait 1
tap btn_summon
wait-dialog dlg_battle_start
wait 1
tap btn_start
wait-scene ScBattle 120
battle
wait 3
tap btn_home
wait-scene ScMain 120
tutorial 300
dismiss dlg_login_bonus 10
wait 1
key Escape
wait-dialog DefaultYesNo
wait 1
tap button_yes
wait 30
)";

constexpr const char* kReturning = R"(# a returning player
wait-scene ScTitle 120
wait 5
tap startbutton
wait-scene ScMain 120
tutorial 300
dismiss dlg_login_bonus 10
away 7200
dismiss dlg_rest_bonus 5
tap btn_summon
wait-dialog dlg_battle_start
wait 1
tap btn_start
wait-scene ScBattle 120
battle
wait 3
tap btn_next
wait-scene ScLoading 60
wait-scene ScBattle 120
battle
wait 3
tap btn_home
wait-scene ScMain 120
tutorial 300
dismiss dlg_login_bonus 10
wait 1
key Escape
wait-dialog DefaultYesNo
wait 1
tap button_yes
wait 30
)";

}  // namespace

bool HasSave(const std::filesystem::path& persistentDataPath) {
    std::error_code ec;
    return std::filesystem::exists(persistentDataPath / "etc.json", ec);
}

std::string AutoPlayScript(bool returning) {
    return returning ? kReturning : kNewPlayer;
}

}  // namespace Brevik::Script
