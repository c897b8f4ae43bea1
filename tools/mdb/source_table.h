#pragma once
// One content table: a JSON file holding an array of objects, named after its record type.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mdb {

struct SourceTable {
    std::string collection;  // the file name without ".json"
    std::filesystem::path file;
    std::vector<nlohmann::json> rows;
};

// Every *.json file of `folder`, sorted by name. Each problem (unreadable file, bad JSON,
// not an array, a row that is not an object, a name that is no record type name) is added
// to `errors` as "<file>: <reason>" or "<file>: row <index from 0>: <reason>"; such files
// are left out.
std::vector<SourceTable> LoadSourceFolder(const std::filesystem::path& folder,
                                          std::vector<std::string>& errors);

}  // namespace mdb
