#include "settings_text_file.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "unique_fd.h"
#include "scratch_folder.h"

namespace {

class SettingsFolder : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    std::ofstream(Folder + "/k.ini", std::ios::binary) << text;
    return Folder + "/k.ini";
  }
  const ScratchFolder Scratch{"settings"};
  const std::string Folder = Scratch.Path();
};

// A missing file is no error (the program runs and sends nothing); a file
// that is there but cannot be read is one, not a silent empty file.
TEST_F(SettingsFolder, MissingFileIsNoErrorButAnUnreadableOneIs) {
  SettingsTextFile file;
  std::string contents = "left alone";
  EXPECT_EQ(file.Load(Folder + "/k.ini"), SettingsTextFile::Outcome::Missing);
  EXPECT_FALSE(file.ReadSettingsFile(contents));
  ASSERT_EQ(::symlink((Folder + "/gone").c_str(), (Folder + "/link.ini").c_str()), 0);
  EXPECT_EQ(file.Load(Folder + "/link.ini"), SettingsTextFile::Outcome::Missing);
  const std::string inside = Write("") + "/below";  // a file where a folder should be
  EXPECT_EQ(file.Load(inside), SettingsTextFile::Outcome::Failed);
  EXPECT_EQ(file.Problem(), "cannot read " + inside + ": Not a directory");
  EXPECT_FALSE(file.ReadSettingsFile(contents));
}

TEST_F(SettingsFolder, ReadsTheWholeFileByteForByte) {
  std::string text = "[player1]\r\n65=66\r\n";
  text += std::string(10000, ';') + '\0' + "\n";
  Write(text);
  SettingsTextFile file;
  ASSERT_EQ(file.Load(Folder + "/k.ini"), SettingsTextFile::Outcome::Read);
  std::string contents;
  ASSERT_TRUE(file.ReadSettingsFile(contents));
  EXPECT_EQ(contents, text);
}

// Each of these would hang the start (a pipe nobody writes to, a socket) or
// fill the memory (/dev/zero) if it were read as a file: each is refused at
// once, in one line that says what it is, and nothing of it is kept.
TEST_F(SettingsFolder, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkdir((Folder + "/folder.ini").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((Folder + "/pipe.ini").c_str(), 0600), 0);
  const UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Folder + "/socket.ini";
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::symlink("/dev/zero", (Folder + "/link.ini").c_str()), 0);

  const struct {
    std::string Path, Kind;
  } cases[] = {
      {Folder + "/folder.ini", "a folder"}, {Folder + "/pipe.ini", "a pipe"}, {socketPath, "a socket"},
      {"/dev/zero", "a device"},            {"/dev/null", "a device"},      {Folder + "/link.ini", "a device"},
  };
  for (const auto& c : cases) {
    SettingsTextFile file;
    std::string contents;
    EXPECT_EQ(file.Load(c.Path), SettingsTextFile::Outcome::Failed) << c.Path;
    EXPECT_EQ(file.Problem(), "cannot read " + c.Path + ": it is " + c.Kind + ", not a settings file");
    EXPECT_FALSE(file.ReadSettingsFile(contents)) << c.Path;
    EXPECT_EQ(file.Text(), "") << c.Path;
  }
}

TEST_F(SettingsFolder, FileUpToTheLimitIsReadOneByteMoreIsNot) {
  SettingsTextFile file;
  const std::string atLimit = Write(std::string(SettingsFileByteLimit, ';'));
  ASSERT_EQ(file.Load(atLimit), SettingsTextFile::Outcome::Read);
  EXPECT_EQ(file.Text().size(), SettingsFileByteLimit);

  const std::string over = Write(std::string(SettingsFileByteLimit + 1, ';'));
  EXPECT_EQ(file.Load(over), SettingsTextFile::Outcome::Failed);
  EXPECT_EQ(file.Problem(), "cannot read " + over + ": it is larger than 1 MiB, far more than a settings file");
  EXPECT_EQ(file.Text(), "");
}

// Files in /proc say they are empty and are not: the text read counts, not
// the size the file claims.
TEST_F(SettingsFolder, FileThatClaimsNoSizeIsStillReadWhole) {
  SettingsTextFile file;
  ASSERT_EQ(file.Load("/proc/self/status"), SettingsTextFile::Outcome::Read);
  EXPECT_NE(file.Text().find("Pid:"), std::string::npos);
}

}  // namespace
