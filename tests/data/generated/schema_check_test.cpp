// content/schema.json as brevik-mdb applies it: the data tool, built with the game, checks
// small content folders against the game's schema (enumeration names, the database a table
// belongs to, composite and further unique keys, types and unknown fields). Content that
// follows the schema is the build's own content/, which brevik-mdb builds at every build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs brevik-mdb on a content folder made of `files` (path under the folder -> text).
Outcome RunMdb(const std::string& name, const std::map<std::string, std::string>& files) {
    const fs::path root =
        fs::temp_directory_path() / ("brevik_schema_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root);
    fs::create_directories(root / "content" / "masterdb");
    fs::create_directories(root / "content" / "localize");
    for (const auto& [path, text] : files) std::ofstream(root / "content" / path) << text;

    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" BREVIK_BINARY_DIR
                                "/tools/mdb/brevik-mdb' --quiet"
                                " --password Ab12Cd34Ef56Gh78 --schema '" BREVIK_SOURCE_DIR
                                "/content/schema.json'"
                                " --content '" +
                                (root / "content").string() + "' --out '" +
                                (root / "out").string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        outcome.output.append(buffer.data(), n);
    outcome.status = ::pclose(pipe);
    fs::remove_all(root);
    return outcome;
}

const std::string kText = R"({"Key": "CLOSE", "KR": "Close", "ENG": "Close"})";

struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ContentSchemaRejects : public ::testing::TestWithParam<Case> {};

TEST_P(ContentSchemaRejects, WithAMessageNamingFileRowAndField) {
    const Case& c = GetParam();
    std::map<std::string, std::string> files = c.files;
    files.emplace("localize/L_System.json", "[" + kText + "]");
    auto outcome = RunMdb(c.name, files);
    EXPECT_NE(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(c.expected), std::string::npos)
        << "expected \"" << c.expected << "\" in:\n"
        << outcome.output;
    EXPECT_EQ(outcome.output.find("Ab12Cd34Ef56Gh78"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentSchemaRejects,
    ::testing::Values(
        Case{"enum_name",
             {{"masterdb/TimeStamp.json",
               R"([{"StampType": "AUTO_SAVE", "Time": 1, "LogicType": "elapsedSec"}])"}},
             "TimeStamp.json: row 0: field 'LogicType' is not a value of CooldownLogic "
             "(found \"elapsedSec\")"},
        Case{"enum_empty",
             {{"masterdb/MonsterSummonMaster.json", R"([{"SummonId": "S", "EnemyType": ""}])"}},
             "field 'EnemyType' is not a value of EnemyKind (found \"\")"},
        Case{"text_key",
             {{"localize/L_System.json", R"([{"Key": "CLOSE_BUTTON", "ENG": "Close"}])"}},
             "L_System.json: row 0: field 'Key' is not a value of TextKey"},
        Case{"wrong_database",
             {{"masterdb/L_Tip.json", R"([{"pid": 1, "ENG": "tip"}])"}},
             "L_Tip.json: the schema places L_Tip in localize/"},
        Case{
            "composite_key",
            {{"masterdb/MapMaster.json",
              R"([{"pid": 1, "MapType": "Story", "MapId": 1}, {"pid": 2, "MapType": "Story", "MapId": 1.0}])"}},
            "MapMaster.json: row 1: duplicate key MapType = \"Story\", MapId = 1.0 "
            "(first in row 0)"},
        Case{"composite_key_part_missing",
             {{"masterdb/MapMaster.json", R"([{"pid": 1, "MapType": "Story"}])"}},
             "MapMaster.json: row 0: no key field 'MapId'"},
        Case{
            "unique",
            {{"masterdb/MonsterMaster.json",
              R"([{"MonsterId": "a", "MonsterIndex": 3}, {"MonsterId": "b", "MonsterIndex": 3}])"}},
            "MonsterMaster.json: row 1: duplicate MonsterIndex = 3 (first in row 0)"},
        Case{"wrong_type",
             {{"masterdb/TimeStamp.json",
               R"([{"StampType": "AUTO_SAVE", "Time": "600", "LogicType": "ElapsedSec"}])"}},
             "field 'Time' is not of type int (found \"600\")"},
        Case{
            "soul_table_without_cost",
            {{"masterdb/SoulMaster.json",
              R"([{"pid": 1, "Type": "Max", "Level": 1}, {"pid": 2, "Type": "Recovery", "Level": 1}])"}},
            "SoulMaster.json: no row of Type \"Cost\""},
        Case{"unknown_field",
             {{"masterdb/TimeStamp.json",
               R"([{"StampType": "AUTO_SAVE", "Time": 1, "LogicType": "Daily", "Hours": 2}])"}},
             "field 'Hours' is not in the schema"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
