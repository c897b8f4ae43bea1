#pragma once
// Fault injection for tests of code that writes files: an object handed to a write (never
// global) that makes one step fail as the OS would, or stops the write as a power cut would.
#include <cstddef>
#include <exception>
#include <optional>
#include <system_error>

namespace eng::storage {

// The steps of an atomic write, in order.
enum class WriteStep { CreateTemp, WriteTemp, SyncTemp, Rename, SyncFolder };

const char* ToString(WriteStep step) noexcept;

struct StorageFaults {
    // This step fails with `failError`; the write then cleans up and throws StorageError
    // exactly as for a real failure.
    std::optional<WriteStep> failAt;
    std::error_code failError = std::make_error_code(std::errc::io_error);
    // The write stops right after this step and throws SimulatedCrash: nothing is cleaned
    // up, so the folder is left as a process killed at that moment would leave it.
    std::optional<WriteStep> crashAfter;
    // The write of the temporary file stops after this many bytes and throws
    // SimulatedCrash(WriteTemp), leaving the partial temporary file behind.
    std::optional<std::size_t> crashAfterBytes;
};

// Thrown only by an armed StorageFaults::crashAfter. Deliberately not a StorageError, so
// code under test cannot mistake it for an ordinary failure and recover from it.
class SimulatedCrash : public std::exception {
  public:
    explicit SimulatedCrash(WriteStep step) noexcept : step_(step) {}
    const char* what() const noexcept override { return "simulated crash during an atomic write"; }
    WriteStep step() const noexcept { return step_; }

  private:
    WriteStep step_;
};

}  // namespace eng::storage
