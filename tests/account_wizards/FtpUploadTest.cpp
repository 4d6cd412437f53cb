// The photo upload against an FTP server on loopback: what arrives, what is
// refused before the network, and the failures that come back as 1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LoopbackFtp.h"
#include "account/FtpUpload.h"
#include "session/sl/Registration.h"

namespace fs = std::filesystem;

namespace {

// Gives each upload test a fresh temporary folder with a photo of known size, then sends that
// photo through the upload functions to a CLoopbackFtp or to a bare listening socket. A good
// upload is judged by what lies in the server's folder, a failed one by the return value 1 and,
// where a server runs, by its folder staying empty. The FtpNames tests need neither fixture nor
// network: they call the helpers for extensions, percent-encoding and address checks with short
// inputs.
class FtpUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "korvane-ftpsrc-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    local = templ;
    photo = local + "/photo.jpg";
    // 300000 bytes plus "end" make the 300003 that the first test compares, so a lost tail shows.
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(photo, std::ios::binary) << std::string(300000, '\x5a') << "end";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(local, ec);
  }
  std::string local, photo;
};

TEST_F(FtpUploadTest, TheFileArrivesUnderItsEncodedNameWithAnAccountHoldingColonAndAt) {
  CLoopbackFtp ftp("reg:user", "p@ss:w#rd");
  ASSERT_GT(ftp.Port(), 0);
  stuRegisterInfo info;
  info.ftpurl = ftp.Url();
  info.ftpusername = "reg:user";
  info.ftpuserpwd = "p@ss:w#rd";
  // In a raw URL the # and ? would end the path, so the name arrives whole only if it is encoded
  // on the way out.
  ASSERT_TRUE(UploadRegistrationImages(info, photo, "li si #1?.jpg"));
  ASSERT_EQ(ftp.Files(), std::vector<std::string>{"li si #1?.jpg"});
  EXPECT_EQ(ftp.Read("li si #1?.jpg").size(), 300003u);
}

TEST_F(FtpUploadTest, FailuresReturnOneAndWriteNothing) {
  CLoopbackFtp ftp("reg", "secret");
  ASSERT_GT(ftp.Port(), 0);
  const std::string target = local + "/written.jpg";
  struct Case {
    const char* what;
    std::string url, user, password, path;
  } cases[] = {
      {"a local file address", "file://" + target, "reg", "secret", photo},
      {"an address of another scheme", "http://127.0.0.1:" + std::to_string(ftp.Port()) + "/x.jpg", "reg", "secret",
       photo},
      {"a wrong password", ftp.Url() + "x.jpg", "reg", "wrong", photo},
      {"a missing local file", ftp.Url() + "x.jpg", "reg", "secret", local + "/none.jpg"},
      {"an address without a host", "ftp://", "reg", "secret", photo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FtpUploadFile(c.url, c.user, c.password, c.path), 1) << c.what;
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(ftp.Files().empty());
}

TEST_F(FtpUploadTest, AServerThatNeverGreetsEndsInTheConnectTimeOut) {
  // Listening but never accepting: the connection is made, the greeting never comes.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 in the zeroed address, so bind picks a free one and getsockname reads it back
  // for the URL.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  stuFtpTimeouts timeouts;
  timeouts.lConnectSeconds = 1;
  EXPECT_EQ(FtpUploadFile("ftp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x.jpg", "u", "p", photo,
                          timeouts),
            1);
  close(fd);
}

// Only a dot after the last separator, slash or backslash, counts: the one in my.photos gives no
// extension, and neither does the leading dot of .hidden. Letter case is kept.
TEST(FtpNames, ExtensionComesFromTheLastDotOfTheFileName) {
  struct Case {
    const char* path;
    const char* ext;
  } cases[] = {{"/home/a/photo.jpg", ".jpg"},       {"/home/my.photos/card", ""},
               {"/home/my.photos/card.front.png", ".png"}, {"C:\\my.dir\\id.JPG", ".JPG"},
               {"/home/a/.hidden", ""},             {"photo", ""}};
  for (const Case& c : cases) EXPECT_EQ(PhotoExtension(c.path), c.ext) << c.path;
}

TEST(FtpNames, PercentEncodingKeepsOnlyUnreservedBytes) {
  EXPECT_EQ(PercentEncode("Ab9-._~"), "Ab9-._~");
  EXPECT_EQ(PercentEncode("a b/#?%:@"), "a%20b%2F%23%3F%25%3A%40");
  // Bytes above 0x7f must be taken as unsigned, or a signed char would not give exactly two hex
  // digits.
  EXPECT_EQ(PercentEncode("\xd5\xc5"), "%D5%C5");
}

TEST(FtpNames, OnlyFtpAndFtpsAddressesAreUsed) {
  EXPECT_TRUE(IsFtpAddress("ftp://h/"));
  EXPECT_TRUE(IsFtpAddress("FTPS://h/x"));
  for (const char* url : {"file:///tmp/x", "ftp://", "sftp://h/", "http://h/", " ftp://h/", "ftp:/h"})
    EXPECT_FALSE(IsFtpAddress(url)) << url;
}

}  // namespace
