// GameUtil's data folder, hashes, folder copy, parsers and text checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "foundation/util/game_util.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;
using GameDefine::Language;

// Gives a test its own folder on disk for as long as the object lives: the constructor creates it
// and the destructor deletes it with its contents. Paths given to Write and Read are relative to
// that folder, so a test has to declare it before anything that keeps using the files, such as a
// Runtime.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        // The name alone keeps two test processes apart, because create_directories does not treat
        // a folder that already exists as an error. Two random draws make a clash unlikely.
        root_ = fs::temp_directory_path() /
                ("brevik-gameutil-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failed delete without throwing. A destructor is
        // noexcept by default, so an exception here would end the whole test process.
        fs::remove_all(root_, ec);
    }
    const fs::path& path() const { return root_; }
    void Write(const fs::path& relative, const std::string& bytes) const {
        // An ofstream does not create folders, so the parents come first: "src/sub/deep/c.txt"
        // needs src/sub/deep. For a bare name such as "fox.txt" the parent is the root itself.
        fs::create_directories((root_ / relative).parent_path());
        // Binary mode keeps line ends as given on each platform, which matters to tests that hash
        // the file. The temporary stream closes at the end of the statement, so the bytes are on
        // disk for the next call, and a second Write to the same path replaces the content.
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::string Read(const fs::path& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        // A missing file reads as an empty string, since the iterators meet the end at once.
        // Comparing with non-empty text therefore also proves that the file exists.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path root_;
};

TEST(GameUtilFilesTest, Md5OfBytesAndOfAFile) {
    TempFolder folder;
    folder.Write("fox.txt", "The quick brown fox jumps over the lazy dog");
    const fs::path file = folder.path() / "fox.txt";
    // The digest comes back in upper case, and this comparison is case-sensitive, unlike
    // IsFileHashMatch.
    EXPECT_EQ(GameUtil::GetFileMd5(file), "9E107D9D372BB6826BD81D3542A419D6");
    // Empty input is valid and has a digest of its own.
    EXPECT_EQ(GameUtil::GetBytesMd5({}), "D41D8CD98F00B204E9800998ECF8427E");

    // Hashing a missing file throws, while IsFileHashMatch answers false for the same path.
    EXPECT_ANY_THROW(GameUtil::GetFileMd5(folder.path() / "missing.db"));
}

// One digest rule: 32 hexadecimal digits, letter case aside; anything else never matches.
TEST(GameUtilFilesTest, IsFileHashMatchTakesEitherCaseAndRefusesMalformedDigests) {
    TempFolder folder;
    folder.Write("fox.txt", "The quick brown fox jumps over the lazy dog");
    const fs::path file = folder.path() / "fox.txt";
    struct Case {
        const char* digest;
        bool matches;
    };
    const Case cases[] = {
        {"9E107D9D372BB6826BD81D3542A419D6", true},
        {"9e107d9d372bb6826bd81d3542a419d6", true},
        {"9e107D9d372bB6826bd81d3542A419d6", true},
        {"", false},
        {"9E107D9D372BB6826BD81D3542A419D", false},     // 31 digits
        {"9E107D9D372BB6826BD81D3542A419D60", false},   // 33 digits
        {"9E107D9D372BB6826BD81D3542A419DG", false},    // not hexadecimal
        {" 9E107D9D372BB6826BD81D3542A419D6", false},   // padded
        {"D41D8CD98F00B204E9800998ECF8427E", false},    // another file's
    };
    // The quotes around the digest in the failure text make the empty and the padded case
    // readable.
    for (const Case& c : cases)
        EXPECT_EQ(GameUtil::IsFileHashMatch(file, c.digest), c.matches) << "'" << c.digest << "'";
    // The digest is well formed, so the false answer comes from the missing file, and no exception
    // may escape.
    EXPECT_FALSE(GameUtil::IsFileHashMatch(folder.path() / "missing.db",
                                           "9E107D9D372BB6826BD81D3542A419D6"));
    EXPECT_FALSE(GameUtil::IsFileHashMatch(folder.path(), "9E107D9D372BB6826BD81D3542A419D6"))
        << "a folder is no file";
}

TEST(GameUtilFilesTest, GetDataPathJoinsPlainNamesUnderTheDataFolder) {
    TempFolder folder;
    // GetDataPath takes its base from the live Runtime, so the object stays in scope although
    // nothing else uses the variable.
    eng::Runtime runtime(eng::RuntimeOptions{.persistentDataPath = folder.path()});
    EXPECT_EQ(GameUtil::GetDataPath(), folder.path() / "FennData");
    EXPECT_EQ(GameUtil::GetDataPath("masterdb.db"), folder.path() / "FennData" / "masterdb.db");
    EXPECT_EQ(GameUtil::GetDataPath("localize.db.checksum"),
              folder.path() / "FennData" / "localize.db.checksum");
}

TEST(GameUtilFilesTest, GetDataPathRejectsNamesThatLeaveTheDataFolder) {
    TempFolder folder;
    eng::Runtime runtime(eng::RuntimeOptions{.persistentDataPath = folder.path()});
    // The names cover parent steps, both kinds of slash, absolute paths, drive prefixes and an
    // embedded NUL. The last needs the explicit length 3, since a string built from the bare
    // literal would end at "a". Backslashes and drive letters are expected to fail whatever
    // platform runs the test.
    const std::vector<std::string> bad = {
        "..",          ".",        "../masterdb.db", "a/b.db",    "a\\b.db",
        "/etc/passwd", "C:\\x.db", "C:x.db",         "..\\..\\x", std::string("a\0b", 3)};
    for (const std::string& name : bad) {
        try {
            GameUtil::GetDataPath(name);
            // ADD_FAILURE does not leave the function, so the remaining names are still tried.
            ADD_FAILURE() << "accepted " << name;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("not a plain file name"), std::string::npos);
        }
    }
}

