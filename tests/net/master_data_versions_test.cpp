// Remote version texts become part of a download address: only plain names are used,
// anything else falls back to "v1".
#include <gtest/gtest.h>

#include <string>

#include "data/game_settings.h"
#include "net/master_data_versions.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace Brevik {
namespace {

TEST(MasterDataVersionNames, OnlyPlainVersionNamesReachTheAddress) {
    eng::Runtime runtime{eng::RuntimeOptions{}};
    // The same 2.0.0 as in the row built for each case below; this is what ties the row to the
    // running app.
    GameSettings::Current().Use(eng::Settings(nlohmann::json{{"appVersion", "2.0.0"}}));
    struct Case {
        std::string version;
        // Null means the version is used as it stands, which spares repeating the 64-character
        // name.
        const char* used;
    };
    // The last two rows fix the length limit: 64 characters pass and 65 fall back. The others each
    // break the plain form once, by a separator, a query, a fragment, a space, a percent sign or
    // by being empty.
    const Case cases[] = {
        {"v7", "v7"},
        {"v7.1-rc_2", "v7.1-rc_2"},
        {"", "v1"},
        {"../../etc/passwd", "v1"},
        {"v7/../v8", "v1"},
        {"v7?x=1", "v1"},
        {"v7#frag", "v1"},
        {"v7 ", "v1"},
        {"v%2e", "v1"},
        {"v7\\x", "v1"},
        {std::string(64, 'a'), nullptr},
        {std::string(65, 'a'), "v1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MasterDataVersions::DTO dto;
        // The text goes into both version fields, so one row checks both file names.
        dto.datas = {{"2.0.0", c.version, c.version}};
        const MasterDataVersions versions(dto);
        const std::string used = c.used ? c.used : c.version;
        EXPECT_EQ(versions.GetMasterDbFileName(), "masterdb_live_" + used + ".db");
        EXPECT_EQ(versions.GetLocalizeDbFileName(), "localize_live_" + used + ".db");
    }
}

}  // namespace
}  // namespace Brevik
