// The network-error dialog's memory of repeated failures, across dialogs of one run.
#include "dialogs/dlg_network_error.h"

#include <gtest/gtest.h>

#include "app/scene_table.h"
#include "foundation/ui/scene_mover.h"
#include "net/service_fixture.h"
#include "platform/core/game_object.h"

namespace Brevik::testing {
namespace {

using Dialogs::dlg_network_error;

// The dialog keeps its last key and repeat count in static state, so the fixture holds one game
// open and every step adds to what the steps before it left behind.
class NetworkErrorDialogTest : public ServiceFixture {
  protected:
    NetworkErrorDialogTest() {
        UseSettings("http://127.0.0.1:9");
        OpenGame();
        // The cancel after the count-over panel starts a scene move, so the scenes are registered
        // before any dialog opens.
        Scene::RegisterScenes();
    }
    // Opens the dialog, or takes the one still there, and hands it a retry callback that only
    // counts its calls. One frame runs before the dialog is returned.
    dlg_network_error* Fail(const std::string& key, bool goTitle) {
        auto* d = GameContext::DialogManager().GetOrAddDialog<dlg_network_error>(
            Core::Dialog::DialogOption::BLACK_MASK);
        d->SetRetryInfo([this] { ++retries; }, key, goTitle);
        Frames(1);
        return d;
    }
    int retries = 0;
};

TEST_F(NetworkErrorDialogTest, RepeatedFailuresOfOneKeyEscalateAndCancelForgetsThem) {
    struct Step {
        const char* key;
        const char* action;  // "retry" or "cancel"
        bool countover;
        bool movesToTitle;
    };
    // A fails, retried; fails again (the opener's move to the title now holds); a third
    // time shows the count-over panel; cancel clears; B is new.
    const std::vector<Step> steps = {
        {"A", "retry", false, false},
        {"A", "retry", false, false},
        {"A", "retry", true, false},
        {"A", "cancel", true, true},
        {"A", "cancel", false, false},
        {"A", "retry", false, false},
        {"B", "cancel", false, false},
    };
    int expectedRetries = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // The title flag is true on each step, yet only the cancel at index 3 moves: the cancels
        // at 4 and 6 come with a fresh count and stay in the scene.
        auto* d = Fail(s.key, true);
        EXPECT_EQ(d->countoverPanel()->activeSelf(), s.countover);
        EXPECT_EQ(d->basePanel()->activeSelf(), !s.countover);
        if (std::string(s.action) == "retry") {
            d->OnRetry();
            ++expectedRetries;
            EXPECT_EQ(retries, expectedRetries);
        } else {
            d->OnCancel();
            EXPECT_EQ(dlg_network_error::lastRetryKey(), "");
            EXPECT_EQ(dlg_network_error::retryRepeatCount(), 0);
        }
        // Read before further frames run, since a move could begin and end within the 90 frames
        // below.
        EXPECT_EQ(GameContext::SceneMover().IsLoading(), s.movesToTitle);
        Frames(90);
        // A step that expects a move may still be loading here; the loop below drains it so the
        // next step starts with no move running.
        EXPECT_FALSE(GameContext::SceneMover().IsLoading() && !s.movesToTitle);
        while (GameContext::SceneMover().IsLoading()) Frames(10);
    }
}

}  // namespace
}  // namespace Brevik::testing
