#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/services/services_fixture.h"
#include "platform/storage/storage_error.h"
#include "platform/web/reachability.h"

namespace eng::services::test {
namespace {

namespace fs = std::filesystem;

std::string DeviceIdOfARun(const fs::path& data) {
    Runtime runtime(OptionsFor(data, std::make_shared<ManualClock>()));
    return Services::Of(runtime).device().deviceUniqueIdentifier();
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DeviceIdTest, IsKeptAcrossRunsOnOneFolderAndDiffersOnAnother) {
    ScratchFolder root;
    const std::string first = DeviceIdOfARun(root.path() / "one");
    const std::string again = DeviceIdOfARun(root.path() / "one");
    const std::string other = DeviceIdOfARun(root.path() / "two");

    EXPECT_TRUE(LocalDeviceInfo::IsGuid(first)) << first;
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(ReadText(root.path() / "one" / "device_id"), first);
}

TEST(DeviceIdTest, ADamagedStoredIdIsKeptAsideAndReplaced) {
    // A wrong text, and one too large to be an id (read no further than its cap).
    for (const std::string& stored : {std::string("not-a-guid"), std::string(5000, 'a')}) {
        ScratchFolder root;
        const fs::path data = root.path() / "data";
        fs::create_directories(data);
        std::ofstream(data / "device_id") << stored;
        log::TestSink sink;

        const std::string id = DeviceIdOfARun(data);
        EXPECT_TRUE(LocalDeviceInfo::IsGuid(id));
        EXPECT_EQ(DeviceIdOfARun(data), id);
        int kept = 0;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().starts_with("device_id.corrupt-")) {
                ++kept;
                EXPECT_EQ(ReadText(e.path()), stored);
            }
        EXPECT_EQ(kept, 1) << stored.size();
        EXPECT_TRUE(sink.Contains("damaged"));
    }
}

TEST(DeviceIdTest, AnUnreadableStoreIsAnErrorNotANewIdentity) {
    ScratchFolder root;
    const fs::path data = root.path() / "data";
    fs::create_directories(data / "device_id");  // a folder where the file should be
    Runtime runtime(OptionsFor(data, std::make_shared<ManualClock>()));
    EXPECT_THROW(Services::Of(runtime).device().deviceUniqueIdentifier(), storage::StorageError);
    EXPECT_TRUE(fs::is_directory(data / "device_id"));
}

TEST(DeviceIdTest, GuidsHaveTheStandardForm) {
    EXPECT_TRUE(LocalDeviceInfo::IsGuid("3f2b8c1e-9d4a-4e7b-a1c2-0f9e8d7c6b5a"));
    for (const char* bad :
         {"", "3F2B8C1E-9D4A-4E7B-A1C2-0F9E8D7C6B5A", "3f2b8c1e9d4a-4e7b-a1c2-0f9e8d7c6b5a0",
          "3f2b8c1e-9d4a-4e7b-a1c2-0f9e8d7c6b5", "3f2b8c1e-9d4a-4e7b-a1c2-0f9e8d7c6b5g"})
        EXPECT_FALSE(LocalDeviceInfo::IsGuid(bad)) << bad;
    const std::string made = LocalDeviceInfo::NewGuid();
    EXPECT_TRUE(LocalDeviceInfo::IsGuid(made));
    EXPECT_EQ(made[14], '4');
}

class DeviceServicesTest : public ServicesTest {};

TEST_F(DeviceServicesTest, DeviceFactsComeFromTheRunAndTheSettingsAndReachabilityFromTheWebKit) {
    DeviceInfo& device = services().device();
    EXPECT_EQ(device.appVersion(), "1.2.3");
    EXPECT_EQ(device.systemLanguage(), "English");
    services().localDevice().facts().systemLanguage = "Korean";
    EXPECT_EQ(device.systemLanguage(), "Korean");

    EXPECT_EQ(device.internetReachability(), web::Reachability::ViaLocalArea);
    web::SetInternetReachability(web::Reachability::NotReachable);
    EXPECT_EQ(device.internetReachability(), web::Reachability::NotReachable);
}

TEST_F(DeviceServicesTest, LocalTimeIsTheRunsClockMovedByTheDevicesUtcOffset) {
    using std::chrono::minutes;
    auto& local = services().localDevice();
    // 2024-01-01 00:00:00 UTC on the manual clock, then 59 s and a half hour on.
    clock_->Advance(30 * 60 + 59);
    const auto utc = clock_->UtcNow();
    struct Case {
        int offset;
        int localMinuteOfDay;  // what the device shows
        int localDay;          // day of month
    };
    for (const Case c : {Case{0, 30, 1}, Case{540, 9 * 60 + 30, 1}, Case{-300, 19 * 60 + 30, 31},
                         Case{330, 6 * 60, 1}, Case{-840, 10 * 60 + 30, 31},
                         Case{840, 14 * 60 + 30, 1}}) {
        local.SetUtcOffsetMinutes(c.offset);
        DeviceInfo& device = services().device();
        EXPECT_EQ(device.utcOffsetMinutes(), c.offset);
        const auto shown = device.localNow();
        EXPECT_EQ(shown - utc, minutes(c.offset));
        const auto day = std::chrono::floor<std::chrono::days>(shown);
        const std::chrono::year_month_day ymd{day};
        const std::chrono::hh_mm_ss hms{shown - day};
        EXPECT_EQ(static_cast<unsigned>(ymd.day()), static_cast<unsigned>(c.localDay)) << c.offset;
        EXPECT_EQ(hms.hours().count() * 60 + hms.minutes().count(), c.localMinuteOfDay)
            << c.offset;
        EXPECT_EQ(hms.seconds().count(), 59) << "the seconds field stays the clock's";
    }
    // Beyond 14 h no zone exists: refused, the offset stays.
    EXPECT_THROW(local.SetUtcOffsetMinutes(841), std::out_of_range);
    EXPECT_THROW(local.SetUtcOffsetMinutes(-841), std::out_of_range);
    EXPECT_EQ(services().device().utcOffsetMinutes(), 840);
}

TEST_F(DeviceServicesTest, WithoutASetOffsetTheHostsZoneAnswers) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock_->UtcNow());
    std::tm host{};
    ASSERT_NE(localtime_r(&t, &host), nullptr);
    services().localDevice().SetUtcOffsetMinutes(std::nullopt);
    EXPECT_EQ(services().device().utcOffsetMinutes(), host.tm_gmtoff / 60);
}

