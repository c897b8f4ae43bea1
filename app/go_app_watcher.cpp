#include "app/go_app_watcher.h"

#include <memory>
#include <utility>

#include "data/game_context.h"
#include "data/local_database_file.h"
#include "foundation/time/server_time.h"
#include "foundation/util/file_downloader.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {
auto Logger() {
    return eng::log::Get("app");
}
}  // namespace

GoAppWatcher::GoAppWatcher(eng::Runtime& runtime) {
    pauseReports_ = runtime.application().pauseChanged().Subscribe(
        [this](bool paused) { NotifyPause(paused); });
}

GoAppWatcher& GoAppWatcher::Current() {
    return eng::Runtime::Current()->Service<GoAppWatcher>();
}

void GoAppWatcher::Log(std::string_view action) {
    Current().lastAction_ = std::string(action);
}

void GoAppWatcher::Init(std::optional<std::string> masterChecksum) {
    if (initialized_) return;
    initialized_ = true;
    masterChecksum_ = std::move(masterChecksum);
    Resume();
}

bool GoAppWatcher::CheckDB() const {
    if (!masterChecksum_) return true;
    try {
        return Util::FileDownloader::IsValid(LocalDatabaseFile::DataFolder() / "masterdb.db",
                                             *masterChecksum_);
    } catch (const std::exception&) {
        return false;
    }
}

void GoAppWatcher::NotifyPause(bool paused) {
    if (paused) {
        Logger()->info("the app went to the background");
        pause_.OnNext(eng::rx::Unit{});
    } else {
        Logger()->info("the app came back");
        Resume();
    }
}

void GoAppWatcher::Resume() {
    resume_.OnNext(eng::rx::Unit{});
    if (ntpStopped_ || !GameContext::IsInitialized()) return;
    // The answer may come after the watcher is gone: it reaches the stream only while the
    // watcher lives.
    std::weak_ptr<eng::rx::Subject<Util::DateTime>> stream = resumeByNtp_;
    GameContext::ServerTime().Sync([stream](bool ok, std::optional<Util::DateTime> time) {
        if (auto s = stream.lock(); s && ok && time) s->OnNext(*time);
    });
}

}  // namespace Brevik
