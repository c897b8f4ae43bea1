/*
 * Shows or hides the panel through its game object's active flag; a linked chat line has its queue
 * cleared on opening and gets Play(false) on closing.
 */
#include "pvp/pnl_chat.h"

#include "battle/battle_chat_line.h"
#include "platform/core/game_object.h"

namespace Brevik {

void pnl_chat::SetChatLine(BattleChatLine* line) {
    line_ = eng::Ref<BattleChatLine>(line);
}

void pnl_chat::Open() {
    gameObject()->SetActive(true);
    if (line_) line_->ClearQueue();
}

void pnl_chat::Close() {
    gameObject()->SetActive(false);
    if (line_) line_->Play(false);
}

bool pnl_chat::IsOpen() const {
    return gameObject() && gameObject()->activeSelf();
}

}  // namespace Brevik
