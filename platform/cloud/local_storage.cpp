/*
 * Keeps objects as files under one folder and offers read, write and delete as delayed requests.
 * The public methods wrap their file work in a closure and give it to Submit, which applies the
 * fault script and the latency, runs the work in the dispatcher and hands the result to the
 * callback. FileOf maps an object path to a file and runs inside the work, so a bad path is
 * reported through the callback like other errors. The closures use the object itself, so it has
 * to outlive its queued requests.
 */
#include "platform/cloud/local_storage.h"

#include <system_error>

#include "platform/storage/atomic_file.h"

namespace eng::cloud {

namespace {

// FailBytes and FailDone let Submit build a failed answer without knowing its type: a read wraps
// the error in a Result, a write or delete answers with the Error itself.
Result<std::string> FailBytes(Error e) {
    return Result<std::string>::Fail(std::move(e));
}
Error FailDone(Error e) {
    return e;
}

}  // namespace

LocalStorage::LocalStorage(Setup setup) : setup_(std::move(setup)) {}

std::optional<std::filesystem::path> LocalStorage::FileOf(const std::string& path,
                                                          std::string* why) const {
    std::filesystem::path file = setup_.folder;
    std::size_t start = 0;
    bool any = false;
    // Walks the segments between slashes. For "a/b/" it adds a and b, then finds an empty segment
    // with start at 5, past the size of 4, and stops. In "a//b" the empty segment comes with start
    // at 3, so the path is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        start = end + 1;
        if (segment.empty() && (start > path.size())) break;  // a trailing '/'
        if (segment.empty() || segment == "." || segment == "..") {
            if (why) *why = "bad object path '" + path + "'";
            return std::nullopt;
        }
        // Bytes are compared as unsigned, so those of non-ASCII UTF-8 letters pass; as negative
        // chars they would fall below 0x20.
        for (unsigned char c : segment) {
            if (c < 0x20 || c == 0x7f || c == '\\') {
                if (why) *why = "bad character in object path";
                return std::nullopt;
            }
        }
        file /= segment;
        any = true;
    }
    if (!any) {
        if (why) *why = "empty object path";
        return std::nullopt;
    }
    return file;
}

template <class T>
void LocalStorage::Submit(Operation op, const std::string& path, std::function<void(const T&)> done,
                          std::function<T()> work, T (*fail)(Error)) {
    auto fault = setup_.faults->Match(op, path);
    // Neither the work nor done runs then, so an unanswered write leaves the files unchanged.
    if (fault && fault->action == FaultAction::NeverAnswer) return;
    const double delay = setup_.latencySeconds +
                         (fault && fault->action == FaultAction::Delay ? fault->delaySeconds : 0);
    const bool failed = fault && fault->action == FaultAction::Fail;
    Error scripted = failed ? fault->error : Error();
    auto dispatcher = setup_.dispatcher;
    dispatcher->Submit(
        Dispatcher::Channel::Other, delay,
        [dispatcher, done = std::move(done), work = std::move(work), failed, scripted, fail] {
            // A scripted failure replaces the work, so no file is touched. The work runs even when
            // done is empty.
            T result = failed ? fail(scripted) : work();
            if (done) dispatcher->Hand([done, result] { done(result); });
        });
}

void LocalStorage::GetBytes(std::string path, std::size_t maxBytes, BytesCallback done) {
    Submit<Result<std::string>>(
        Operation::StorageRead, path, std::move(done),
        [this, path, maxBytes]() -> Result<std::string> {
            std::string why;
            auto file = FileOf(path, &why);
            if (!file) return Result<std::string>::Fail(Error(ErrorCode::InvalidArgument, why));
            std::error_code ec;
            // A folder exists for "a" once "a/b" is stored, but it is not an object.
            if (std::filesystem::is_directory(*file, ec)) {
                return Result<std::string>::Fail(
                    Error(ErrorCode::NotFound, "object '" + path + "' does not exist"));
            }
            try {
                auto bytes = storage::ReadFile(*file, maxBytes);
                if (!bytes) {
                    return Result<std::string>::Fail(
                        Error(ErrorCode::NotFound, "object '" + path + "' does not exist"));
                }
                return Result<std::string>::Ok(std::move(*bytes));
            } catch (const storage::StorageError& e) {
                if (e.code() == std::errc::file_too_large) {
                    return Result<std::string>::Fail(
                        Error(ErrorCode::SizeLimitExceeded, "object '" + path +
                                                                "' is over the limit of " +
                                                                std::to_string(maxBytes) + " bytes"));
                }
                return Result<std::string>::Fail(Error(ErrorCode::Storage, e.what()));
            }
        },
        &FailBytes);
}

void LocalStorage::PutBytes(std::string path, std::string bytes,
                            std::function<void(const Error&)> done) {
    // Decided when the upload is requested, so a sign-in or sign-out during the latency does not
    // change the outcome. A missing currentUid counts as not signed in.
    const bool signedIn = !setup_.signedInToWrite || (setup_.currentUid && setup_.currentUid());
    Submit<Error>(
        Operation::StorageWrite, path, std::move(done),
        [this, path, bytes = std::move(bytes), signedIn]() -> Error {
            if (!signedIn) {
                return Error(ErrorCode::PermissionDenied,
                             "upload of '" + path + "' refused: a signed-in user is needed");
            }
            std::string why;
            auto file = FileOf(path, &why);
            if (!file) return Error(ErrorCode::InvalidArgument, why);
            try {
                storage::EnsureFolder(file->parent_path());
                storage::WriteFileAtomic(*file, bytes);
            } catch (const storage::StorageError& e) {
                return Error(ErrorCode::Storage, e.what());
            }
            return {};
        },
        &FailDone);
}

void LocalStorage::Delete(std::string path, std::function<void(const Error&)> done) {
    const bool signedIn = !setup_.signedInToWrite || (setup_.currentUid && setup_.currentUid());
    // Shares StorageWrite with PutBytes, so a fault scripted for writes to this path hits deletes
    // too.
    Submit<Error>(
        Operation::StorageWrite, path, std::move(done),
        [this, path, signedIn]() -> Error {
            if (!signedIn) {
                return Error(ErrorCode::PermissionDenied,
                             "delete of '" + path + "' refused: a signed-in user is needed");
            }
            std::string why;
            auto file = FileOf(path, &why);
            if (!file) return Error(ErrorCode::InvalidArgument, why);
            std::error_code ec;
            // Folders are refused like missing objects, so deleting "a" leaves "a/b" alone.
            if (!std::filesystem::is_regular_file(*file, ec)) {
                return Error(ErrorCode::NotFound, "object '" + path + "' does not exist");
            }
            if (!std::filesystem::remove(*file, ec) || ec) {
                return Error(ErrorCode::Storage,
                             "cannot delete '" + file->string() + "': " + ec.message());
            }
            return {};
        },
        &FailDone);
}

}  // namespace eng::cloud
