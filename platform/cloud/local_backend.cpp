/*
 * Puts the local cloud services together and passes calls on to them. They share one dispatcher,
 * and those that can be made to misbehave share one fault script; analytics and messaging are
 * given none. Accounts live in the server folder, which a file lock reserves for one backend at a
 * time, while remote config and messaging each keep a file under the backend's own folder. The
 * database and storage ask the sign-in service who the user is, so it is built before them.
 */
#include "platform/cloud/local_backend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/cloud/local_analytics.h"
#include "platform/cloud/local_auth.h"
#include "platform/cloud/local_database.h"
#include "platform/cloud/local_functions.h"
#include "platform/cloud/local_messaging.h"
#include "platform/cloud/local_remote_config.h"
#include "platform/cloud/local_storage.h"
#include "platform/storage/atomic_file.h"

namespace eng::cloud {

// An exclusive lock on "<server>/backend.lock", held for the backend's life: the server's
// files have one writer, whichever process opens them.
class LocalBackend::ServerLock {
  public:
    // Does not wait: a lock held elsewhere throws at once. The lock belongs to this one opening of
    // the file, so a second backend in the same process is refused too. O_CLOEXEC keeps a program
    // executed from this process from inheriting the descriptor and holding the lock on.
    explicit ServerLock(const std::filesystem::path& server) {
        const auto file = server / "backend.lock";
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            throw storage::StorageError(std::string("cannot open the lock: ") + std::strerror(errno),
                                        file);
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // close may change errno, so it is saved first. The descriptor has to be closed here,
            // because a destructor does not run for an object whose constructor throws.
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            throw storage::StorageError(
                error == EWOULDBLOCK
                    ? std::string("the backend server folder is open in another backend; close "
                                  "that one first")
                    : std::string("cannot lock the backend server folder: ") + std::strerror(error),
                server);
        }
    }
    ~ServerLock() {
        // Closing the descriptor releases the lock. The file stays behind, which does no harm: the
        // lock counts, not the file's existence.
        if (fd_ >= 0) ::close(fd_);
    }
    ServerLock(const ServerLock&) = delete;
    ServerLock& operator=(const ServerLock&) = delete;

  private:
    int fd_ = -1;
};

// server_ reads options before options_ moves from it, so the class must declare them in that
// order. Bad rules throw before any folder is made, and the lock is taken before a service gets to
// the server's files. If a later step throws, the members built so far are destroyed, which also
// gives the lock back.
LocalBackend::LocalBackend(std::filesystem::path folder, LocalBackendOptions options)
    : folder_(std::move(folder)),
      server_(options.serverFolder.empty() ? folder_ : options.serverFolder),
      options_(std::move(options)),
      faults_(std::make_shared<FaultScript>()),
      problems_(std::make_shared<std::vector<std::string>>()),
      problemsMutex_(std::make_shared<std::mutex>()) {
    if (std::string why = options_.rules.Validate(); !why.empty()) {
        throw std::invalid_argument("access rules: " + why);
    }
    storage::EnsureFolder(folder_);
    storage::EnsureFolder(server_);
    lock_ = std::make_unique<ServerLock>(server_);
    dispatcher_ = std::make_shared<Dispatcher>(options_.delivery, options_.executor,
                                               options_.monotonicSeconds);
    // The services take fractional seconds: 250 milliseconds become 0.25.
    const double latency = std::chrono::duration<double>(options_.latency).count();
    // Captures the shared list and its mutex instead of `this`, so the function stays usable for
    // as long as a service keeps it.
    auto report = [problems = problems_, m = problemsMutex_](const std::string& line) {
        std::lock_guard lock(*m);
        problems->push_back(line);
    };

    auth_ = std::make_unique<LocalAuth>(LocalAuth::Setup{server_, dispatcher_, faults_, latency,
                                                         options_.utcNow, options_.seed, report,
                                                         options_.deviceId, sessionFile()});
    // The lambdas below keep this raw pointer, so auth_ must outlive their last call. They ask at
    // the time of each call, so a later sign-in or sign-out counts for the next request.
    LocalAuth* auth = auth_.get();
    auto currentUid = [auth] { return auth->currentUid(); };
    // An owner key names a device: only a user whose sign-in proved that device claims it.
    auto mayClaim = [auth](const std::string& uid, const std::string& key) {
        return auth->HasProvedDevice(uid, key);
    };

    database_ = std::make_shared<LocalDatabase>(LocalDatabase::Setup{
        databaseFile(), dispatcher_, faults_, latency, options_.rules, currentUid, options_.utcNow,
        options_.seed, report, mayClaim, options_.maxWriteBytes, options_.maxDatabaseBytes});
    storage_ = std::make_unique<LocalStorage>(
        LocalStorage::Setup{storageFolder(), dispatcher_, faults_, latency,
                            options_.rules.signedInToWrite, currentUid});
    remoteConfig_ = std::make_unique<LocalRemoteConfig>(
        LocalRemoteConfig::Setup{remoteConfigFile(), folder_ / "device" / "remote_config.json",
                                 dispatcher_, faults_, latency, options_.utcNow, report});
    analytics_ = std::make_unique<LocalAnalytics>(analyticsFile(), options_.utcNow);
    messaging_ = std::make_unique<LocalMessaging>(folder_ / "device" / "messaging.json",
                                                  dispatcher_, options_.seed);
    functions_ = std::make_unique<LocalFunctions>(
        LocalFunctions::Setup{dispatcher_, faults_, latency, options_.utcNow});
}

