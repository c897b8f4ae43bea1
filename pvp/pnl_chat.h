#pragma once
// pnl_chat: the world-chat panel of the battle screen. Opening it (its object active)
// empties the chat line's queue; closing it lets the line play again. The chat line reads
// the panel's active state to know it is open.
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace Brevik {

class BattleChatLine;

class pnl_chat : public eng::MonoBehaviour {
  public:
    void SetChatLine(BattleChatLine* line);
    void Open();
    void Close();
    bool IsOpen() const;

  private:
    eng::Ref<BattleChatLine> line_;
};

}  // namespace Brevik
