#include "platform/docdb/connection.h"

#include <climits>
#include <system_error>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "platform/docdb/database.h"
#include "platform/docdb/database_error.h"
#include "platform/log/log.h"

namespace eng::docdb::detail {

namespace {

constexpr std::string_view kFormat = "eng.docdb/1";

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

void CheckCollectionName(std::string_view name) {
    if (name.empty()) throw DatabaseError("invalid collection name: the name is empty");
    if (name.find('\0') != std::string_view::npos)
        throw DatabaseError("invalid collection name: the name holds a NUL character");
}

// --- Statement ---

Statement::Statement(Connection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::Bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK) connection_.Fail("cannot bind a value on", rc);
}

void Statement::BindText(int index, std::string_view value) {
    if (value.size() > static_cast<std::size_t>(INT_MAX))
        connection_.Fail("cannot bind a value on", "the text is too long");
    int rc = sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                               SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) connection_.Fail("cannot bind a value on", rc);
}

void Statement::BindBlob(int index, std::string_view value) {
    if (value.size() > static_cast<std::size_t>(INT_MAX))
        connection_.Fail("cannot bind a value on", "the value is too long");
    int rc = sqlite3_bind_blob(statement_, index, value.data(), static_cast<int>(value.size()),
                               SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) connection_.Fail("cannot bind a value on", rc);
}

bool Statement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    connection_.Fail("cannot access", rc);
}

std::int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view Statement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// --- Connection ---

Connection::Connection(const std::filesystem::path& path, std::string_view password, OpenMode mode)
    : path_(path), readOnly_(mode == OpenMode::ReadOnly) {
    if (password.empty()) Fail("cannot open", "the password is empty");
    if (password.size() > static_cast<std::size_t>(INT_MAX))
        Fail("cannot open", "the password is too long");
    std::error_code ec;
    if (mode != OpenMode::Create && !std::filesystem::exists(path, ec))
        Fail("cannot open", "the file does not exist");
    if (std::filesystem::is_directory(path, ec)) Fail("cannot open", "it is a folder");

    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
        case OpenMode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE;
            break;
        case OpenMode::Create:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string cause = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        Fail("cannot open", cause);
    }
    try {
        rc = sqlite3_key(db_, password.data(), static_cast<int>(password.size()));
        if (rc != SQLITE_OK) Fail("cannot set the key of", rc);
        CheckKeyAndFormat(mode);
    } catch (...) {
        Close();
        throw;
    }
    eng::log::Get("DocDb")->debug("opened {}", Quoted(path_));
}

Connection::~Connection() {
    Close();
}

void Connection::Close() noexcept {
    if (db_ == nullptr) return;
    statements_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    collections_.clear();
    fields_.clear();
}

void Connection::CheckKeyAndFormat(OpenMode mode) {
    // The first statement reads page 1 with the derived key: a wrong password or a
    // file that is no database fails here.
    std::int64_t objects = 0;
    {
        auto s = Prepare("SELECT count(*) FROM sqlite_master");
        s->Step();
        objects = s->ColumnInt(0);
    }
    std::int64_t pageCount = 0;
    std::int64_t pageSize = 0;
    {
        auto s = Prepare("PRAGMA page_count");
        if (s->Step()) pageCount = s->ColumnInt(0);
    }
    {
        auto s = Prepare("PRAGMA page_size");
        if (s->Step()) pageSize = s->ColumnInt(0);
    }
    std::error_code ec;
    auto fileSize = std::filesystem::file_size(path_, ec);
    if (ec) Fail("cannot open", ec.message());
    // The header's page count outliving the file means pages were cut off; reading
    // them would only fail later, halfway through a table.
    if (pageCount * pageSize > static_cast<std::int64_t>(fileSize))
        Fail("cannot open", "the file is truncated");

    if (objects == 0) {
        if (mode != OpenMode::Create) Fail("cannot open", "it is not a document database (empty)");
        CreateSchema();
        return;
    }
    std::int64_t tables = 0;
    {
        auto s = Prepare(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
            "name IN ('_meta', '_collections', '_fields')");
        s->Step();
        tables = s->ColumnInt(0);
    }
    if (tables != 3) Fail("cannot open", "it is not a document database");
    auto s = Prepare("SELECT value FROM _meta WHERE key = 'format'");
    if (!s->Step() || s->ColumnText(0) != kFormat)
        Fail("cannot open", "it is not a document database of a known format");
}

