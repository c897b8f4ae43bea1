#pragma once
// ScEntry: the root of the first scene ("ScEntry", template "Scene/ScEntry"). When it first becomes
// active it starts one start-up task on the frame loop, in this order:
//   1. the key store "core" (a missing store stays empty; a damaged one is kept aside by
//      its store and the start goes on with it empty);
//   2. GameContext::Initialize, then the web client's settings ("web.*");
//   3. PrepareDatabases: the package copies of "masterdb.db" and "localize.db" into the
//      data folder, unless "core" holds sqlite_ver "1" and the file is already there;
//      online and with a data-file address (setting downloads.dataFilesUrl), under the
//      network overlay: each file against its ".checksum" record (two attempts, a second
//      of real time after each failure); an attempt succeeds only when the file in place
//      has the record's digest, and only then is its stamp written (the texts only when
//      due); a download failure is logged and the start goes on; one frame;
//      GameContext::OpenDatabases (a data file that does not open is kept aside, never overwritten,
//      and the package's copy opened in its place); then sqlite_ver and the update intervals are
//      written to "core";
//   4. GameContext::InitManagers, which reads the player's save through UserDataManager;
//      a first run writes the new player's save;
//   5. every scheduled local notification is cancelled;
//   6. the game-clear advertisement's cooldown is stamped (a failure is logged only);
//   then the scene mover fades to the title scene "ScTitle".
// Each step logs one line (logger "boot"): what it opened and the milliseconds it took.
// A failing step logs one line naming the file and the reason, the later steps do not
// run, and the application quits with kFailureExitCode. Nothing read by a failed step is
// written over: a data file whose package copy does not open either goes back in place
// as it was, and the save is written only when none existed.
// Frame-loop only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/mono_behaviour.h"
#include "platform/task/task.h"

namespace Brevik::Scene {

class ScEntry final : public eng::MonoBehaviour {
  public:
    static constexpr const char* kSceneName = "ScEntry";
    static constexpr const char* kObjectName = "ScEntry";
    static constexpr const char* kCoreStoreName = "core";
    static constexpr const char* kTitleSceneName = "ScTitle";
    static constexpr const char* kMasterInfoClass = "Kelvrun.Build.MasterInfo";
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
        bool fetchedMaster = false;    // the master data is current with the server
        bool fetchedLocalize = false;  // the texts were due and are current
        // The master data's checksum (upper case) when its download attempt succeeded.
        std::string masterChecksum;
        // Damaged data files moved aside (the package's copies took their place).
        std::vector<std::filesystem::path> keptAside;
        // A damaged "core" store moved aside by the store (the start went on empty).
        std::filesystem::path coreKeptAside;
    };

    ScEntry() = default;
    ScEntry(const ScEntry& other) : eng::MonoBehaviour(other) {}
    ScEntry& operator=(const ScEntry&) = delete;

    // The report of the run's boot scene (the latest one woken); null before it exists.
    // It outlives the scene, which the title scene replaces.
    static std::shared_ptr<const Report> CurrentReport();

    // The scene the start-up changes to at its end: the title unless this run set another.
    static void SetNextSceneName(std::string name);
    static std::string NextSceneName();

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
