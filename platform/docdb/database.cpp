#include "platform/docdb/database.h"

#include <algorithm>

#include "platform/docdb/connection.h"
#include "platform/docdb/database_error.h"

namespace eng::docdb {

Database::Database(const std::filesystem::path& path, std::string_view password, OpenMode mode)
    : path_(path),
      mode_(mode),
      connection_(std::make_shared<detail::Connection>(path, password, mode)) {}

Database::~Database() {
    Dispose();
}

Database::Database(Database&&) noexcept = default;

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Dispose();
        path_ = std::move(other.path_);
        mode_ = other.mode_;
        connection_ = std::move(other.connection_);
    }
    return *this;
}

namespace {

detail::Connection& Open(const std::shared_ptr<detail::Connection>& connection,
                         const std::filesystem::path& path) {
    if (!connection || !connection->IsOpen())
        throw DatabaseError("database '" + path.string() + "' is closed");
    return *connection;
}

}  // namespace

docdb::Collection Database::Collection(std::string_view name) const {
    Open(connection_, path_);
    detail::CheckCollectionName(name);
    return docdb::Collection(connection_, std::string(name));
}

bool Database::HasCollection(std::string_view name) const {
    return Open(connection_, path_).CollectionId(name).has_value();
}

std::vector<std::string> Database::CollectionNames() const {
    auto s = Open(connection_, path_).Prepare("SELECT name FROM _collections ORDER BY id");
    std::vector<std::string> names;
    while (s->Step()) names.emplace_back(s->ColumnText(0));
    return names;
}

void Database::Verify() const {
    auto& connection = Open(connection_, path_);
    auto s = connection.Prepare("PRAGMA quick_check");
    if (!s->Step()) connection.Fail("cannot check", "no result");
    auto result = s->ColumnText(0);
    if (result == "ok") return;
    // The report can run to one line per page: the first tells enough.
    std::string first(result.substr(0, result.find('\n')));
    if (first.find("***") != std::string::npos) {
        auto rest = result.substr(std::min(result.size(), first.size() + 1));
        first = std::string(rest.substr(0, rest.find('\n')));
    }
    connection.Fail("cannot use", "the file is damaged (" + first + ")");
}

void Database::Dispose() {
    if (connection_) connection_->Close();
    connection_.reset();
}

bool Database::IsOpen() const {
    return connection_ && connection_->IsOpen();
}

}  // namespace eng::docdb
