#pragma once
// GoAppWatcher: the one watcher of a run (a Runtime service, made on first use). It turns
// the application's pause reports (eng::Application::pauseChanged) into OnAppPause and
// OnAppResume; after a resume, unless an advertisement stopped it (NtpAutoStop), it asks
// the trusted clock to re-sync and publishes the answer on OnAppResumeByNtp. It keeps the
// app's last recorded action (crash reports read it) and the master data's checksum from
// the boot (CheckDB). No resume is reported at start: Init runs the resume path once.
// Once the rest check has started, a pause with a synced trusted clock is recorded in the
// key store "rst" and the re-synced time of the next resume pays the offline coins.
// After a resume an idle routine (1 s real time first) counts unscaled time without a
// touch: past REST_SCENE_MOVE_TIME seconds it raises OnRestMode once, until a touch.
// On the application's quit the chat stops listening. Frame-loop only.
#include <cstdint>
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
    ~GoAppWatcher();
    GoAppWatcher(const GoAppWatcher&) = delete;
    GoAppWatcher& operator=(const GoAppWatcher&) = delete;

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
    // With a synced trusted clock the rest check at its time; else the pause record is
    // dropped (REST_READY 0).
    struct RestResult;
    RestResult ForceCheckRestBonus();
    bool IsRestMode() const { return restMode_; }
    // Unscaled seconds since the last touch, as the idle routine counts them.
    float IdleSeconds() const { return idleTimer_; }

    // The push-messaging service's handlers: they only log (nothing registers them).
    static void OnTokenReceived(std::string_view token);
    static void OnMessageReceived(std::string_view from);

    eng::rx::Observable<eng::rx::Unit> OnAppPause() const { return pause_; }
    eng::rx::Observable<eng::rx::Unit> OnAppResume() const { return resume_; }
    eng::rx::Observable<Util::DateTime> OnAppResumeByNtp() const { return *resumeByNtp_; }
    // Each frame with at least one touch (while the idle routine runs).
    eng::rx::Observable<eng::rx::Unit> OnTouch() const { return touch_; }
    eng::rx::Observable<eng::rx::Unit> OnRestMode() const { return restModeEvents_; }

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
        bool dialogOpened = false;  // dlg_rest_bonus (not in a tutorial)
    };
    static constexpr const char* kRestStoreName = "rst";
    // With a recorded pause ("rst": REST_READY, REST_TS): pays the bonus for the time since
    // (at least minMinutes; a clock moved back pays nothing), then records `now`. No map
    // row for the player's map: no coins (logged), the pause consumed all the same. A
    // damaged "rst" is logged and the check goes on empty.
    RestResult CheckRestBonus(Util::DateTime now);

  private:
    void Resume();
    // The pause record handler (OnAppPause).
    void RecordPause();
    // The idle routine's frame step.
    void IdleStep();
    void DropPauseRecord();
    void OpenRestDialog(std::int64_t elapsedTicks, RestResult& result);

    std::string lastAction_;
    std::optional<std::string> masterChecksum_;
    bool initialized_ = false;
    bool ntpStopped_ = false;
    bool restCheckStarted_ = false;
    eng::rx::Subject<eng::rx::Unit> pause_;
    eng::rx::Subject<eng::rx::Unit> resume_;
    std::shared_ptr<eng::rx::Subject<Util::DateTime>> resumeByNtp_ =
        std::make_shared<eng::rx::Subject<Util::DateTime>>();
    eng::rx::Subject<eng::rx::Unit> touch_;
    eng::rx::Subject<eng::rx::Unit> restModeEvents_;
    eng::rx::Subscription pauseRecord_, restOnResume_;
    eng::Runtime& runtime_;
    eng::Connection pauseReports_;
    eng::Connection quitting_;
    int idleHook_ = 0;
    // The idle routine: off while paused; the first second of real time only waits.
    bool idleRunning_ = false;
    float idleWait_ = 0;
    float idleTimer_ = 0;
    float restLimit_ = 300;
    bool restMode_ = false;
};

}  // namespace Brevik
