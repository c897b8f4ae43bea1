// Test helper: checks a brevik-mdb output folder against its content folder. Opens each
// data file with the password, compares every collection with its source table, checks
// that a wrong password fails, and that the .checksum record holds the file's MD5.
// Exit status 0 when everything matches.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codec/nrbf.h"
#include "platform/crypto/hash.h"
#include "platform/docdb/docdb.h"
#include "tools/mdb/data_file_writer.h"
#include "tools/mdb/source_table.h"

namespace {

// Mismatches are counted instead of ending the check, so one run shows them all; main turns the
// count into the exit status.
int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::cerr << "mismatch: " << what << "\n";
}

void CheckFile(const std::filesystem::path& db, const std::filesystem::path& sources,
               const std::string& password) {
    std::vector<std::string> errors;
    auto tables = mdb::LoadSourceFolder(sources, errors);
    // Bad sources count as a mismatch, but the comparison goes on with the tables that were
    // loaded.
    Expect(errors.empty(), sources.string() + " has bad sources");

    {
        eng::docdb::Database database(db, password);
        std::vector<std::string> expected;
        for (const auto& t : tables) expected.push_back(t.collection);
        // Compares whole lists, so an extra collection or a different order fails as well as a
        // missing one.
        Expect(database.CollectionNames() == expected, db.string() + ": collection names");
        for (const auto& t : tables) {
            auto rows = database.Collection(t.collection).FindAll();
            // Rows have to match in number, content and order.
            Expect(rows == t.rows, db.string() + ": rows of " + t.collection);
        }
    }
    try {
        // Adding a character makes the password differ from the right one whatever its value. The
        // constructor is expected to throw; only if it returns does the next line record a
        // mismatch. Exceptions other than DatabaseError pass on to main and fail the check.
        eng::docdb::Database wrong(db, password + "x");
        Expect(false, db.string() + ": opened with a wrong password");
    } catch (const eng::docdb::DatabaseError&) {
    }

    std::ifstream in(db.string() + ".checksum", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    auto record = eng::codec::nrbf::Read(bytes);
    // Computed afresh from the file on disk, so a database changed after its record was written
    // shows up as a mismatch.
    auto md5 = eng::crypto::Md5HexOfFile(db);
    Expect(record.className == mdb::kChecksumClass, db.string() + ".checksum: class name");
    Expect(record.libraryName == mdb::kChecksumLibrary, db.string() + ".checksum: library name");
    // The size test comes first and keeps members[0] from being read in an empty list.
    Expect(record.members.size() == 1 && record.members[0].first == "checksum" &&
               record.members[0].second == md5,
           db.string() + ".checksum: checksum member against " + md5);
    // The record is compared as exact text, so the letter case of the digits matters as much as
    // their value.
    Expect(md5.size() == 32 &&
               std::all_of(md5.begin(), md5.end(),
                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }),
           "MD5 text is 32 upper-case hex digits");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks a brevik-mdb output folder against its content folder."};
    std::filesystem::path content;
    std::filesystem::path out;
    std::string password;
    app.add_option("--content", content)->required();
    app.add_option("--out", out)->required();
    app.add_option("--password", password)->required();
    CLI11_PARSE(app, argc, argv);
    // Mismatches in the first file still let the second be checked, but an exception skips it.
    try {
        CheckFile(out / "masterdb.db", content / "masterdb", password);
        CheckFile(out / "localize.db", content / "localize", password);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    if (failures == 0) std::cout << "mdb_check: ok\n";
    return failures == 0 ? 0 : 1;
}
