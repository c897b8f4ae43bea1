/*
 * Turns the decoded integers into the booleans the getters return, once, at construction.
 */
#include "net/remote_switches.h"

namespace Brevik {

// A new switch needs its own line here, or its field keeps the default false whatever the DTO
// holds.
RemoteSwitches::RemoteSwitches(const DTO& dto)
    : purchaseAnd_(dto.close_purchase_and == 1),
      shopAll_(dto.close_shop_all == 1),
      autoSave_(dto.close_autosave == 1),
      ntp_(dto.close_ntp == 1),
      pvpSignInAnd_(dto.close_pvp_signin_and == 1),
      gameCenterAnd_(dto.close_gamecenter_and == 1),
      rndBoxAutoSave_(dto.close_rnd_box_autosave == 1),
      chatBackend_(dto.close_chat_backend == 1),
      league_(dto.close_league == 1),
      chatKor_(dto.close_chat_kor == 1),
      chatEng_(dto.close_chat_eng == 1),
      chatJpn_(dto.close_chat_jpn == 1),
      backendLog_(dto.close_backend_log == 1) {}

}  // namespace Brevik
