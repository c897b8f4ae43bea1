#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/web/web_test_support.h"

namespace eng::web::test {
namespace {

namespace fs = std::filesystem;
using eng::testing::HttpReply;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class WebDownloadTest : public WebTest {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("eng_web_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(WebDownloadTest, SuccessfulDownloadReplacesTheFileAndLeavesNothingElse) {
    const std::string payload(300 * 1024, 'm');
    server_.Route("GET", "/masterdb", HttpReply::Text(payload));
    const fs::path target = folder_ / "masterdb.db";
    WriteAll(target, "old contents");

    auto request = WebRequest::Get(server_.Url("/masterdb"));
    request->SetDownloadFile(target);
    auto op = request->SendWebRequest();
    EXPECT_GE(Await(op), 1);

    EXPECT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(ReadAll(target), payload);
    EXPECT_EQ(request->text(), "");  // went to the file, not to memory
    EXPECT_EQ(request->downloadedBytes(), payload.size());
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"masterdb.db"});
}

TEST_F(WebDownloadTest, MissingFoldersAreCreatedAndAnEmptyBodyGivesAnEmptyFile) {
    server_.Route("GET", "/empty", HttpReply::Text(""));
    const fs::path target = folder_ / "a" / "b" / "empty.bin";
    auto request = WebRequest::Get(server_.Url("/empty"));
    request->SetDownloadFile(target);
    Fetch(request);
    EXPECT_EQ(request->result(), Result::Success) << request->error();
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(WebDownloadTest, FailedDownloadKeepsTheOldFileAndLeavesNoPartialFile) {
    const std::string big(20000, 'z');
    HttpReply tooBig = HttpReply::Text(big);
    tooBig.chunkSize = 1000;
    server_.Route("GET", "/500", HttpReply::Text("server trouble", 500));
    server_.Route("GET", "/404", HttpReply::Text("no such file", 404));
    server_.Route("GET", "/drop", HttpReply::Drop());
    server_.Route("GET", "/big", tooBig);
    server_.Route("GET", "/hang", HttpReply::Hang());

    struct Case {
        std::string path;
        Result result;
        std::string errorBody;
        double timeout = 0.0;
    };
    const std::vector<Case> cases = {
        {"/500", Result::ProtocolError, "server trouble"},
        {"/404", Result::ProtocolError, "no such file"},
        {"/drop", Result::ConnectionError, ""},
        {"/big", Result::DataProcessingError, ""},
        {"/hang", Result::TimedOut, "", 0.5},
    };
    const fs::path target = folder_ / "data.bin";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WriteAll(target, "good old data");
        auto request = WebRequest::Get(server_.Url(c.path));
        request->SetDownloadFile(target);
        request->SetMaxResponseBytes(5000);
        request->SetTimeout(c.timeout);
        Fetch(request);
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->text(), c.errorBody);  // an error reply's body stays readable
        EXPECT_EQ(ReadAll(target), "good old data");
        EXPECT_EQ(Entries(folder_), std::vector<std::string>{"data.bin"});
    }
}

TEST_F(WebDownloadTest, FailedFirstDownloadCreatesNoTarget) {
    server_.Route("GET", "/500", HttpReply::Text("nope", 500));
    const fs::path target = folder_ / "new.bin";
    auto request = WebRequest::Get(server_.Url("/500"));
    request->SetDownloadFile(target);
    Fetch(request);
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_TRUE(Entries(folder_).empty());
}

TEST_F(WebDownloadTest, DownloadStoppedHalfWayRemovesItsPartialFile) {
    HttpReply stalled = HttpReply::Text(std::string(10000, 'q'));
    stalled.stallAfter = 4000;
    server_.Route("GET", "/stall", stalled);
    const fs::path target = folder_ / "keep.bin";

    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "aborted" : "timed out");
        WriteAll(target, "keep me");
        auto request = WebRequest::Get(server_.Url("/stall"));
        request->SetDownloadFile(target);
        if (!abort) request->SetTimeout(3600.0);
        auto op = request->SendWebRequest();
        const int start = frames();
        while (request->downloadedBytes() < 4000 && !op->isDone() && frames() - start < 5000) {
            client_.WaitForActivity(std::chrono::milliseconds(5));
            Frame();
        }
        ASSERT_EQ(request->downloadedBytes(), 4000u);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(Entries(folder_).size(), 2u);  // the partial file sits beside the target
        EXPECT_EQ(request->downloadProgress(), 0.4f);
        if (abort) {
            request->Abort();
        } else {
            clock_->Advance(3600.0);
        }
        Await(op);
        EXPECT_EQ(request->result(), abort ? Result::Aborted : Result::TimedOut);
        EXPECT_EQ(ReadAll(target), "keep me");
        EXPECT_EQ(Entries(folder_), std::vector<std::string>{"keep.bin"});
    }
}

TEST_F(WebDownloadTest, TargetThatCannotBeReplacedIsADataProcessingError) {
    server_.Route("GET", "/f", HttpReply::Text("content"));
    const fs::path target = folder_ / "occupied";
    fs::create_directories(target / "inside");  // a non-empty folder where the file should go
    auto request = WebRequest::Get(server_.Url("/f"));
    request->SetDownloadFile(target);
    Fetch(request);
    EXPECT_EQ(request->result(), Result::DataProcessingError);
    EXPECT_NE(request->error().find(target.string()), std::string::npos) << request->error();
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"occupied"});
}

}  // namespace
}  // namespace eng::web::test
