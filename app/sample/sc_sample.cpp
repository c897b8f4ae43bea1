/*
 * Fills the screen's panel reference, shows that panel, hands a second one to the panel manager
 * and then asks a question through the dialog manager.
 */
#include "app/sample/sc_sample.h"

#include "data/game_context.h"
#include "foundation/ui/panel_manager.h"
#include "foundation/ui/pnl_sample.h"
#include "foundation/ui/sample_animation_panels.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"

namespace Brevik::Scene {

using eng::reflect::Bind;

void ScSample::Reflect(eng::reflect::TypeBuilder<ScSample>& t) {
    t.Field("panel", &ScSample::panel, Bind("panel"));
}

void ScSample::Start() {
    // Comes before the test of panel: the binding declared in Reflect fills the reference, and a
    // null one skips Show.
    Util::UiBinder::BindComponents(*this);
    if (panel) panel->Show(0);
    GameContext::PanelManager().PushAfterTransition<Core::Panel::pnl_sample>();
    auto& dialogs = GameContext::DialogManager();
    auto* box = dialogs.OpenDialogAs<Core::Dialog::UGUI::DefaultYesNo>(
        Core::Dialog::UGUI::DefaultYesNo::kDialogName, Core::Dialog::DialogOption::BLACK_MASK);
    box->Init(kQuestion, [](bool) {});
}

}  // namespace Brevik::Scene
