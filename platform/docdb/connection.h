#pragma once
// SQLCipher connection behind a Database and its Collection handles: opening with a
// key, the catalogue of collections and fields, cached statements, transactions.
//
// File layout: _meta (format marker), _collections (id, name), _fields (id, name), and
// per collection id N the tables docs_N (id, doc TEXT: one JSON object per row, ids in
// insertion order) and keys_N (field, value, doc): an index of each top-level scalar
// field's value (see equality_key.h). Names are only ever bound as parameters; table names
// are built from ids, so no name reaches SQL text.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::docdb {
enum class OpenMode;
}

namespace eng::docdb::detail {

class Connection;

class Statement {
  public:
    Statement(Connection& connection, sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value);
    void BindText(int index, std::string_view value);
    void BindBlob(int index, std::string_view value);
    // True while there is a row.
    bool Step();
    std::int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;
    void Reset();

  private:
    Connection& connection_;
    sqlite3_stmt* statement_;
};

// A cached statement in use: reset (and its bindings cleared) when the scope ends, so
// no read stays open.
class StatementUse {
  public:
    explicit StatementUse(Statement& statement) : statement_(&statement) {}
    ~StatementUse() { statement_->Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() const { return statement_; }

  private:
    Statement* statement_;
};

class Connection {
  public:
    Connection(const std::filesystem::path& path, std::string_view password, OpenMode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    void Close() noexcept;
    // Throws when closed.
    void CheckOpen() const;
    void CheckWritable() const;
    const std::filesystem::path& Path() const { return path_; }

    StatementUse Prepare(const std::string& sql);
    void Execute(const char* sql);

    std::optional<std::int64_t> CollectionId(std::string_view name);
    std::int64_t EnsureCollection(std::string_view name);
    std::optional<std::int64_t> FieldId(std::string_view name);
    std::int64_t EnsureField(std::string_view name);
    std::int64_t LastInsertId() const;

    void Begin();
    void Commit();
    void Rollback() noexcept;

    // Throws DatabaseError: "<action> '<path>': <cause>".
    [[noreturn]] void Fail(std::string_view action, int code) const;
    [[noreturn]] void Fail(std::string_view action, std::string_view cause) const;

  private:
    void CheckKeyAndFormat(OpenMode mode);
    void CreateSchema();

    std::filesystem::path path_;
    bool readOnly_ = true;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
    std::unordered_map<std::string, std::int64_t> collections_;
    std::unordered_map<std::string, std::int64_t> fields_;
};

// Rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.Begin(); }
    ~Transaction() {
        if (!done_) connection_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        connection_.Commit();
        done_ = true;
    }

  private:
    Connection& connection_;
    bool done_ = false;
};

// Tables of the collection with catalogue id `id`.
inline std::string DocsTable(std::int64_t id) {
    return "docs_" + std::to_string(id);
}
inline std::string KeysTable(std::int64_t id) {
    return "keys_" + std::to_string(id);
}

// Throws DatabaseError for an empty name or one holding NUL.
void CheckCollectionName(std::string_view name);

}  // namespace eng::docdb::detail
