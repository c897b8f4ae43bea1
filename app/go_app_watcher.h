#pragma once
// GoAppWatcher: the one watcher of a run (a Runtime service, made on first use). It turns
// the application's pause reports (eng::Application::pauseChanged) into OnAppPause and
// OnAppResume; after a resume, unless an advertisement stopped it (NtpAutoStop), it asks
// the trusted clock to re-sync and publishes the answer on OnAppResumeByNtp. It keeps the
// app's last recorded action (crash reports read it) and the master data's checksum from
// the boot (CheckDB). No resume is reported at start: Init runs the resume path once.
// Frame-loop only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/util/date_time.h"
#include "platform/core/event.h"
#include "platform/rx/observer.h"
#include "platform/rx/subject.h"

namespace eng {
class Runtime;
}

namespace Brevik {

class GoAppWatcher {
  public:
    explicit GoAppWatcher(eng::Runtime& runtime);

    static GoAppWatcher& Current();

    // Keeps the text as the app's last recorded action.
    static void Log(std::string_view action);
    const std::string& LastAction() const { return lastAction_; }

    // The master data's checksum the boot checked (upper case), or none; then the resume
    // path once. A second Init keeps the first record and does nothing more.
    void Init(std::optional<std::string> masterChecksum);
    bool IsInitialized() const { return initialized_; }
    // True without a record; else whether "masterdb.db" in the data folder has its digest.
    bool CheckDB() const;

    void NtpAutoStop() { ntpStopped_ = true; }
    void NtpAutoResume() { ntpStopped_ = false; }
    bool IsNtpStopped() const { return ntpStopped_; }
    void StartCheckRestBonus() { restCheckStarted_ = true; }
    bool IsRestCheckStarted() const { return restCheckStarted_; }

    eng::rx::Observable<eng::rx::Unit> OnAppPause() const { return pause_; }
    eng::rx::Observable<eng::rx::Unit> OnAppResume() const { return resume_; }
    eng::rx::Observable<Util::DateTime> OnAppResumeByNtp() const { return *resumeByNtp_; }

    // A pause report (true: to the background), as the application gives it.
    void NotifyPause(bool paused);

    // The offline coin bonus: minutes away (a 32-bit float, clamped to maxHours x 60) over
    // perMinute, times gold and rate, times (1 + bonus percent / 100), rounded to the
    // nearest integer with halves to even; saturates at the int range.
    struct RestRules {
        int minMinutes = 5;
        int maxHours = 12;
        int perMinute = 5;
        float rate = 0.5f;
    };
    static int RestCoins(double elapsedSeconds, int goldMin, float bonusPercent,
                         const RestRules& rules);
    // What a rest check did.
    struct RestResult {
        bool checked = false;  // a recorded pause was used (REST_READY consumed)
        int coins = 0;
        double elapsedSeconds = 0;
    };
    static constexpr const char* kRestStoreName = "rst";
    // With a recorded pause ("rst": REST_READY, REST_TS): pays the bonus for the time since
    // (at least minMinutes; a clock moved back pays nothing), then records `now`. No map
    // row for the player's map: no coins (logged), the pause consumed all the same. A
    // damaged "rst" is logged and the check goes on empty.
    RestResult CheckRestBonus(Util::DateTime now);

  private:
    void Resume();

    std::string lastAction_;
    std::optional<std::string> masterChecksum_;
    bool initialized_ = false;
    bool ntpStopped_ = false;
    bool restCheckStarted_ = false;
    eng::rx::Subject<eng::rx::Unit> pause_;
    eng::rx::Subject<eng::rx::Unit> resume_;
    std::shared_ptr<eng::rx::Subject<Util::DateTime>> resumeByNtp_ =
        std::make_shared<eng::rx::Subject<Util::DateTime>>();
    eng::Connection pauseReports_;
};

}  // namespace Brevik
