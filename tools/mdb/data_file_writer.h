#pragma once
// Builds one data file (a document database of content tables) and its ".checksum" record
// next to it, through temporary files in the same folder: nothing at the final paths
// changes until Commit, and an uncommitted writer removes its temporary files.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mdb/source_table.h"

namespace mdb {

class DataFileWriter {
  public:
    // `target` is the final path, e.g. <out>/masterdb.db.
    DataFileWriter(std::filesystem::path target, std::string password);
    ~DataFileWriter();
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    // Writes the tables as collections, reads them back to check, and writes the
    // checksum record. Throws std::runtime_error (eng::docdb::DatabaseError included).
    void Build(const std::vector<SourceTable>& tables);
    // Moves both files into place.
    void Commit();

    const std::filesystem::path& Target() const { return target_; }
    std::filesystem::path ChecksumPath() const;
    const std::string& Checksum() const { return checksum_; }
    std::size_t Documents() const { return documents_; }

  private:
    std::filesystem::path target_;
    std::string password_;
    std::filesystem::path tempDatabase_;
    std::filesystem::path tempChecksum_;
    std::string checksum_;
    std::size_t documents_ = 0;
    bool committed_ = false;
};

// The checksum record's class and library names, as the game's reader expects them.
inline constexpr const char* kChecksumClass = "Kelvrun.Build.MasterInfo";
inline constexpr const char* kChecksumLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace mdb