TEST(GameUtilFilesTest, GetDataPathNeedsAPersistentFolder) {
    // Here no Runtime exists; below one exists whose options set no persistent folder. "x" is a
    // plain name, so the name check cannot be what throws.
    EXPECT_THROW(GameUtil::GetDataPath("x"), std::logic_error);
    eng::Runtime runtime;
    EXPECT_THROW(GameUtil::GetDataPath("x"), std::logic_error);
}

TEST(GameUtilFilesTest, CopyDirectoryCopiesFilesAndOptionallySubfolders) {
    TempFolder folder;
    folder.Write("src/a.txt", "a");
    folder.Write("src/sub/b.txt", "b");
    folder.Write("src/sub/deep/c.txt", "c");

    // The third argument asks for subfolders, the fourth for overwriting.
    GameUtil::CopyDirectory(folder.path() / "src", folder.path() / "flat", false, false);
    EXPECT_EQ(folder.Read("flat/a.txt"), "a");
    // Without subfolders, not even an empty "sub" is made.
    EXPECT_FALSE(fs::exists(folder.path() / "flat/sub"));

    GameUtil::CopyDirectory(folder.path() / "src", folder.path() / "all", true, false);
    EXPECT_EQ(folder.Read("all/sub/b.txt"), "b");
    EXPECT_EQ(folder.Read("all/sub/deep/c.txt"), "c");

    // An existing file: replaced with overwrite, an error without it.
    folder.Write("src/a.txt", "new");
    EXPECT_THROW(
        GameUtil::CopyDirectory(folder.path() / "src", folder.path() / "all", false, false),
        fs::filesystem_error);
    // The refused copy has left the old content in place.
    EXPECT_EQ(folder.Read("all/a.txt"), "a");
    GameUtil::CopyDirectory(folder.path() / "src", folder.path() / "all", false, true);
    EXPECT_EQ(folder.Read("all/a.txt"), "new");
}

TEST(GameUtilFilesTest, CopyDirectoryOfAMissingSourceNamesIt) {
    TempFolder folder;
    const fs::path missing = folder.path() / "nothing";
    try {
        GameUtil::CopyDirectory(missing, folder.path() / "out", true, true);
        FAIL() << "no error";
    } catch (const DirectoryNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Source directory does not exist or could not be found: " + missing.string());
    }
    // The source is checked before the target is created, so a failed call leaves no empty folder
    // behind.
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
}

TEST(GameUtilParseTest, ParseIntAfter) {
    EXPECT_EQ(GameUtil::ParseIntAfter("lv_12", '_'), 12);
    // Without the separator the answer is -1, not an exception. Negative numbers are parsed too,
    // so -1 does not by itself prove that the separator was absent.
    EXPECT_EQ(GameUtil::ParseIntAfter("lv12", '_'), -1);
    EXPECT_EQ(GameUtil::ParseIntAfter("week_-3", '_'), -3);
    EXPECT_THROW(GameUtil::ParseIntAfter("lv_x", '_'), std::invalid_argument);
    EXPECT_THROW(GameUtil::ParseIntAfter("lv_", '_'), std::invalid_argument);
    // Text with two separators is refused; reading after the last one would have given 3.
    EXPECT_THROW(GameUtil::ParseIntAfter("a_b_3", '_'), std::invalid_argument);
    // The digits are valid but exceed a 32-bit int (2147483647), which is reported apart from
    // malformed text.
    EXPECT_THROW(GameUtil::ParseIntAfter("lv_99999999999", '_'), std::out_of_range);
}

