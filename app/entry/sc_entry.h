#pragma once
// ScEntry: the root of the first scene ("Entry"). When it first becomes active it starts
// one start-up task on the frame loop, in this order:
//   1. the key store "core" (a missing store stays empty);
//   2. GameContext::Initialize;
//   3. PrepareDatabases: the package copies of "masterdb.db" and "localize.db" into the
//      data folder, unless "core" holds sqlite_ver "1" and the file is already there;
//      one frame; GameContext::OpenDatabases; then sqlite_ver and the update intervals
//      are written to "core";
//   4. GameContext::InitManagers, which reads the player's save through UserDataManager;
//      a first run writes the new player's save;
//   5. every scheduled local notification is cancelled.
// Each step logs one line (logger "boot"): what it opened and the milliseconds it took.
// A failing step logs one line naming the file and the reason, the later steps do not
// run, and the application quits with kFailureExitCode. Nothing read by a failed step is
// written over: the data files are only copied in when absent or superseded by the
// package, and the save is written only when none existed. (Data-file downloads, the app
// watcher and the move to the title scene join with the backend and the other scenes.)
// Frame-loop only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/task/task.h"

namespace Brevik::Scene {

class ScEntry final : public eng::MonoBehaviour {
  public:
    static constexpr const char* kSceneName = "Entry";
    static constexpr const char* kObjectName = "ScEntry";
    static constexpr const char* kCoreStoreName = "core";
    static constexpr int kFailureExitCode = 1;

    enum class Status { NotStarted, Running, Succeeded, Failed };

    struct StepReport {
        std::string step;
        std::string detail;  // what it opened
        double milliseconds = 0;
    };

    // What a run of the start-up did; outlives the component.
    struct Report {
        Status status = Status::NotStarted;
        std::vector<StepReport> steps;
        std::string failure;  // the one line of a failed start-up
        bool firstRun = false;
        bool copiedMaster = false;
        bool copiedLocalize = false;
    };

    ScEntry() = default;
    ScEntry(const ScEntry& other) : eng::MonoBehaviour(other) {}
    ScEntry& operator=(const ScEntry&) = delete;

    // The builder of the "Entry" scene: one root object carrying this component.
    static ScEntry* BuildScene(eng::Scene scene);

    // The boot scene is never entered through a scene change: nothing to take.
    void Init() {}

    void Awake() override;
    void Start() override;

    std::shared_ptr<const Report> report() const { return report_; }
    Status status() const { return report_->status; }

    // "<persistent data path>/FennData", or a file in it.
    static std::filesystem::path GetDataPath(std::string_view fileName = {});

    struct Boot;

  private:
    std::shared_ptr<Report> report_ = std::make_shared<Report>();
    eng::Task<> task_;
};

}  // namespace Brevik::Scene
