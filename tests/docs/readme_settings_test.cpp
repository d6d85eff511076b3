// The settings the README shows are what a player copies: each must read
// as the README says, without a finding about any of its lines by either
// program. A block may show one section of a file, and the pad examples are
// for the Linux program alone: what a whole file sends is not asked here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "linux_settings_program.h"
#include "project_file.h"
#include "settings_review.h"

namespace {

std::vector<std::string> IniBlocks(const std::string& markdown) {
  const std::string open = "```ini\n", close = "```";
  std::vector<std::string> blocks;
  for (std::size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
    at += open.size();
    const std::size_t end = markdown.find(close, at);
    if (end == std::string::npos) break;
    blocks.push_back(markdown.substr(at, end - at));
    at = end + close.size();
  }
  return blocks;
}

TEST(ReadmeSettings, EveryExampleReadsWithoutAFindingOnEitherProgram) {
  std::ifstream file(ProjectFile("README.md"), std::ios::binary);
  ASSERT_TRUE(file);
  const std::vector<std::string> blocks =
      IniBlocks(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  ASSERT_FALSE(blocks.empty());
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block);
    for (const SettingsProgram* program : {&WindowsSettingsProgram(), &LinuxSettingsProgram()}) {
      for (const SettingsFinding& finding : ReviewSettings(block, *program)) {
        if (finding.Line != 0) ADD_FAILURE() << "line " << finding.Line << ": " << finding.Message;
      }
    }
  }
}

}  // namespace
