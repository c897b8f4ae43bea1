/*
 * Serves a data file through a working copy, so the file itself can be replaced while the game
 * goes on reading the old contents. OpenFile() installs the packaged file if there is none, copies
 * it to the working copy, picks the key and verifies the opened database; Open() then swaps the
 * handle in. The key is the password or a result of PrepareKeyDerivation(), handed over through
 * preparedKey_ before the open. A prepared key that does not fit the file costs nothing but the
 * time it would have saved.
 */
#include "data/local_database_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "data/game_settings.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/docdb/database_error.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

namespace Brevik {

namespace {

auto DataLog() {
    return eng::log::Get("data");
}

eng::Runtime& CurrentRuntime() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw DataFileError("data files need a running eng::Runtime");
    return *runtime;
}

// Copies through a temporary file and a rename: the working copy is either the old one or
// a complete new one, and a database still open on the old one keeps reading it.
void CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    auto temp = to;
    // The temporary file lies in the target's folder, for example temp_masterdb.db.part, so the
    // rename does not have to cross file systems.
    temp += ".part";
    std::error_code ec;
    std::filesystem::copy_file(from, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::filesystem::rename(temp, to, ec);
    if (ec) {
        // Clean-up has its own error code because ec still holds the failure to report.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw eng::storage::StorageError("cannot make the working copy", to, ec);
    }
}

// The document database's own derivation: 64,000 rounds of PBKDF2-HMAC-SHA1 over the
// salt in the file's first 16 bytes, a 256-bit key.
constexpr std::uint32_t kKeyRounds = 64000;
constexpr std::size_t kKeyBytes = 32;

std::optional<std::array<std::uint8_t, 16>> ReadSalt(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, 16> salt{};
    // A file shorter than 16 bytes fails this read and so yields no salt.
    if (!in.read(reinterpret_cast<char*>(salt.data()), salt.size())) return std::nullopt;
    return salt;
}

// Tells a ready key from a password by its first two characters alone; the digits and the closing
// quote are not looked at here.
bool IsRawKey(std::string_view password) {
    return password.size() >= 2 && password.substr(0, 2) == "x'";
}

}  // namespace

LocalDatabaseFile::LocalDatabaseFile(std::string fileName) : fileName_(std::move(fileName)) {}

LocalDatabaseFile::~LocalDatabaseFile() = default;

std::filesystem::path LocalDatabaseFile::DataFolder() {
    const auto& root = CurrentRuntime().application().persistentDataPath();
    if (root.empty()) throw DataFileError("the run has no persistent data path for its data files");
    return root / kDataFolderName;
}

std::filesystem::path LocalDatabaseFile::FilePath() const {
    return DataFolder() / fileName_;
}

std::filesystem::path LocalDatabaseFile::WorkingCopyPath() const {
    return DataFolder() / (std::string(kWorkingCopyPrefix) + fileName_);
}

std::filesystem::path LocalDatabaseFile::PackagePath() const {
    const auto& package = CurrentRuntime().application().streamingAssetsPath();
    if (package.empty())
        throw DataFileError("the run has no streaming-assets path to copy '" + fileName_ +
                            "' from");
    return package / fileName_;
}

std::string LocalDatabaseFile::Password() const {
    if (password_) return *password_;
    std::string password = GameSettings::Current().settings().GetString("docdb.password", "");
    if (password.empty())
        throw DataFileError("no password for the data file '" + fileName_ +
                            "': the setting docdb.password is not set");
    return password;
}

void LocalDatabaseFile::CopyFromPackage(const std::filesystem::path& file) const {
    const auto package = PackagePath();
    DataLog()->debug("{}->{}", package.string(), file.string());
    // Only a complete read becomes the data file, and atomically: a file written from a
    // failed read would be opened, broken, at every later start.
    std::optional<std::string> bytes = eng::storage::ReadFile(package);
    if (!bytes) throw DataFileError("the app package has no data file '" + package.string() + "'");
    if (bytes->empty())
        throw DataFileError("the app package's data file '" + package.string() + "' is empty");
    eng::storage::WriteFileAtomic(file, *bytes);
    DataLog()->debug("file created : {}", file.string());
}