// A destructor's body runs before the members are destroyed, so stopping here comes early enough.
// LocalAuth's queued jobs, for one, hold a raw pointer to it.
LocalBackend::~LocalBackend() {
    // No job may run once the services start to go.
    if (dispatcher_) dispatcher_->Stop();
}

// Works like LocalAuth::Submit: the fault is matched at the call, NeverAnswer leaves `done`
// uncalled, and Delay adds its seconds to the latency, so 0.25 and 2 give 2.25. `done` gets the
// scripted error for Fail and a default Error otherwise.
void LocalBackend::CheckDependencies(std::function<void(const Error&)> done) {
    auto fault = faults_->Match(Operation::CheckDependencies, "");
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = std::chrono::duration<double>(options_.latency).count() +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    Error error = fault && fault->action == FaultAction::Fail ? fault->error : Error();
    auto dispatcher = dispatcher_;
    dispatcher_->Submit(Dispatcher::Channel::Other, delay, [dispatcher, done, error] {
        if (done) dispatcher->Hand([done, error] { done(error); });
    });
}

// This and the next accessors return references to objects the backend owns, so callers must not
// use them after it is gone.
cloud::Auth& LocalBackend::Auth() {
    return *auth_;
}
cloud::Database& LocalBackend::Database() {
    return *database_;
}
cloud::Storage& LocalBackend::Storage() {
    return *storage_;
}
cloud::RemoteConfig& LocalBackend::RemoteConfig() {
    return *remoteConfig_;
}
cloud::Analytics& LocalBackend::Analytics() {
    return *analytics_;
}
cloud::Messaging& LocalBackend::Messaging() {
    return *messaging_;
}
cloud::Functions& LocalBackend::Functions() {
    return *functions_;
}

std::size_t LocalBackend::Poll() {
    return dispatcher_->Poll();
}
std::size_t LocalBackend::pendingCount() const {
    return dispatcher_->pendingCount();
}

// The services hold this same script, so a new fault applies to requests matched from now on; a
// sign-in already submitted keeps its outcome. The returned id is the one RemoveFault takes.
int LocalBackend::AddFault(Fault fault) {
    return faults_->Add(std::move(fault));
}
void LocalBackend::RemoveFault(int id) {
    faults_->Remove(id);
}
void LocalBackend::ClearFaults() {
    faults_->Clear();
}

// A path that does not parse is answered with InvalidArgument and the parser's reason, before the
// database is touched.
Error LocalBackend::AdminSet(std::string_view path, const nlohmann::json& value) {
    std::string why;
    auto parsed = Path::Parse(path, &why);
    if (!parsed) return Error(ErrorCode::InvalidArgument, "bad path: " + why);
    return database_->AdminSet(*parsed, value);
}

// A path that does not parse gives a null JSON without a reason, unlike AdminSet.
nlohmann::json LocalBackend::AdminGet(std::string_view path) const {
    auto parsed = Path::Parse(path);
    return parsed ? database_->AdminGet(*parsed) : nlohmann::json();
}

OwnerClaims LocalBackend::AdminClaims() const {
    return database_->AdminClaims();
}

Error LocalBackend::AdminGrant(const std::string& ownerKey, const std::string& uid) {
    return database_->AdminGrant(ownerKey, uid);
}

void LocalBackend::WriteRemoteConfig(const nlohmann::json& values) {
    remoteConfig_->WriteOperatorValues(values);
}

std::vector<AnalyticsEvent> LocalBackend::RecordedEvents() const {
    return analytics_->Recorded();
}
void LocalBackend::ClearRecordedEvents() {
    analytics_->ClearRecorded();
}
void LocalBackend::DeliverPushMessage(PushMessage message) {
    messaging_->Deliver(std::move(message));
}
void LocalBackend::RefreshPushToken() {
    messaging_->RefreshToken();
}
std::string LocalBackend::pushToken() const {
    return messaging_->token();
}

// Returns a copy made under the lock, because a service may report another problem while the
// caller reads.
std::vector<std::string> LocalBackend::problems() const {
    std::lock_guard lock(*problemsMutex_);
    return *problems_;
}

}  // namespace eng::cloud
