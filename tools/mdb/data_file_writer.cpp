/*
 * Builds an encrypted-by-password database and its checksum record under temporary names, then
 * renames both to their final names. Build must finish before Commit: it fills the database,
 * reopens it to verify what was stored, and hashes the closed file for the record. Commit then
 * moves the pair, and the destructor clears the temporary files of a writer that did not get that
 * far. System call failures leave through Fail as exceptions that name the path.
 */
#include "tools/mdb/data_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/codec/nrbf.h"
#include "platform/crypto/hash.h"
#include "platform/docdb/docdb.h"

namespace mdb {

namespace {

// The error number is an argument because a cleanup close() before the call may already have
// overwritten errno.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int error) {
    throw std::runtime_error(path.string() + ": " + what + ": " + std::strerror(error));
}

void WriteDurably(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(path, "cannot create", errno);
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from what is done: 100 bytes
    // with 60 taken leaves a second call for 40.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before close() can change errno. A return of 0 sets no errno, so EIO stands in
            // for it.
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            Fail(path, "cannot write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    // The bytes have to be on disk before Commit renames the file, or a power loss could leave the
    // final name on incomplete content.
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        Fail(path, "cannot flush", error);
    }
    if (::close(fd) != 0) Fail(path, "cannot close", errno);
}

// A rename lives in the folder's own data, so it survives a power loss for certain only once the
// folder is flushed too.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // best effort: the files themselves are already durable
    ::fsync(fd);
    ::close(fd);
}

// The same folder means the same file system, which rename() needs. The process id keeps parallel
// runs apart: masterdb.db in process 41 becomes .masterdb.db.tmp-41.
std::filesystem::path TempBeside(const std::filesystem::path& path) {
    return path.parent_path() /
           ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()));
}

// Uses the error_code overload because the destructor calls it, and an exception leaving a
// destructor would end the program.
void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

// The temporary paths are derived from target_, so target_ must stay declared before them in the
// class.
DataFileWriter::DataFileWriter(std::filesystem::path target, std::string password)
    : target_(std::move(target)),
      password_(std::move(password)),
      tempDatabase_(TempBeside(target_)),
      tempChecksum_(TempBeside(ChecksumPath())) {}

DataFileWriter::~DataFileWriter() {
    if (committed_) return;
    RemoveQuietly(tempDatabase_);
    RemoveQuietly(tempDatabase_.string() + "-journal");
    RemoveQuietly(tempChecksum_);
}

std::filesystem::path DataFileWriter::ChecksumPath() const {
    return target_.string() + ".checksum";
}

void DataFileWriter::Build(const std::vector<SourceTable>& tables) {
    // Clears leftovers of an earlier Build or of a killed process that had the same id, so Create
    // starts from nothing.
    RemoveQuietly(tempDatabase_);
    RemoveQuietly(tempDatabase_.string() + "-journal");
    documents_ = 0;
    {
        // The block closes the database before it is opened again for checking and before its
        // bytes are hashed.
        eng::docdb::Database db(tempDatabase_, password_, eng::docdb::OpenMode::Create);
        for (const auto& table : tables) {
            db.Collection(table.collection).InsertMany(table.rows);
            documents_ += table.rows.size();
        }
    }
    // Read back what a reader will see before anything is moved into place.
    {
        eng::docdb::Database db(tempDatabase_, password_);
        db.Verify();
        for (const auto& table : tables) {
            if (db.Collection(table.collection).Count() != table.rows.size())
                throw std::runtime_error(target_.string() + ": collection '" + table.collection +
                                         "' does not read back whole");
        }
    }
    // Renaming leaves the bytes alone, so a hash of the temporary file also holds for the final
    // one.
    checksum_ = eng::crypto::Md5HexOfFile(tempDatabase_);
    eng::codec::nrbf::ClassRecord record;
    record.libraryName = kChecksumLibrary;
    record.className = kChecksumClass;
    record.members.emplace_back("checksum", checksum_);
    WriteDurably(tempChecksum_, eng::codec::nrbf::Write(record));
}

void DataFileWriter::Commit() {
    std::error_code ec;
    // The two renames are separate steps. If the second fails, the new database is already in
    // place, and committed_ stays false so that the destructor removes the leftover checksum file.
    std::filesystem::rename(tempDatabase_, target_, ec);
    if (ec) Fail(target_, "cannot move into place", ec.value());
    std::filesystem::rename(tempChecksum_, ChecksumPath(), ec);
    if (ec) Fail(ChecksumPath(), "cannot move into place", ec.value());
    committed_ = true;
    SyncFolder(target_.parent_path());
}

}  // namespace mdb
