#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// A folder of one test's own under /tmp, removed with all it holds when the
// test is done, whatever the test left in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::string pattern = "/tmp/kf-" + name + "-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
    path_ = pattern;
  }
  ~ScratchFolder() {
    ::nftw(path_.c_str(), [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); }, 8,
           FTW_DEPTH | FTW_PHYS);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

  // A file at `relative`, with the folders above it.
  void Add(const std::string& relative, const std::string& text) const {
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
      ::mkdir((path_ + "/" + relative.substr(0, slash)).c_str(), 0755);
    std::ofstream(path_ + "/" + relative, std::ios::binary) << text;
  }

 private:
  std::string path_;
};
