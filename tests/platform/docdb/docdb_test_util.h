/*
 * Gives a test a scratch directory that lives as long as its TempDir object, with whole-file
 * binary reads and writes for altering stored files byte by byte.
 */
#pragma once
// Scratch folders and file surgery for the document-database tests.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace docdb_test {

inline constexpr const char* kPassword = "Kv9Ba7Zx8Vc8Mi0E";

class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test processes apart, and the counter keeps objects within
        // one process apart.
        path_ = std::filesystem::temp_directory_path() /
                ("eng-docdb-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so leftovers from an earlier run are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which would terminate the
        // program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace docdb_test
