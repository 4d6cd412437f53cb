// A profile held in memory: what a private-profile file holds, without the file.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "base/PrivateProfile.h"
#include "session/ClientConfig.h"

class MemoryProfile : public CProfileStore {
 public:
  std::map<std::pair<std::string, std::string>, std::string> values;
  // Counts every call of Write, including one that stores the value already there.
  int writes = 0;

  // The unnamed last argument is ignored, so a value comes back whole. A key stored with an empty
  // value returns that empty text, not the default.
  std::string Read(const std::string& section, const std::string& key, const std::string& def, uint32_t = 100) override {
    auto it = values.find({section, key});
    return it == values.end() ? def : it->second;
  }
  int ReadInt(const std::string& section, const std::string& key, int def) override {
    auto it = values.find({section, key});
    // Unlike Read, an empty value counts as missing here and gives the default.
    return it == values.end() || it->second.empty() ? def : static_cast<int>(base::ParseProfileInt(it->second));
  }
  bool Write(const std::string& section, const std::string& key, const std::string& value) override {
    values[{section, key}] = value;
    ++writes;
    return true;
  }
};