// Path and password are looked up now, while the current runtime is at hand, and moved into the
// job. The job therefore uses neither this object nor the runtime when it runs later on another
// thread.
LocalDatabaseFile::KeyJob LocalDatabaseFile::PrepareKeyDerivation() const {
    std::filesystem::path file;
    std::string password;
    try {
        file = FilePath();
        password = Password();
    } catch (const std::exception&) {
        return [] { return std::optional<PreparedKey>(); };  // Open reports it
    }
    // A ready key needs no derivation; Open passes it on as it is.
    if (IsRawKey(password)) return [] { return std::optional<PreparedKey>(); };
    return [file = std::move(file),
            password = std::move(password)]() -> std::optional<PreparedKey> {
        try {
            auto salt = ReadSalt(file);
            if (!salt) return std::nullopt;
            const auto key = eng::crypto::Pbkdf2HmacSha1(password, *salt, kKeyRounds, kKeyBytes);
            PreparedKey prepared;
            prepared.salt = *salt;
            // Two hex digits for each of the 32 key bytes plus x' and the closing quote make 3 +
            // 64 = 67 characters. The digits are padded, so the byte 10 is written as 0A and the
            // length never varies.
            prepared.rawKey.reserve(3 + 2 * key.size());
            prepared.rawKey = "x'";
            char hex[3];
            for (std::uint8_t b : key) {
                std::snprintf(hex, sizeof hex, "%02X", b);
                prepared.rawKey += hex;
            }
            prepared.rawKey += '\'';
            return prepared;
        } catch (const std::exception&) {
            // Failing here only loses the head start, since Open falls back to the password.
            return std::nullopt;
        }
    };
}

void LocalDatabaseFile::Open() {
    // OpenFile runs to its end before Adopt touches database_, so an exception leaves the current
    // handle in place.
    Adopt(OpenFile());
}

void LocalDatabaseFile::Adopt(std::unique_ptr<eng::docdb::Database> database) {
    database_ = std::move(database);
}

std::unique_ptr<eng::docdb::Database> LocalDatabaseFile::OpenFile() {
    const auto folder = DataFolder();
    const auto file = folder / fileName_;
    DataLog()->debug("check file : {}", file.string());
    DataLog()->debug("{}", folder.string());

    std::error_code ec;
    const bool present = std::filesystem::exists(file, ec);
    // A failed check must not count as a missing file: the package copy would then be written over
    // a file that may be there.
    if (ec) throw eng::storage::StorageError("cannot check the data file", file, ec);
    if (!present) {
        eng::storage::EnsureFolder(folder);
        CopyFromPackage(file);
    }

    const auto workingCopy = WorkingCopyPath();
    CopyReplacing(file, workingCopy);

    // Taken out of the member before it is used, so a later open cannot pick it up again even if
    // this one throws.
    std::optional<PreparedKey> prepared = std::move(preparedKey_);
    preparedKey_.reset();
    std::string key;
    // The salt is read from the copy about to be opened, because the data file may have been
    // replaced since the key was derived. An unreadable salt compares unequal and leads to the
    // password.
    if (prepared && ReadSalt(workingCopy) == prepared->salt)
        key = std::move(prepared->rawKey);
    else
        key = Password();
    auto database =
        std::make_unique<eng::docdb::Database>(workingCopy, key, eng::docdb::OpenMode::ReadOnly);
    // A damaged page deep in the file would otherwise fail some lookup much later.
    database->Verify();
    return database;
}

void LocalDatabaseFile::Close() {
    // The handle is disposed but not reset, so GetDatabase() still returns it and IsOpen() has to
    // ask the database itself.
    if (database_) database_->Dispose();
}

bool LocalDatabaseFile::IsOpen() const {
    return database_ && database_->IsOpen();
}

eng::docdb::Collection LocalDatabaseFile::GetCollection(std::string_view name) const {
    if (!database_) throw DataFileError("the data file '" + fileName_ + "' has not been opened");
    return database_->Collection(name);
}

}  // namespace Brevik
