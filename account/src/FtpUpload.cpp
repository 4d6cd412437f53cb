/*
 * Uploads one local file to an FTP server through libcurl and holds the text helpers for its
 * address and file name. UploadRegistrationImages joins the server address and the encoded remote
 * name, then hands over to FtpUploadFile, which checks the address, opens the file, sets up a curl
 * handle and runs the transfer in the calling thread. Failures are reported on stderr and come
 * back as 1, or as false from the registration call.
 */
#include "account/FtpUpload.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "session/sl/Registration.h"

namespace {

// Only the text is lowered, so the prefix must be given in lower case. A text shorter than the
// prefix does not match.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

void InitCurlOnce() {
  // The global set-up is not thread-safe; the program does it once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Leaves the file at its start again, because curl reads from the current position. A negative
// result means the size could not be found.
long FileSize(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  return size;
}

}  // namespace

bool IsFtpAddress(const std::string& url) {
  for (const char* scheme : {"ftp://", "ftps://"}) {
    if (StartsWithNoCase(url, scheme)) return url.size() > std::char_traits<char>::length(scheme);
  }
  return false;
}

std::string PercentEncode(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: a negative char would give a negative index into kHex. Byte 0xC4
  // gives 12 and 4, so "%C4".
  for (unsigned char c : bytes) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string PhotoExtension(const std::string& localPath) {
  const std::size_t slash = localPath.find_last_of("/\\");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = localPath.rfind('.');
  // The dot must lie inside the file name and not open it. "a.b/photo" has its dot at 1 and its
  // name at 4, so the result is empty, as it is for ".jpg"; "face.JPG" gives ".JPG" with its case
  // kept.
  if (dot == std::string::npos || dot <= start) return std::string();
  return localPath.substr(dot);
}

int FtpUploadFile(const std::string& url, const std::string& user, const std::string& password,
                  const std::string& localPath, const stuFtpTimeouts& timeouts) {
  if (!IsFtpAddress(url)) {
    std::fputs("Upload refused: not an ftp or ftps address.\n", stderr);
    return 1;
  }
  FILE* file = std::fopen(localPath.c_str(), "rb");
  if (file == nullptr) {
    std::fputs("Open file failed.\n", stderr);
    return 1;
  }
  const long size = FileSize(file);
  // Must come before curl_easy_init, which would otherwise do the global set-up itself, outside
  // the once_flag.
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (curl == nullptr || size < 0) {
    std::fputs("Init curl failed.\n", stderr);
    if (curl != nullptr) curl_easy_cleanup(curl);
    std::fclose(file);
    return 1;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  // The account is set on its own, so a ":" or "@" in it stays part of it.
  curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  // With no read callback set, curl reads this FILE with fread, so it has to stay open until the
  // transfer has returned.
  curl_easy_setopt(curl, CURLOPT_READDATA, file);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.lConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeouts.lConnectSeconds);
  // The limit is in bytes per second and equals the file size: a file of 200000 bytes is given up
  // when it stays below 200000 bytes per second for lLowSpeedSeconds. An empty file uses 1, since
  // 0 would switch the check off.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, size > 0 ? size : 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.lLowSpeedSeconds);
  const CURLcode code = curl_easy_perform(curl);
  int result = 0;
  if (code != CURLE_OK) {
    std::fprintf(stderr, "Perform curl failed: %s.\n", curl_easy_strerror(code));
    result = 1;
  }
  curl_easy_cleanup(curl);
  std::fclose(file);
  return result;
}

bool UploadRegistrationImages(const stuRegisterInfo& info, const std::string& localPath,
                              const std::string& remoteName, const stuFtpTimeouts& timeouts) {
  // Nothing is put between the two parts, so ftpurl must already end with the separator its path
  // needs.
  return FtpUploadFile(info.ftpurl + PercentEncode(remoteName), info.ftpusername, info.ftpuserpwd,
                       localPath, timeouts) == 0;
}
