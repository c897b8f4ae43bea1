#pragma once
// BattleHarness: plays one scenario headless and reports one line.
// - Each run gets a fresh Runtime on a ManualClock from a fixed date (kStartUtc), a fresh
//   persistent data root under the scratch folder (removed afterwards, so nothing stored by
//   an earlier run leaks), the sample content (streaming assets) and the resources.
// - The scenario is checked against the master data before anything plays; a bad one is an
//   ERROR with the reason, and nothing is written.
// - The run: the port opens the battle, then frames at the scenario's step until the result
//   dialog opens or the frame limit; every kHashEvery frames the state hash is chained
//   (previous value, frame, the port's state). At the result the port answers the dialog.
// Result line: "<MODE> <WIN|LOSE|TIMEOUT|ERROR> frames=N time=S coin=+C exp=+E stars=+T
// progress=M-S>M-S hash=H", or "<MODE> ERROR <reason>" ("-" for a mode not read). TIMEOUT and ERROR
// exit non-zero.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/harness/battle_driver_port.h"
#include "battle/harness/battle_scenario.h"

namespace eng {
class FixedStepRunner;
class ManualClock;
class Runtime;
}  // namespace eng

namespace Brevik {

struct HarnessPaths {
    std::filesystem::path streamingAssets;  // the built master data (sample content)
    std::filesystem::path resources;        // assets/Resources
    std::filesystem::path scratch;          // where fresh data roots are made
};

// One run's fresh world. The data root is removed when the session ends.
class BattleHarnessSession {
  public:
    // 2026-01-05T00:00:00Z.
    static std::chrono::system_clock::time_point kStartUtc();

    BattleHarnessSession(const BattleScenario& scenario, const HarnessPaths& paths);
    ~BattleHarnessSession();
    BattleHarnessSession(const BattleHarnessSession&) = delete;
    BattleHarnessSession& operator=(const BattleHarnessSession&) = delete;

    const BattleScenario& scenario() const { return scenario_; }
    BattleScenario& scenario() { return scenario_; }
    eng::Runtime& runtime() { return *runtime_; }
    eng::ManualClock& clock() { return *clock_; }
    eng::FixedStepRunner& runner() { return *runner_; }
    const std::filesystem::path& dataRoot() const { return dataRoot_; }

  private:
    BattleScenario scenario_;
    std::filesystem::path dataRoot_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::unique_ptr<eng::FixedStepRunner> runner_;
};

enum class RunStatus { WIN, LOSE, TIMEOUT, ERROR };

struct BattleRunResult {
    ScenarioMode mode = ScenarioMode::NORMAL;
    bool modeKnown = false;  // false: the scenario did not parse ("-" in the line)
    RunStatus status = RunStatus::ERROR;
    std::string error;
    std::int64_t frames = 0;
    float gameTime = 0.0f;
    PlayerDataFacts before;
    PlayerDataFacts after;
    std::string hash;  // 16 hex digits of the chain
};

class BattleHarness {
  public:
    static constexpr std::int64_t kHashEvery = 60;

    // Reads, checks and plays a scenario file's text. `driver` null: valid scenarios end
    // as ERROR "battle driver not available".
    static BattleRunResult RunText(std::string_view text, std::string_view source,
                                   const HarnessPaths& paths, BattleDriverPort* driver);
    static std::string FormatLine(const BattleRunResult& result);
    static int ExitCode(const BattleRunResult& result);
};

}  // namespace Brevik
