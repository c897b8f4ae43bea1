// brevik-recgen: writes the C++ record types of the content schema (content/schema.json)
// into an include root: data/generated/record_support.h/.cpp and one
// data/generated/<namespace>_records.h/.cpp pair per namespace of the schema.
#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/recgen/code_writer.h"
#include "tools/recgen/record_schema.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Write beside, then rename: a failed run leaves no half-written source behind.
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error(temp.string() + ": cannot write the file");
    }
    std::filesystem::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Writes the C++ record types (plain structs with JSON reading and writing) "
        "of the collections a content schema describes."};
    std::filesystem::path schemaFile;
    std::filesystem::path out;
    app.add_option("--schema", schemaFile, "content schema (JSON)")->required();
    app.add_option("--out", out, "include root that receives data/generated/...")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        auto schema = recgen::RecordSchema::Load(schemaFile);
        auto files =
            recgen::GenerateRecordCode(schema, "content/" + schemaFile.filename().string());
        for (const auto& file : files) Write(out / file.path, file.text);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\nbrevik-recgen: failed\n";
        return 1;
    }
}
