#include "tools/mdb/source_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace mdb {

namespace {

bool IsRecordTypeName(const std::string& name) {
    if (name.empty()) return false;
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!alpha(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::vector<SourceTable> LoadSourceFolder(const std::filesystem::path& folder,
                                          std::vector<std::string>& errors) {
    std::vector<SourceTable> tables;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(folder.string() + ": not a folder");
        return tables;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (ec) {
        errors.push_back(folder.string() + ": cannot list: " + ec.message());
        return tables;
    }
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const std::string where = file.string() + ": ";
        SourceTable table;
        table.file = file;
        table.collection = file.stem().string();
        if (!IsRecordTypeName(table.collection)) {
            errors.push_back(where +
                             "the file name is not a record type name (letters, digits, '_')");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            errors.push_back(where + "cannot read the file");
            continue;
        }
        nlohmann::json parsed;
        try {
            parsed = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::exception& e) {  // syntax, or a number out of range
            errors.push_back(where + "not valid JSON: " + e.what());
            continue;
        }
        if (!parsed.is_array()) {
            errors.push_back(where + "not a JSON array of rows (found " +
                             std::string(parsed.type_name()) + ")");
            continue;
        }
        bool good = true;
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            const std::string row = where + "row " + std::to_string(i) + ": ";
            if (!parsed[i].is_object()) {
                errors.push_back(row + "not a JSON object (found " +
                                 std::string(parsed[i].type_name()) + ")");
                good = false;
            }
        }
        if (!good) continue;
        table.rows.reserve(parsed.size());
        for (auto& row : parsed) table.rows.push_back(std::move(row));
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace mdb
