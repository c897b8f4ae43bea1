// The game's start-up hands the screens their pieces: the buttons and dialogs sound
// through the context's own sound player, the dialog root stands and the back key is
// watched.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/await_task.h"
#include "data/game_context.h"
#include "data/master_database_fixture.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/common_button_action.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_sound.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_types.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/task/task.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_driver.h"

namespace Brevik::testing {
namespace {

// The game's real resources, found from the source folder, so the test does not depend on the
// directory it is started from.
const std::filesystem::path kResources =
    std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";


// Taps one and the same button before and after Initialize. The first tap is silent and the second
// is heard, so a button made before the start-up still finds the player set later.
TEST(UiContext, AfterStartUpButtonsSoundThroughTheGamesPlayer) {
    DataRun run({}, kResources);
    eng::input::Screen::Current().SetResolution(1920, 1080);
    eng::audio::RegisterTypes();
    Common::CommonButtonAction::RegisterType();
    eng::GameObject* canvas = eng::GameObject::CreateUI("Screen");
    canvas->AddComponent<eng::ui::Canvas>();
    canvas->AddComponent<eng::ui::CanvasScaler>();
    eng::GameObject* go = eng::GameObject::CreateUI("btn", canvas->transform());
    go->AddComponent<eng::ui::Image>();
    go->AddComponent<eng::ui::Button>();
    go->AddComponent<Common::CommonButtonAction>();
    // Taps, lets the input be handled and runs five frames before counting, so that a sound
    // started by the click has reached the mixer.
    auto tap = [&] {
        eng::ui::PointerDriver::ForCurrent().Tap(*go);
        eng::ui::DrainInput(run.runtime());
        for (int i = 0; i < 5; ++i) run.runtime().Tick(1.0f / 60);
        return eng::audio::AudioMixer::Current()->CountPlays("se_click");
    };
    EXPECT_EQ(tap(), 0) << "no player before the start-up";

    // A fatal failure inside AwaitTask only leaves that helper; this wrapper ends the test too, so
    // nothing below runs on a half-finished start-up.
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
    EXPECT_EQ(Core::UiSound::Player(), &GameContext::SoundPlayer());
    EXPECT_EQ(tap(), 1);

    auto& dialogs = GameContext::DialogManager();
    ASSERT_NE(dialogs.Root(), nullptr);
    EXPECT_NE(eng::GameObject::Find("UguiDialogManager"), nullptr) << "the back-key watch";
    auto* box = dialogs.ShowOk("Hej");
    for (int i = 0; i < 3; ++i) run.runtime().Tick(1.0f / 60);
    EXPECT_EQ(eng::audio::AudioMixer::Current()->CountPlays("se_popup"), 1);
    box->Close(true);
    // Closing takes some frames, so the dialog gets 20 of them, a third of a second, before the
    // test expects it gone.
    for (int i = 0; i < 20; ++i) run.runtime().Tick(1.0f / 60);
    EXPECT_FALSE(dialogs.HasOpenDialog());
    EXPECT_EQ(eng::audio::AudioMixer::Current()->CountPlays("se_close"), 1);
}

}  // namespace
}  // namespace Brevik::testing
