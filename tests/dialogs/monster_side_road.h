#pragma once
// The dialog road with what the team, equipment and deck dialogs' tests share: the answer
// boxes' texts and buttons, a long press held as a finger holds it, and the analytics events
// the local backend records.
#include <memory>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "dialogs/dialog_road.h"
#include "net/cloud_backend.h"
#include "platform/cloud/local_backend.h"
#include "platform/ui/pointer_driver.h"

namespace Brevik::testing {

class MonsterSideRoad : public DialogRoad {
  protected:
    static std::string TopDesc() {
        auto* top = Dialogs().TopDialog();
        return top ? TextAt(top, "txt_desc") : std::string();
    }
    static std::string TopName() {
        auto* top = Dialogs().TopDialog();
        return top ? top->gameObject()->name() : std::string();
    }
    // Answers the open yes/no box.
    void Answer(bool yes) {
        Tap(Dialogs().TopDialog(), yes ? "button_yes" : "button_no");
        Seconds(0.5f);
    }
    // Closes the open OK box with its button.
    void Ok() {
        Tap(Dialogs().TopDialog(), "button_ok");
        Seconds(0.5f);
    }
    // A finger held on the widget for `seconds`, then lifted.
    void LongPress(const eng::GameObject& widget, float seconds = 0.6f) {
        auto finger = eng::ui::PointerDriver::ForCurrent();
        finger.Press(eng::ui::PointerDriver::CenterOf(widget));
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        finger.Hold(frames);
        Frames(frames + 1);
        finger.Release();
        eng::ui::DrainInput(session->runtime(), kFrame);
    }
    void LongPress(const Core::Dialog::DialogBase* dialog, const std::string& path) {
        LongPress(Child(dialog, path));
    }

    // Analytics through a local backend of this run; the names of the events sent since.
    void RecordAnalytics() {
        eng::cloud::LocalBackendOptions o;
        o.delivery = eng::cloud::Delivery::Polled;
        backend_ = std::make_shared<eng::cloud::LocalBackend>(paths.scratch / "cloud", o);
        GameContext::CloudBackend().UseBackend(backend_);
    }
    std::vector<std::string> EventNames() {
        Frames(2);
        std::vector<std::string> names;
        if (backend_)
            for (const auto& e : backend_->RecordedEvents()) names.push_back(e.name);
        return names;
    }

    std::shared_ptr<eng::cloud::LocalBackend> backend_;
};

}  // namespace Brevik::testing
