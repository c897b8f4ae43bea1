/*
 * Builds chat lines in three ways: written now and stamped from the game clock, assembled from
 * given values, or copied from a transfer object.
 */
#include "data/chat_message.h"

#include <utility>

#include "data/game_context.h"
#include "foundation/util/game_clock.h"
#include "platform/runtime/runtime.h"
#include "player/user_data_manager.h"

namespace Brevik {

ChatMessage::ChatMessage(std::string text, bool isOperator, std::string deviceAppUid)
    : text_(std::move(text)), ticks_(Util::ToTicks(Util::GameClock::UtcNow())) {
    if (isOperator) {
        // The passed app id is ignored here; IsOperator goes by this uid alone.
        uid_ = kOperatorUid;
    } else {
        uid_ = std::move(deviceAppUid);
        // Without a current runtime the user data is not touched and the nickname stays empty.
        if (eng::Runtime::Current() != nullptr) nick_ = GameContext::UserDataManager().GetNick();
    }
}

ChatMessage::ChatMessage(std::string text, std::string uid, std::string nick, int iconMonsterIndex,
                         std::int64_t ticks)
    : text_(std::move(text)),
      uid_(std::move(uid)),
      nick_(std::move(nick)),
      iconMonster_(iconMonsterIndex),
      ticks_(ticks) {}

ChatMessage::ChatMessage(const DTO& dto)
    : text_(dto.msg), uid_(dto.uid), nick_(dto.nick), iconMonster_(dto.t_id) {}

}  // namespace Brevik
