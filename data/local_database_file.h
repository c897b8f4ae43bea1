#pragma once
// One password-protected data file ("masterdb.db", "localize.db") in the data folder
// "<persistent data path>/FennData". Open() copies the file from the app package
// (streaming assets) when it is missing, refreshes the working copy "temp_<file>" from it
// and opens only that copy, so a file downloaded into the folder takes effect at the next
// open. Subclasses override Open(), call this Open() first, then read their tables.
//
// The package copy is written into the folder only from a complete read, atomically; a
// failed read leaves no file and throws. Every failure of Open() is an exception
// (DataFileError, eng::docdb::DatabaseError, eng::storage::StorageError); the handle then
// keeps its previous value. The password is never logged or put in a message.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/docdb/collection.h"
#include "platform/docdb/database.h"

namespace Brevik {

// A data file that cannot be prepared (missing from the package, unreadable, no run).
class DataFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IDatabaseFile {
  public:
    virtual ~IDatabaseFile() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class LocalDatabaseFile : public IDatabaseFile {
  public:
    static constexpr const char* kDataFolderName = "FennData";
    static constexpr const char* kWorkingCopyPrefix = "temp_";

    explicit LocalDatabaseFile(std::string fileName);
    ~LocalDatabaseFile() override;
    LocalDatabaseFile(const LocalDatabaseFile&) = delete;
    LocalDatabaseFile& operator=(const LocalDatabaseFile&) = delete;

    // Needs a current eng::Runtime (for its data paths). A second Open closes the first
    // handle only after the new one is open.
    void Open() override;

    // The file's key, derived ahead of Open (the derivation is most of an open's cost, so
    // the boot derives both files' keys at once). Prepare on the frame loop; the job
    // touches only the file and may run on any thread; hand its result back with
    // UsePreparedKey. Open uses it once, and only for a working copy of the same salt;
    // otherwise it opens with the password as usual. A job that fails gives nullopt.
    struct PreparedKey {
        std::array<std::uint8_t, 16> salt{};
        std::string rawKey;  // "x'<64 hex digits>'": as secret as the password
    };
    using KeyJob = std::function<std::optional<PreparedKey>()>;
    KeyJob PrepareKeyDerivation() const;
    void UsePreparedKey(std::optional<PreparedKey> key) { preparedKey_ = std::move(key); }
    // Disposes the open database, if any. Harmless before any open and when repeated.
    void Close() override;

    // The collection named `name` of the open database; DataFileError before any open.
    eng::docdb::Collection GetCollection(std::string_view name) const;
    // The collection named after the record type (T::kCollection).
    template <class T>
    eng::docdb::Collection GetCollection() const {
        return GetCollection(std::string_view(T::kCollection));
    }
    // Null before the first open.
    eng::docdb::Database* GetDatabase() const { return database_.get(); }
    bool IsOpen() const;

    const std::string& fileName() const { return fileName_; }

    // Replaces the run's password setting for this file (tools and tests).
    void SetPassword(std::string password) { password_ = std::move(password); }

    // Paths of the current Runtime.
    static std::filesystem::path DataFolder();
    std::filesystem::path FilePath() const;
    std::filesystem::path WorkingCopyPath() const;
    std::filesystem::path PackagePath() const;

  protected:
    // Open up to a handle on a fresh working copy, leaving the current handle as it is, so
    // a subclass can read its tables before anything changes.
    std::unique_ptr<eng::docdb::Database> OpenFile();
    // Puts the handle in place of the current one.
    void Adopt(std::unique_ptr<eng::docdb::Database> database);

  private:
    void CopyFromPackage(const std::filesystem::path& file) const;
    std::string Password() const;

    std::string fileName_;
    std::unique_ptr<eng::docdb::Database> database_;
    std::optional<std::string> password_;
    std::optional<PreparedKey> preparedKey_;
};

}  // namespace Brevik
