#include "settings_text_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kf-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
  }
  void TearDown() override {
    ::unlink((Folder + "/k.ini").c_str());
    ::rmdir(Folder.c_str());
  }
  std::string Folder;
};

// A missing file is no error (the program runs and sends nothing); a file
// that is there but cannot be read is one, not a silent empty file.
TEST_F(SettingsFolder, MissingFileIsNoErrorButAnUnreadableOneIs) {
  SettingsTextFile file;
  std::string contents = "left alone";
  EXPECT_EQ(file.Load(Folder + "/k.ini"), SettingsTextFile::Outcome::Missing);
  EXPECT_FALSE(file.ReadSettingsFile(contents));
  EXPECT_EQ(file.Load(Folder), SettingsTextFile::Outcome::Failed);
  EXPECT_NE(file.Problem().find(Folder), std::string::npos) << file.Problem();
  EXPECT_FALSE(file.ReadSettingsFile(contents));
}

TEST_F(SettingsFolder, ReadsTheWholeFileByteForByte) {
  std::string text = "[player1]\r\n65=66\r\n";
  text += std::string(10000, ';') + '\0' + "\n";
  std::ofstream(Folder + "/k.ini", std::ios::binary) << text;
  SettingsTextFile file;
  ASSERT_EQ(file.Load(Folder + "/k.ini"), SettingsTextFile::Outcome::Read);
  std::string contents;
  ASSERT_TRUE(file.ReadSettingsFile(contents));
  EXPECT_EQ(contents, text);
}

}  // namespace
