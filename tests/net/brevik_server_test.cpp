// The local service itself: its data folder, its address rule, and the executable's life
// (ready file, signal, exit code).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "data/master_database_fixture.h"
#include "tools/server/brevik_server.h"

namespace Brevik::testing {
namespace {

namespace fs = std::filesystem;
using Server::BrevikServer;
using Server::DataError;

// Exercises the local service on a scratch copy of the files in content/server, partly in process
// through BrevikServer and partly as the built executable. The fixture fills the folder, Options()
// points a server at it, and a test then damages or extends the files before a server starts on
// them. Since gtest builds a new fixture for each test, edits reach neither the source tree nor
// the next test. In-process tests look at exceptions and stored state, the executable's tests at
// exit status, ready file and captured output.
class ServiceDataTest : public ::testing::Test {
  protected:
    ServiceDataTest() {
        std::random_device rd;
        dir_ = ScratchRoot() / ("brevik-service-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        // The copy is flat: copy_file throws on a directory, so content/server has to hold plain
        // files only.
        for (const auto& e : fs::directory_iterator(fs::path(BREVIK_SOURCE_DIR) / "content/server"))
            fs::copy_file(e.path(), dir_ / e.path().filename());
    }
    ~ServiceDataTest() override {
        // With an error_code, remove_all reports a failure instead of throwing, which inside a
        // destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    BrevikServer::Options Options() {
        BrevikServer::Options o;
        o.dataDir = dir_;
        // Time stands still at 2024-06-01T00:00:00Z, so no result depends on the day the tests
        // run.
        o.clock = [] { return std::int64_t{1717200000}; };
        o.log = [](const std::string&) {};
        return o;
    }
    fs::path dir_;
};

TEST_F(ServiceDataTest, ItBindsTheLoopbackAddressOnly) {
    // Even "localhost" and the IPv6 loopback are refused, so a name that merely leads to this
    // machine is not enough.
    for (const char* host : {"0.0.0.0", "192.168.1.2", "localhost", "::1"}) {
        auto o = Options();
        o.host = host;
        EXPECT_THROW(BrevikServer{o}, std::invalid_argument) << host;
    }
    // The default host on the same folder is accepted, which ties the refusals above to the host
    // value and not to the data.
    BrevikServer server(Options());
    EXPECT_GT(server.Start(), 0);
}

TEST_F(ServiceDataTest, ABrokenDataFileIsRefusedByNameAndKept) {
    struct Case {
        const char* file;
        std::string text;
    };
    // Only the first text fails as JSON. The others parse and break a rule on the values, such as
    // a negative amount, month 13 or a number as device id, so the loader has to check content as
    // well as syntax.
    const std::vector<Case> cases = {
        {"coupons.json", "{\"coupons\": [{\"code\": \"A\"}"},
        {"coupons.json", R"({"coupons": [{"code": "A", "gems": -5, "from": "2024-01-01T00:00:00Z", "to": "2025-01-01T00:00:00Z"}]})"},
        {"coupons.json", R"({"coupons": [{"code": "A", "gems": 5, "from": "2024-13-01T00:00:00Z", "to": "2025-01-01T00:00:00Z"}]})"},
        {"coupon_uses.json", R"({"uses": [{"deviceId": 3}]})"},
        {"server.json", R"({"token": "", "aesKey": ""})"},
        {"server.json", R"({"token": "t", "aesKey": "short"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        const std::string original = fs::exists(dir_ / c.file) ? Read(dir_ / c.file) : "";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the server is built.
        std::ofstream(dir_ / c.file) << c.text;
        try {
            BrevikServer server(Options());
            // ADD_FAILURE notes the failure and goes on, so the file is still put back for the
            // next case.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        EXPECT_EQ(Read(dir_ / c.file), c.text) << "nothing overwritten";
        // An empty original stands for a file that was not there, so it is removed again. Leaving
        // a broken file behind would let the next case fail over the wrong file name.
        if (original.empty()) {
            fs::remove(dir_ / c.file);
        } else {
            std::ofstream(dir_ / c.file) << original;
        }
    }
}

TEST_F(ServiceDataTest, CouponUsesSurviveARestart) {
    {
        // The inner scope ends this object before the server opens the same file, so what the
        // server finds must have come from disk.
        Server::CouponUses uses(dir_ / "coupon_uses.json");
        uses.Add({"device-1", "WELCOME50", "req-1", 50, 1717200000});
    }
    BrevikServer server(Options());
    EXPECT_TRUE(server.uses().Used("device-1", "WELCOME50"));
    auto earlier = server.uses().FindByRequest("device-1", "req-1");
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->gem, 50);
    // A use belongs to one device: the same code is still unused for device-2.
    EXPECT_FALSE(server.uses().Used("device-2", "WELCOME50"));
}

TEST_F(ServiceDataTest, TheExecutableWritesItsReadyFileAndEndsCleanlyOnSigterm) {
    const fs::path exe = fs::path(BREVIK_BINARY_DIR) / "tools/server/brevik-server";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    const fs::path ready = dir_ / "ready.json";
    const fs::path out = dir_ / "out.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        execl(exe.c_str(), exe.c_str(), "--data", dir_.c_str(), "--ready-file", ready.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the atexit handlers and stream flushes that
        // the child inherited from the test process.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The content is parsed as soon as the name exists, so the file has to be complete by the time
    // it appears.
    ASSERT_TRUE(fs::exists(ready));
    const auto info = nlohmann::json::parse(Read(ready));
    // exec keeps the process id, so the id fork returned is the one the server must report.
    EXPECT_EQ(info["pid"], pid);
    EXPECT_GT(info["port"].get<int>(), 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const auto stopAt = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(2));
    // A process killed by SIGTERM itself would fail here; only one that caught the signal and
    // exited has an exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Read(out).find("brevik-server: listening on http://127.0.0.1:" +
                             std::to_string(info["port"].get<int>())),
              std::string::npos);
}

TEST_F(ServiceDataTest, TheExecutableRefusesABadFolderWithExit2) {
    const fs::path exe = fs::path(BREVIK_BINARY_DIR) / "tools/server/brevik-server";
    std::ofstream(dir_ / "coupons.json") << "[";
    const std::string cmd = exe.string() + " --data " + dir_.string() + " > " +
                            (dir_ / "err.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = Read(dir_ / "err.txt");
    EXPECT_NE(err.find("coupons.json"), std::string::npos) << err;
    // One newline means the refusal is a single line of output.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    const std::string cmd2 = exe.string() + " --data " + dir_.string() + " --host 0.0.0.0 > /dev/null 2>&1";
    // The coupon file is valid again before the second command runs, which leaves the host as the
    // reason for its exit code.
    std::ofstream(dir_ / "coupons.json") << R"({"coupons": []})";
    const int status2 = std::system(cmd2.c_str());
    ASSERT_TRUE(WIFEXITED(status2));
    EXPECT_EQ(WEXITSTATUS(status2), 2);
}

}  // namespace
}  // namespace Brevik::testing
