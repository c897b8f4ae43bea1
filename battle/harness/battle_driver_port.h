#pragma once
// BattleDriverPort: what the headless harness needs of the battle driver to play one
// scenario. The harness owns the run (fresh runtime, fixed step, frame limit, hash chain);
// the port opens the battle as the game does, plays the policy, tells the result and
// hashes the battle state.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class StableHash;
}

namespace Brevik {

class BattleHarnessSession;

// The player-data values a result line reports the changes of.
struct PlayerDataFacts {
    std::int64_t coin = 0;
    std::int64_t exp = 0;
    int stars = 0;
    int lastMap = 0;
    int lastStage = 0;
};

enum class BattleOutcome { WIN, LOSE };

class BattleDriverPort {
  public:
    virtual ~BattleDriverPort() = default;
    // Opens the battle scene with the scenario's arguments (ScBattle.Init) in the session's
    // runtime. False with `error` when the battle refuses to start.
    virtual bool Open(BattleHarnessSession& session, std::string& error) = 0;
    // Before every frame: the scripted policy (it acts every 0.2 s of game time).
    virtual void BeforeFrame(BattleHarnessSession& session) = 0;
    // Set once the result dialog is open.
    virtual std::optional<BattleOutcome> Result() const = 0;
    // Answers the result dialog (its home or close event).
    virtual void AnswerResult() = 0;
    virtual float GameTime() const = 0;
    virtual void HashState(eng::StableHash& hash) const = 0;
    virtual PlayerDataFacts ReadPlayerData() const = 0;
};

// The game's battle driver: it opens ScBattle in the session's runtime with the mode's state
// set as its lobby would (boss or defence stage, current PVP or dungeon match), plays the
// policy (every 0.2 s of game time: the soul button when no team slot is affordable at the
// current maximum, else the cheapest affordable slot through SummonSlot), closes the
// flows' reward dialogs, and reports the result once a result dialog is open.
std::unique_ptr<BattleDriverPort> MakeBattleDriverPort();

// The battle a game entered on its own road (the PVP difficulty choice's move through the
// loading scene, say), played with the same policy up to its result dialog. `frame` runs
// one frame of the game (the caller's runtime and clock); the policy acts before each.
struct EnteredBattleResult {
    std::optional<BattleOutcome> outcome;  // none: no result within the limit (see error)
    std::string resultDialog;              // the result dialog that opened
    std::int64_t frames = 0;               // frames run, the way in included
    std::string error;
};
EnteredBattleResult PlayEnteredBattle(const std::function<void()>& frame,
                                      std::int64_t frameLimit);

}  // namespace Brevik
