/*
 * Checks the life of an encrypted document database file: writing and reopening it, failing on
 * unusable or damaged files, reading it with plain SQLCipher, and closing it. One sample file is
 * built for the whole suite, so tests that change a file work on a copy in a folder of their own
 * and leave the sample as it is. Failures are brought about by editing bytes on disk or by calling
 * the SQLite C API directly, and are judged by the DatabaseError and its text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/docdb/docdb.h"

// sqlite3.h declares sqlite3_key only when this is defined, so it has to stand before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "docdb_test_util.h"
#include "platform/log/log.h"

namespace {

using docdb_test::kPassword;
using docdb_test::TempDir;
using eng::docdb::Database;
using eng::docdb::DatabaseError;
using eng::docdb::OpenMode;
using nlohmann::json;

// A file of two collections with enough rows to span many pages.
void BuildSample(const std::filesystem::path& path) {
    // `db` is closed when the function returns, so the finished file can be copied afterwards.
    Database db(path, kPassword, OpenMode::Create);
    std::vector<json> monsters;
    for (int i = 0; i < 300; ++i)
        monsters.push_back({{"MonsterId", std::string("M").append(std::to_string(i))},
                            {"Cost", i % 7},
                            {"Name", std::string("몬스터 ").append(std::to_string(i))}});
    db.Collection("MonsterMaster").InsertMany(monsters);
    db.Collection("L_System").Insert({{"Key", 1}, {"ko", "확인"}, {"en", "OK"}});
}

// Reads everything the file holds, as the game would.
void ReadEverything(const std::filesystem::path& path, const std::string& password) {
    // Without a mode the file is opened read-only. An open may not notice damage in later pages,
    // so each collection is read in full and searched once to bring it out.
    Database db(path, password);
    for (const auto& name : db.CollectionNames()) {
        db.Collection(name).FindAll();
        db.Collection(name).FindOne("Key", 1);
    }
}

// One sample file for the suite: every open costs a key derivation.
class DocDbDatabase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        // sample() reads dir_, so the folder has to exist first.
        BuildSample(sample());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::filesystem::path sample() { return *dir_ / "sample.db"; }
    // A private copy of the sample.
    std::filesystem::path Copy(const std::string& name) {
        auto path = local_ / name;
        // copy_file throws if the target exists. Each test gets a new fixture object with its own
        // local_, so a name has to be new only within one test.
        std::filesystem::copy_file(sample(), path);
        return path;
    }
    TempDir local_;

  private:
    static TempDir* dir_;
};

TempDir* DocDbDatabase::dir_ = nullptr;

TEST_F(DocDbDatabase, DocumentsSurviveReopenInInsertionOrder) {
    auto path = local_ / "data.db";
    std::vector<json> rows = {
        {{"Key", "MAX_ADD_LEVEL"}, {"Value", "10"}},
        {{"Key", "RATE"}, {"Value", 0.125}, {"Big", 18446744073709551615ull}, {"Neg", -7}},
        {{"Key", "NESTED"}, {"Tags", {"a", "b"}}, {"Obj", {{"x", 1}, {"y", nullptr}}}},
        {{"Key", "TEXT"}, {"ko", "한국어 \"인용\" \\ 줄\n바꿈"}, {"Empty", ""}},
    };
    {
        Database db(path, kPassword, OpenMode::Create);
        // Zeta is made first and Alpha last, so the list of names below can tell creation order
        // from alphabetical order.
        db.Collection("Zeta").Insert({{"Key", 1}});
        // Two rows go in here and two after the reopen, so FindAll has to return both batches as
        // one sequence.
        db.Collection("CommonValueMaster").InsertMany(std::span(rows).first(2));
    }
    {
        // Create on an existing file opens it as it is.
        Database db(path, kPassword, OpenMode::Create);
        EXPECT_EQ(db.Collection("CommonValueMaster").Count(), 2u);
        db.Collection("CommonValueMaster").InsertMany(std::span(rows).subspan(2));
        db.Collection("Alpha").Insert({{"Key", 2}});
    }
    // Read after the writing connections are closed, so it holds the finished file for the
    // comparison at the end.
    auto before = docdb_test::ReadBytes(path);
    {
        Database db(path, kPassword);
        EXPECT_EQ(db.Mode(), OpenMode::ReadOnly);
        EXPECT_EQ(db.CollectionNames(),
                  (std::vector<std::string>{"Zeta", "CommonValueMaster", "Alpha"}));
        // Compares whole documents, which covers the largest unsigned 64-bit number, a negative
        // one, null, nested values, escapes and Korean text.
        EXPECT_EQ(db.Collection("CommonValueMaster").FindAll(), rows);
        EXPECT_EQ(db.Collection("CommonValueMaster").Count(), rows.size());
        EXPECT_TRUE(db.HasCollection("Alpha"));

        // Writing is refused for an existing collection and for a new one, and the failed attempt
        // must not leave the new name behind.
        EXPECT_THROW(db.Collection("Alpha").Insert({{"Key", 3}}), DatabaseError);
        EXPECT_THROW(db.Collection("New").Insert({{"Key", 3}}), DatabaseError);
        EXPECT_FALSE(db.HasCollection("New"));
        EXPECT_EQ(db.Collection("Alpha").Count(), 1u);
    }
    // A read-only session, refused writes included, leaves the file the same byte for byte.
    EXPECT_EQ(docdb_test::ReadBytes(path), before);
}

struct BadFileCase {
    const char* name;
    // Turns a good sample file into the bad one (or removes it).
    std::function<void(const std::filesystem::path&)> spoil;
    // The password used for opening; the cases that are not about passwords use the right one.
    std::string password;
    // Text that the error message has to contain.
    const char* cause;
};

TEST_F(DocDbDatabase, UnusableFilesFailCleanlyWithoutTheirPassword) {
    auto truncateTo = [](std::size_t size) {
        return [size](const std::filesystem::path& p) {
            auto bytes = docdb_test::ReadBytes(p);
            // If the sample were shorter than `size`, resize would pad it with zeros instead of
            // cutting it.
            ASSERT_GT(bytes.size(), size);
            bytes.resize(size);
            docdb_test::WriteBytes(p, bytes);
        };
    };
    auto none = [](const std::filesystem::path&) {};
    const std::vector<BadFileCase> cases = {
        {"wrong password", none, "Kv1Zs4Ae2Dt5Kd0V", "wrong password"},
        {"empty password", none, "", "password is empty"},
        {"missing file", [](const std::filesystem::path& p) { std::filesystem::remove(p); },
         kPassword, "does not exist"},
        {"folder",
         [](const std::filesystem::path& p) {
             // The file has to go before a folder can take its path.
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         },
         kPassword, "folder"},
        {"text file",
         [](const std::filesystem::path& p) {
             docdb_test::WriteBytes(p, std::vector<char>(3000, 'x'));
         },
         kPassword, "not a database"},
        {"empty file", [](const std::filesystem::path& p) { docdb_test::WriteBytes(p, {}); },
         kPassword, "not a document database"},
        {"half a page", truncateTo(500), kPassword, "not a database"},
        {"half the file",
         [](const std::filesystem::path& p) {
             // The first page survives, so the password still fits and the missing pages have to
             // be noticed in another way.
             auto bytes = docdb_test::ReadBytes(p);
             bytes.resize(bytes.size() / 2);
             docdb_test::WriteBytes(p, bytes);
         },
         kPassword, "truncated"},
        {"first page damaged",
         [](const std::filesystem::path& p) {
             auto bytes = docdb_test::ReadBytes(p);
             // XOR with a mask other than zero changes the byte whatever its value, which matters
             // because encrypted content cannot be known beforehand.
             bytes[200] ^= 0x5a;
             docdb_test::WriteBytes(p, bytes);
         },
         kPassword, "not a database"},
    };
    eng::log::TestSink sink;
    // Lets detailed log lines through as well, so that the search at the end covers them.
    eng::log::SetLevel(eng::log::Level::Trace);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = local_ / "bad.db";
        // The case before may have left a folder or a spoiled file here, and copy_file refuses an
        // existing target.
        std::filesystem::remove_all(path);
        std::filesystem::copy_file(sample(), path);
        c.spoil(path);
        try {
            ReadEverything(path, c.password);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            std::string message = e.what();
            // The message has to name the cause and the path, but neither the right password nor
            // the one that was tried.
            EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_EQ(message.find(kPassword), std::string::npos) << message;
            // An empty string is found in any text, so this check would fail for the empty
            // password.
            if (!c.password.empty()) {
                EXPECT_EQ(message.find(c.password), std::string::npos) << message;
            }
        }
    }
    eng::log::SetLevel(eng::log::Level::Info);
    // The log is held to the same rule as the error messages: no record of any case may contain
    // the password.
    for (const auto& record : sink.Records())
        EXPECT_EQ(record.message.find(kPassword), std::string::npos) << record.message;
}

TEST_F(DocDbDatabase, DamagedPagesFailTheReadAndTheCheck) {
    auto path = Copy("data.db");
    auto bytes = docdb_test::ReadBytes(path);
    auto damaged = bytes;
    // One flipped byte in one page beyond the first.
    damaged[3 * 1024 + 300] ^= 0x01;
    docdb_test::WriteBytes(path, damaged);
    {
        Database db(path, kPassword);
        // The first page is intact, so the open succeeds. Verify has to find the changed byte at 3
        // * 1024 + 300 = 3372, in the fourth page of 1024 bytes.
        EXPECT_THROW(db.Verify(), DatabaseError);
    }
    // Every page beyond the first damaged: no collection can be read.
    for (std::size_t page = 1; page * 1024 < bytes.size(); ++page)
        damaged[page * 1024 + 17] ^= 0x40;
    docdb_test::WriteBytes(path, damaged);
    // The failure may come at the open or at the first read of a collection, depending on how many
    // pages the open needs; both are accepted.
    try {
        Database db(path, kPassword);
        EXPECT_THROW(db.Collection("MonsterMaster").FindAll(), DatabaseError);
        EXPECT_THROW(db.Collection("L_System").FindOne("Key", 1), DatabaseError);
    } catch (const DatabaseError& e) {
        SUCCEED() << "failed at open: " << e.what();
    }
}

TEST_F(DocDbDatabase, ForeignSqlCipherFileIsNotADocumentDatabase) {
    auto path = local_ / "foreign.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The passphrase is the same, so the file can be decrypted and only its contents show that it
    // is foreign. The last argument is the length in bytes.
    ASSERT_EQ(sqlite3_key(raw, kPassword, 16), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // Create opens an existing file as it is, so it has to refuse this one just as ReadWrite does.
    for (auto mode : {OpenMode::ReadWrite, OpenMode::Create}) {
        try {
            Database db(path, kPassword, mode);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("not a document database"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(DocDbDatabase, WrittenFileOpensWithPlainSqlCipherAndTheSamePassphrase) {
    auto path = sample();
    sqlite3* raw = nullptr;
    // Opened read-only, because the whole suite shares the sample.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(raw, kPassword, 16), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // sqlite3_key does not test the key; a wrong one shows here, when the schema is read.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM _collections", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // One row for each collection that BuildSample writes: MonsterMaster and L_System.
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    // The statement has to be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

TEST_F(DocDbDatabase, DisposeClosesEveryHandleAndIsIdempotent) {
    Database opened(sample(), kPassword);
    // The move hands over the open file and leaves `opened` closed, so calls on it throw instead
    // of reaching a handle it no longer has.
    Database db = std::move(opened);
    EXPECT_FALSE(opened.IsOpen());                          // NOLINT(bugprone-use-after-move)
    EXPECT_THROW(opened.CollectionNames(), DatabaseError);  // NOLINT(bugprone-use-after-move)
    // Kept until after Dispose, to show that a collection does not hold the file open: reading
    // through it then throws.
    auto monsters = db.Collection("MonsterMaster");
    EXPECT_TRUE(db.IsOpen());
    EXPECT_NO_THROW(db.Verify());
    EXPECT_EQ(monsters.Count(), 300u);
    db.Dispose();
    // The second call finds nothing left to close and has to pass quietly.
    db.Dispose();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_THROW(monsters.FindAll(), DatabaseError);
    EXPECT_THROW(monsters.FindOne("MonsterId", "M1"), DatabaseError);
    EXPECT_THROW(db.Collection("MonsterMaster"), DatabaseError);
    EXPECT_THROW(db.CollectionNames(), DatabaseError);
}

}  // namespace
