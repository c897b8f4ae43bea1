/*
 * Checks MD5 and SHA-1 against published digests, for text in memory, for data fed to a Hasher in
 * pieces and for files, along with the hex conversion those comparisons use. The file tests share
 * a fixture that makes a new folder for each test and removes it afterwards.
 */
#include "platform/crypto/hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/guid.h"
#include "platform/crypto/hex.h"

namespace {

using namespace eng::crypto;

TEST(CryptoHash, Md5Rfc1321Suite) {
    const std::pair<const char*, const char*> suite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& [text, digest] : suite) {
        // Md5Hex gives upper-case digits, so the table has to be in upper case; FromHex takes
        // either case.
        EXPECT_EQ(Md5Hex(std::string_view(text)), digest) << text;
        EXPECT_EQ(Md5(std::string_view(text)), FromHex(digest));
    }
}

TEST(CryptoHash, Sha1Fips180Vectors) {
    EXPECT_EQ(Sha1Hex(std::string_view("abc")), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // At 56 bytes the text no longer fits one 64-byte block together with SHA-1's end marker and
    // 8-byte length, so the padding runs into a second block.
    EXPECT_EQ(Sha1Hex(std::string_view("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(Sha1Hex(std::string_view("")), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Sha1(std::string_view("abc")).size(), 20u);
}

TEST(CryptoHash, IncrementalEqualsWholeAndStartsOverAfterFinish) {
    Hasher h(HashAlgorithm::Md5);
    h.Update(std::string_view("message "));
    h.Update(std::string_view("digest"));
    EXPECT_EQ(ToHex(h.Finish()), "F96B697D7CB7938D525A2F31AAF161D0");
    // Finish has reset the hasher, so this digest is that of "abc" alone and not of "message
    // digestabc".
    h.Update(std::string_view("abc"));
    EXPECT_EQ(ToHex(h.Finish()), "900150983CD24FB0D6963F7D28E17F72");
}

class CryptoHashFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The GUID in the name keeps test runs at the same time, or a folder left behind by an
        // earlier run, from sharing files.
        dir_ = std::filesystem::temp_directory_path() / ("eng_crypto_" + NewGuid());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(CryptoHashFile, FilesAreHashedInChunks) {
    // One million 'a': many read chunks; FIPS 180 and the common MD5 vector.
    auto path = dir_ / "million.bin";
    {
        // The inner scope closes the stream, which flushes it, before the file is hashed.
        std::ofstream out(path, std::ios::binary);
        out << std::string(1'000'000, 'a');
    }
    EXPECT_EQ(Md5HexOfFile(path), "7707D6AE4E027C70EEA2A935C2296F21");
    EXPECT_EQ(Sha1HexOfFile(path), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    auto empty = dir_ / "empty.bin";
    std::ofstream(empty, std::ios::binary).close();
    // An empty file has the digest of the empty text, the first row of the MD5 suite.
    EXPECT_EQ(Md5HexOfFile(empty), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(CryptoHashFile, MissingOrUnreadableFileIsAnError) {
    auto path = dir_ / "missing.bin";
    try {
        Md5HexOfFile(path);
        FAIL();
    } catch (const CryptoError& e) {
        // The message has to contain the path, so that the reader can tell which file failed.
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(Sha1HexOfFile(dir_), CryptoError);  // a folder cannot be read as a file
}

TEST(CryptoHex, BothCasesInStrictDigitsOut) {
    std::vector<std::uint8_t> bytes = {0x00, 0x9F, 0xAB, 0xFF};
    EXPECT_EQ(ToHex(bytes), "009FABFF");
    EXPECT_EQ(ToHex(bytes, false), "009fabff");
    EXPECT_EQ(FromHex("009fABff"), bytes);
    // Two digits make one byte, so an odd count is refused, and so is a letter past f.
    EXPECT_THROW(FromHex("0"), CryptoError);
    EXPECT_THROW(FromHex("0g"), CryptoError);
}

}  // namespace
