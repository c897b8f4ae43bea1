#pragma once
// The one error type of the document database. Messages name the file and the cause,
// never the password.
#include <stdexcept>
#include <string>

namespace eng::docdb {

class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace eng::docdb