TEST_F(DeviceServicesTest, TheUtcOffsetComesFromTheSettingsWithinFourteenHours) {
    services().Configure(Settings(nlohmann::json::parse(R"({"device": {"utcOffsetMinutes": -210}})")));
    EXPECT_EQ(services().device().utcOffsetMinutes(), -210);
    for (const char* bad : {R"({"device": {"utcOffsetMinutes": 900}})",
                            R"({"device": {"utcOffsetMinutes": "+09:00"}})"}) {
        EXPECT_THROW(services().Configure(Settings(nlohmann::json::parse(bad))), SettingsError)
            << bad;
        EXPECT_EQ(services().device().utcOffsetMinutes(), -210) << "nothing applied: " << bad;
    }
}

TEST_F(DeviceServicesTest, ClipboardKeepsTheLastText) {
    services().clipboard().Copy("CODE-1");
    services().clipboard().Copy("CODE-2");
    EXPECT_EQ(services().clipboard().text(), "CODE-2");
    EXPECT_EQ(services().localClipboard().copyCount(), 2);
}

TEST_F(DeviceServicesTest, OpenedUrlsAreRecordedAndHandedToTheHandler) {
    std::vector<std::string> printed;
    services().localUrls().SetHandler([&](const std::string& url) { printed.push_back(url); });
    services().urls().OpenURL("market://details?id=com.example");
    services().urls().OpenURL("");  // nothing to open
    services().urls().OpenURL("https://example.com/help");
    const std::vector<std::string> expected{"market://details?id=com.example",
                                            "https://example.com/help"};
    EXPECT_EQ(services().localUrls().opened(), expected);
    EXPECT_EQ(printed, expected);
}

class LocationTest : public ServicesTest {
  protected:
    LocationService& location() { return services().location(); }
    LocalLocationService& local() { return services().localLocation(); }
};

TEST_F(LocationTest, StartGoesThroughInitializingToRunningWithAFixAndStopEndsIt) {
    local().script().fix = {59.91f, 10.75f, 23.0f, 5.0f, 8.0f, 0};
    local().script().startup = {3, 0};
    EXPECT_EQ(location().status(), LocationServiceStatus::Stopped);
    location().Start();
    EXPECT_EQ(location().status(), LocationServiceStatus::Initializing);
    Tick(2);
    EXPECT_EQ(location().status(), LocationServiceStatus::Initializing);
    Tick();
    ASSERT_EQ(location().status(), LocationServiceStatus::Running);
    const LocationInfo fix = location().lastData();
    EXPECT_FLOAT_EQ(fix.latitude, 59.91f);
    EXPECT_FLOAT_EQ(fix.longitude, 10.75f);
    EXPECT_FLOAT_EQ(fix.altitude, 23.0f);
    EXPECT_FLOAT_EQ(fix.horizontalAccuracy, 5.0f);
    const double now = std::chrono::duration<double>(clock_->UtcNow().time_since_epoch()).count();
    EXPECT_DOUBLE_EQ(fix.timestamp, now);

    local().MoveTo({60.0f, 11.0f, 0, 5.0f, 5.0f, 0});
    EXPECT_FLOAT_EQ(location().lastData().latitude, 60.0f);
    location().Stop();
    EXPECT_EQ(location().status(), LocationServiceStatus::Stopped);
}

TEST_F(LocationTest, FailureAndDisabledLocationEndInFailed) {
    local().script().fails = true;
    location().Start();
    Tick(5);
    EXPECT_EQ(location().status(), LocationServiceStatus::Failed);

    location().Stop();
    local().script().fails = false;
    local().script().enabledByUser = false;
    EXPECT_FALSE(location().isEnabledByUser());
    location().Start();
    Tick(5);
    EXPECT_EQ(location().status(), LocationServiceStatus::Failed);
}

TEST_F(LocationTest, StopWhileInitializingCancelsTheStart) {
    location().Start();
    location().Stop();
    Tick(5);
    EXPECT_EQ(location().status(), LocationServiceStatus::Stopped);
    location().Start();
    location().Start();  // already starting: nothing more
    EXPECT_EQ(local().startCount(), 2);
    Tick(5);
    EXPECT_EQ(location().status(), LocationServiceStatus::Running);
}

}  // namespace
}  // namespace eng::services::test
