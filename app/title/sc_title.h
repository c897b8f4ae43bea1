#pragma once
// ScTitle: the title screen (template "Scene/ScTitle"): the player's map with up to four of
// their monsters walking on it, the version and the start button, usable once the remote
// configuration arrived (at most 4 s of real time, online only). Start checks for an app
// update, signs in to the cloud backend (8 s watchdog) and the game services (6 s
// watchdog), settles the link of the platform account with a cloud save, and moves to the
// main scene; every failure and an offline start fall through to it.
// Each sign-in step has exactly one outcome: whichever of its answer and its watchdog comes
// first acts, a later one only logs. Ids from outside (the platform user id, a linked id)
// that are no valid node key are not used: logged, main scene, nothing written. A linked
// save replaces this device's only once it was read and applied; the linked id is adopted
// last, so a stop between leaves this device's id and save as they were.
// Draws (the monsters chosen) come from the run's title random source (SetRandomSeed).
// Its argument is ignored.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/scene_roots.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"

namespace eng {
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace Brevik {
class MasterDatabase;
class OwnedMonster;
class UserData;
class GoTitleMonster;
}  // namespace Brevik

namespace Brevik::Scene {

class ScTitle final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScTitle";
    static constexpr const char* kMainScene = "ScMain";
    static constexpr const char* GAMECENTER_CHECK_KEY = "is_gamecenter_check";
    static constexpr const char* kBackgroundFolder = "IngameBackground/";
    static constexpr float kFetchWaitSeconds = 4;
    static constexpr float kSpawnSeconds = 3;
    static constexpr float kWatchStep = 0.2f;
    static constexpr float kCloudLimit = 8;
    static constexpr float kPlatformLimit = 6;
    static constexpr const char* kCloudError = "Brevik Signin Error";
    static constexpr const char* kPlatformError = "Google play Signin Error";
    static constexpr const char* kNoSaveFound = "Not Found User Data.";
    static constexpr int kTitleMonsters = 4;
    static constexpr int kSpawnAtOnce = 3;

    static void Reflect(eng::reflect::TypeBuilder<ScTitle>& t);
    static void RegisterTypes();
    // The run's title draws start from this seed (tests); unset, from the device.
    static void SetRandomSeed(std::uint64_t seed);

    // The monsters the title shows: with fewer than 4 owned, 4 picks among master rows 1
    // to min(7, n - 1) of the first 10 (row 0 with one row, none with none); else the two
    // of the lowest monster index, then two others at random.
    static std::vector<std::shared_ptr<OwnedMonster>> TitleMonsterList(const UserData& user,
                                                                       const MasterDatabase& db,
                                                                       std::mt19937_64& random);

    void Init() override {}
    void Start() override;

    void OnClickStart();
    bool IsReady() const { return ready; }
    int SpawnedCount() const { return static_cast<int>(spawned.size()); }
    std::vector<GoTitleMonster*> Spawned() const;
    eng::ui::Button* StartButton() const { return startbutton.get(); }

  private:
    // One sign-in step: its first outcome acts, later ones only log.
    struct Step {
        bool decided = false;
    };

    eng::Routine TitleRoutine();
    eng::Routine SpawnTitleMonsters(std::vector<std::shared_ptr<OwnedMonster>> list);
    eng::Routine BackKeyWatcher();
    eng::Routine Watchdog(std::shared_ptr<Step> step, bool cloud);
    void SpawnOne(const std::shared_ptr<OwnedMonster>& monster, eng::Vector3 at);
    void TellKeptAside();
    void StartFlow();
    void SignInCloud();
    void SignInPlatform();
    void OnPlatformSignIn(bool success);
    void OnAccountLink(std::optional<std::string> linkedUid);
    void WriteAccountLink();
    void AskLoadServerData(std::string linkedUid);
    void LoadLinkedSave(std::string linkedUid);
    void GoMain(const char* why);
    static bool Decide(const std::shared_ptr<Step>& step, const char* what);

    eng::Ref<eng::ui::Button> startbutton;
    eng::Ref<eng::ui::Button> btn_option;
    eng::Ref<eng::ui::Text> txt_touch;
    eng::Ref<eng::ui::Text> txt_version;
    eng::Ref<eng::Transform> world_root;

    bool ready = false;
    std::string platformId;
    std::vector<eng::Ref<GoTitleMonster>> spawned;
    std::mt19937_64 random;
};

}  // namespace Brevik::Scene