void Connection::CreateSchema() {
    Transaction tx(*this);
    Execute("CREATE TABLE _meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    Execute("CREATE TABLE _collections (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
    Execute("CREATE TABLE _fields (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
    {
        auto s = Prepare("INSERT INTO _meta (key, value) VALUES ('format', ?1)");
        s->BindText(1, kFormat);
        s->Step();
    }
    tx.Commit();
}

void Connection::CheckOpen() const {
    if (db_ == nullptr) throw DatabaseError("database " + Quoted(path_) + " is closed");
}

void Connection::CheckWritable() const {
    CheckOpen();
    if (readOnly_) throw DatabaseError("database " + Quoted(path_) + " is open read-only");
}

StatementUse Connection::Prepare(const std::string& sql) {
    CheckOpen();
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            Fail("cannot read", rc);
        }
        it = statements_.emplace(sql, std::make_unique<Statement>(*this, raw)).first;
    }
    return StatementUse(*it->second);
}

void Connection::Execute(const char* sql) {
    CheckOpen();
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail("cannot write", rc);
}

std::optional<std::int64_t> Connection::CollectionId(std::string_view name) {
    std::string key(name);
    if (auto it = collections_.find(key); it != collections_.end()) return it->second;
    auto s = Prepare("SELECT id FROM _collections WHERE name = ?1");
    s->BindText(1, name);
    if (!s->Step()) return std::nullopt;
    std::int64_t id = s->ColumnInt(0);
    collections_.emplace(std::move(key), id);
    return id;
}

std::int64_t Connection::EnsureCollection(std::string_view name) {
    if (auto id = CollectionId(name)) return *id;
    CheckWritable();
    {
        auto s = Prepare("INSERT INTO _collections (name) VALUES (?1)");
        s->BindText(1, name);
        s->Step();
    }
    std::int64_t id = LastInsertId();
    Execute(
        ("CREATE TABLE " + DocsTable(id) + " (id INTEGER PRIMARY KEY, doc TEXT NOT NULL)").c_str());
    Execute(("CREATE TABLE " + KeysTable(id) +
             " (field INTEGER NOT NULL, value BLOB NOT NULL, doc INTEGER NOT NULL,"
             " PRIMARY KEY (field, value, doc)) WITHOUT ROWID")
                .c_str());
    collections_.emplace(std::string(name), id);
    return id;
}

std::optional<std::int64_t> Connection::FieldId(std::string_view name) {
    std::string key(name);
    if (auto it = fields_.find(key); it != fields_.end()) return it->second;
    auto s = Prepare("SELECT id FROM _fields WHERE name = ?1");
    s->BindText(1, name);
    if (!s->Step()) return std::nullopt;
    std::int64_t id = s->ColumnInt(0);
    fields_.emplace(std::move(key), id);
    return id;
}

std::int64_t Connection::EnsureField(std::string_view name) {
    if (auto id = FieldId(name)) return *id;
    CheckWritable();
    {
        auto s = Prepare("INSERT INTO _fields (name) VALUES (?1)");
        s->BindText(1, name);
        s->Step();
    }
    std::int64_t id = LastInsertId();
    fields_.emplace(std::string(name), id);
    return id;
}

std::int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

void Connection::Begin() {
    Execute("BEGIN IMMEDIATE");
}

void Connection::Commit() {
    Execute("COMMIT");
}

void Connection::Rollback() noexcept {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Ids handed out inside the transaction are gone with it.
    collections_.clear();
    fields_.clear();
    statements_.clear();
}

void Connection::Fail(std::string_view action, int code) const {
    std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    std::string cause;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            cause = "wrong password, or the file is not a database or is damaged";
            break;
        case SQLITE_CORRUPT:
            cause = "the file is damaged or truncated";
            break;
        default:
            cause = detail;
            break;
    }
    if (cause != detail) cause += " (" + detail + ")";
    Fail(action, cause);
}

void Connection::Fail(std::string_view action, std::string_view cause) const {
    throw DatabaseError(std::string(action) + " " + Quoted(path_) + ": " + std::string(cause));
}

}  // namespace eng::docdb::detail