TEST(GameUtilParseTest, ParseListStopsAtTheFirstPieceThatDoesNotConvert) {
    // "x" ends the parse without an error, so the valid 4 behind it is lost.
    EXPECT_EQ(GameUtil::ParseList<int>("1,2,x,4", ','), (std::vector<int>{1, 2}));
    // Empty pieces are skipped and do not end the list, whether in the middle or after the last
    // separator.
    EXPECT_EQ(GameUtil::ParseList<int>("1,,3,", ','), (std::vector<int>{1, 3}));
    EXPECT_TRUE(GameUtil::ParseList<int>("", ',').empty());
    EXPECT_EQ(GameUtil::ParseList<float>("0.5|2", '|'), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(GameUtil::ParseList<std::string>("a,b", ','), (std::vector<std::string>{"a", "b"}));
    // Letter case does not matter for booleans, but "yes" is no boolean and ends the list.
    EXPECT_EQ(GameUtil::ParseList<bool>("true,False,yes", ','), (std::vector<bool>{true, false}));
    EXPECT_EQ(GameUtil::ParseList<Language>("Jpn,Kor,Klingon,Eng", ','),
              (std::vector<Language>{Language::Jpn, Language::Kor}));
}

TEST(GameUtilParseTest, ParseEnumLogsAndFallsBackToZero) {
    eng::log::TestSink sink;
    EXPECT_EQ(GameUtil::ParseEnum<Language>("Jpn"), Language::Jpn);
    // A number in text form is taken as the enum's value.
    EXPECT_EQ(GameUtil::ParseEnum<Language>("2"), Language::Jpn);
    // Checked before the failing parse, so the message found further down can come from that parse
    // alone.
    EXPECT_FALSE(sink.Contains("casting error"));
    // Names are matched with their letter case, so "jpn" is unknown and yields the zero value,
    // Eng.
    EXPECT_EQ(GameUtil::ParseEnum<Language>("jpn"), Language::Eng);
    EXPECT_TRUE(sink.Contains("casting error value jpn to Language"));
}

struct Pair {
    int id = 0;
    std::string name;
};
ENG_FIELDS(Pair, id, name);

TEST(GameUtilParseTest, JsonPassesThroughTheCodec) {
    const std::string text = GameUtil::ToJson(Pair{7, "seven"});
    EXPECT_EQ(GameUtil::FromJson<Pair>(text).name, "seven");
    const auto list = GameUtil::FromJsonList<Pair>(R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])");
    // A fatal check, because list[1] would be out of range on a shorter list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, 2);
    EXPECT_THROW(GameUtil::FromJson<Pair>("{not json"), eng::codec::CodecError);
}

TEST(GameUtilTextTest, FixText) {
    // Each "//" becomes one "/" in a single pass: in "///" the first two slashes shrink to one and
    // the third stays, leaving two. The result is not scanned again.
    EXPECT_EQ(GameUtil::FixText("a///b"), "a//b");
    // The input holds a backslash and the letter n, two characters, which turn into one line feed.
    EXPECT_EQ(GameUtil::FixText("one\\ntwo"), "one\ntwo");
    EXPECT_EQ(GameUtil::FixText("a//\\n"), "a/\n");
    EXPECT_EQ(GameUtil::FixText(""), "");
}

TEST(GameUtilTextTest, CharacterTests) {
    struct Case {
        std::string text;
        bool japanese, hangul;
    };
    // Kanji and half-width katakana count as Japanese, and single jamo count as Hangul. "名前한"
    // answers true to both, so the two tests do not exclude each other. The accented Latin text is
    // multi-byte in UTF-8 and must match neither, so a check for non-ASCII bytes would not do.
    for (const Case& c :
         {Case{"", false, false}, Case{"Brevik 123", false, false}, Case{"テスト", true, false},
          Case{"ひらがな", true, false}, Case{"漢字", true, false}, Case{"ｱｲｳ", true, false},
          Case{"한국어", false, true}, Case{"ㄱㄴ", false, true}, Case{"名前한", true, true},
          Case{"Ünïcødé", false, false}}) {
        EXPECT_EQ(GameUtil::HasJapaneseChars(c.text), c.japanese) << c.text;
        EXPECT_EQ(GameUtil::HasHangulChars(c.text), c.hangul) << c.text;
    }
    EXPECT_TRUE(GameUtil::IsHangulChar(U'가'));
    // U+318E is the last accepted code point of its range and U+318F the first one refused.
    EXPECT_TRUE(GameUtil::IsHangulChar(U'\x318E'));
    EXPECT_FALSE(GameUtil::IsHangulChar(U'\x318F'));
    EXPECT_FALSE(GameUtil::IsHangulChar(U'a'));
}

}  // namespace
}  // namespace Brevik
