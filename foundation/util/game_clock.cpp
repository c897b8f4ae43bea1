/*
 * Gives the current game time from the first of three clocks that applies: the system clock
 * without a Runtime, else the installed source, else the Runtime's own clock.
 */
#include "foundation/util/game_clock.h"

#include <stdexcept>
#include <utility>

#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

struct GameClockState {
    GameClock::Source source;
};

}  // namespace

DateTime GameClock::UtcNow() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) return FromSystem(std::chrono::system_clock::now());
    // An empty std::function tests false, so a cleared source falls through to the Runtime's
    // clock.
    if (auto* state = runtime->FindService<GameClockState>(); state && state->source) {
        return state->source();
    }
    return FromSystem(runtime->clock().UtcNow());
}

void GameClock::SetSource(Source source) {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("GameClock::SetSource needs a running Runtime");
    runtime->Service<GameClockState>().source = std::move(source);
}

}  // namespace Brevik::Util
