// brevik-mdb: builds the data files masterdb.db and localize.db (and their .checksum
// records) from the content tables <content>/masterdb/*.json and <content>/localize/*.json.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/mdb/data_file_writer.h"
#include "tools/mdb/password_source.h"
#include "tools/mdb/schema.h"
#include "tools/mdb/source_table.h"

namespace {

struct DataFile {
    const char* folder;  // under the content folder
    const char* file;    // under the output folder
};

// The order counts: Run uses one index for this array, the loaded tables and the writers.
constexpr DataFile kDataFiles[] = {
    {"masterdb", "masterdb.db"},
    {"localize", "localize.db"},
};

// Returns 1 for faults in the sources, after listing them, and throws for everything else. It sets
// committing on the way, so that main can tell after an exception whether final files may have
// changed.
int Run(const std::filesystem::path& content, const std::filesystem::path& out,
        const std::optional<std::string>& passwordOption,
        const std::optional<std::filesystem::path>& settings,
        const std::optional<std::filesystem::path>& schemaFile, bool quiet, bool& committing) {
    std::vector<std::string> errors;
    std::optional<mdb::Schema> schema;
    // With no schema file the optional stays empty and only the loader's own checks apply. A
    // schema that does not load throws here, before any table is read.
    if (schemaFile) schema = mdb::Schema::Load(*schemaFile);

    // Every source is read and checked before anything is written.
    std::vector<std::vector<mdb::SourceTable>> tables;
    // Gathers the names of both folders, because one schema covers both data files. Testing each
    // folder by itself would warn about collections that the other one holds.
    std::vector<std::string> collections;
    for (const auto& data : kDataFiles) {
        tables.push_back(mdb::LoadSourceFolder(content / data.folder, errors));
        for (const auto& table : tables.back()) {
            if (schema) schema->Check(table, errors);
            collections.push_back(table.collection);
        }
    }
    // A collection without content is only a warning and does not stop the build.
    if (schema) {
        for (const auto& name : schema->Collections()) {
            if (std::find(collections.begin(), collections.end(), name) == collections.end())
                std::cerr << "warning: the schema names '" << name
                          << "', which no content file holds\n";
        }
    }
    // Loader and schema add to one list across both folders, so a single run reports the faults of
    // all tables together.
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << "error: " << e << "\n";
        std::cerr << "brevik-mdb: " << errors.size() << " error(s); nothing written\n";
        return 1;
    }

    // Resolved before the output folder is made, so an empty password or an unreadable settings
    // file leaves no new folder behind.
    auto password = mdb::ResolvePassword(passwordOption, settings);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The second test also covers a path that exists but is no folder, should create_directories
    // report no error for it. In that case ec holds no message to append.
    if (ec || !std::filesystem::is_directory(out))
        throw std::runtime_error(out.string() + ": cannot create the output folder" +
                                 (ec ? ": " + ec.message() : std::string()));

    // Both files are built and verified before either is moved. If the second Build throws, the
    // first writer is destroyed uncommitted and the old files stay as they were. The writers sit
    // behind unique_ptr because the class can be neither copied nor moved.
    std::vector<std::unique_ptr<mdb::DataFileWriter>> writers;
    for (std::size_t i = 0; i < std::size(kDataFiles); ++i) {
        auto writer =
            std::make_unique<mdb::DataFileWriter>(out / kDataFiles[i].file, password.password);
        writer->Build(tables[i]);
        writers.push_back(std::move(writer));
    }
    // Set before the first Commit and not after it, since Commit can fail when its first rename
    // has already replaced a file.
    committing = true;
    for (auto& writer : writers) writer->Commit();
    if (!quiet) {
        std::cout << "password: " << password.origin << "\n";
        for (std::size_t i = 0; i < writers.size(); ++i) {
            std::cout << writers[i]->Target().string() << ": " << tables[i].size()
                      << " collection(s), " << writers[i]->Documents() << " document(s), MD5 "
                      << writers[i]->Checksum() << "\n";
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Builds masterdb.db and localize.db, with their .checksum records, from the JSON "
        "tables <content>/masterdb/*.json and <content>/localize/*.json (each an array of "
        "objects; the file name is the collection name). Errors name the file and the row "
        "(counted from 0). The password comes from --password, else BREVIK_DOCDB_PASSWORD, "
        "else docdb.password of --settings, else the settings' default."};
    std::filesystem::path content;
    std::filesystem::path out;
    // Optional, so that an absent option differs from an empty one: absent falls through to the
    // next source, while an empty value is chosen and then refused.
    std::optional<std::string> password;
    std::optional<std::filesystem::path> settings;
    std::optional<std::filesystem::path> schema;
    bool quiet = false;
    app.add_option("--content", content, "content folder (holding masterdb/ and localize/)")
        ->required();
    app.add_option("--out", out, "output folder")->required();
    app.add_option("--password", password, "database password (never printed)");
    app.add_option("--settings", settings, "settings file holding docdb.password")
        ->check(CLI::ExistingFile);
    app.add_option("--schema", schema, "schema file of key fields and field types")
        ->check(CLI::ExistingFile);
    app.add_flag("--quiet", quiet, "print nothing on success");
    CLI11_PARSE(app, argc, argv);

    // Set once the first file moves into place: a later failure may leave one file new.
    bool committing = false;
    try {
        // When the handler below prints, unwinding has already destroyed the writers in Run, and
        // uncommitted ones have tried to remove their temporary files.
        return Run(content, out, password, settings, schema, quiet, committing);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\nbrevik-mdb: failed; "
                  << (committing ? "some files in " + out.string() + " may be new"
                                 : "nothing changed in " + out.string())
                  << "\n";
        return 1;
    }
}
