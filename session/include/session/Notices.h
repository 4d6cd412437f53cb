// Notices of the exchange: the title rows of the notice grid and the page of
// one notice, written to a fresh private file before the web dialog shows it.
#pragma once

#include <string>

struct stuUserNotice {
  int iNoticeId = 0;
  std::string ssCda;
  char eNoticetype = 0;
  std::string ssTitle;    // UTF-8
  std::string ssContent;  // the page bytes as received
  std::string ssValidate;
  int iCreatorid = 0;
  std::string ssPublisher;
  char eEssystem = 0;
  char eNoticeStatus = 0;  // '0' unread, '1' read
};

// Writes the bytes to a new file "tmpnotice-XXXXXX.htm" in the folder, created
// exclusively with owner-only permissions, so no file that someone else placed
// there is followed or reused. The path, or empty when it could not be written.
std::string WriteNoticeFile(const std::string& folder, const std::string& content);
