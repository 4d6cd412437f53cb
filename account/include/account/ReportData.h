// The content of the last customer report shown, kept for the spreadsheet:
// the five header lines, the fund pairs and the sections in page order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct stuReportSection {
  std::string title;
  std::vector<std::string> header;
  std::map<int, std::vector<std::string>> rows;  // by row number
};

struct stuReportData {
  int iShowTerm = 0;
  std::string agency;     // "所属机构:…"
  std::string login;      // "登陆账号:…"
  std::string start;      // "开始时间:…"
  std::string end;        // "结束时间:…"
  std::string queryTime;  // "查询时间:…"
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<stuReportSection> sections;
  int reserved = 0;

  // Empties the texts and both lists; the bits stay.
  void Clear();
};
