// A fresh scratch folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// Gives each test an empty folder of its own in dir_ and deletes it afterwards. A derived fixture
// that overrides SetUp or TearDown must call these as well.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Suite, test name and process id make the folder unique, so test programs running side by
    // side do not meet. A leftover under the same name is removed first.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("zelkova_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps CR LF and NUL bytes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};
