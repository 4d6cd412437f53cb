// The photo upload of the account opening: one local file to one FTP
// address with libcurl. The address comes from the server, so only ftp and
// ftps addresses are used, and the account travels apart from it.
#pragma once

#include <string>

struct stuRegisterInfo;

struct stuFtpTimeouts {
  long lConnectSeconds = 30;     // reaching the server and its greeting
  long lLowSpeedSeconds = 600;   // a transfer slower than the file's size per second this long stops
};

// 0 when the file arrived, 1 on any failure (a line on standard error says
// which step failed, never the address or the account).
int FtpUploadFile(const std::string& url, const std::string& user, const std::string& password,
                  const std::string& localPath, const stuFtpTimeouts& timeouts = {});

// Whether libcurl is asked to speak to this address at all: "ftp://" or
// "ftps://" (any letter case) followed by a host.
bool IsFtpAddress(const std::string& url);

// Every byte outside the unreserved set of addresses written as %XX, so a
// name with spaces, "#", "?", "/" or GBK bytes stays one file name.
std::string PercentEncode(const std::string& bytes);

// The extension of the file's name: from the last "." of its last path
// element to the end; empty when that element has no "." after its first
// character.
std::string PhotoExtension(const std::string& localPath);

// One photo of the registration to the server's FTP area under that remote
// name (bytes, GBK): the record's FTP address followed by the encoded name,
// with the record's FTP account. True when the upload succeeded.
bool UploadRegistrationImages(const stuRegisterInfo& info, const std::string& localPath,
                              const std::string& remoteName, const stuFtpTimeouts& timeouts = {});
