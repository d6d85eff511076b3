/*
 * Drives ReadBoundedFile against a scripted FileReads instead of a real file, so that short reads,
 * interruptions, failures and a wrongly claimed size can be staged exactly. Each ReadCase row
 * builds one ScriptedFile, whose bytes follow a formula of their position. The test then compares
 * the outcome, the error, the text and the number of bytes handed out. The expected text comes
 * from the same formula, so a lost, doubled or misplaced chunk shows as a mismatch.
 */
#include "bounded_file_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "settings_file_limit.h"

namespace {

// The pattern repeats only every 251 bytes, a prime that divides neither 131 nor 4096, so
// neighbouring chunks differ and a swapped pair is noticed. Byte 1 is 131, byte 2 is 262 % 251 =
// 11.
char ByteAt(std::size_t i) { return static_cast<char>(i * 131 % 251); }

std::string Content(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = ByteAt(i);
  return text;
}

// A file of `size` bytes that hands out at most `chunk` of them per read;
// the reads numbered in `interrupted` (from 1) are interrupted by a signal,
// and read `failing` fails.
class ScriptedFile final : public FileReads {
 public:
  ScriptedFile(std::size_t size, std::size_t chunk, std::vector<int> interrupted, int failing)
      : size_(size), chunk_(chunk), interrupted_(std::move(interrupted)), failing_(failing) {}

  long long Read(char* buffer, std::size_t size, int& error) override {
    // Interrupted and failed reads use up a number too: with {1, 2, 4}, the first bytes come from
    // read 3 and the next from read 5.
    ++reads_;
    if (std::find(interrupted_.begin(), interrupted_.end(), reads_) != interrupted_.end()) {
      error = EINTR;
      return -1;
    }
    if (reads_ == failing_) {
      error = EIO;
      return -1;
    }
    // Once everything is given the count is 0, which is how a read reports the end of a file.
    const std::size_t count = std::min({size, chunk_, size_ - given_});
    for (std::size_t i = 0; i < count; ++i) buffer[i] = ByteAt(given_ + i);
    given_ += count;
    return static_cast<long long>(count);
  }

  std::size_t Given() const { return given_; }

 private:
  std::size_t size_, chunk_;
  std::vector<int> interrupted_;
  int failing_;
  int reads_ = 0;
  std::size_t given_ = 0;
};

constexpr std::size_t Limit = SettingsFileByteLimit;
using Outcome = BoundedRead::Outcome;

struct ReadCase {
  const char* Name;
  long long Claimed;  // what fstat says
  std::size_t Size;   // what the reads find
  std::size_t Chunk;  // the most one read gives
  std::vector<int> Interrupted;
  // Reads count from 1, so 0 means that none fails.
  int Failing;
  Outcome Expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<ReadCase> ReadCases = {
    {"Empty", 0, 0, 4096, {}, 0, Outcome::Read},
    {"AsClaimed", 300, 300, 4096, {}, 0, Outcome::Read},
    {"JustUnderTheLimit", Limit - 1, Limit - 1, 4096, {}, 0, Outcome::Read},
    {"AtTheLimit", Limit, Limit, 4096, {}, 0, Outcome::Read},
    {"ClaimsOverTheLimit", Limit + 1, Limit + 1, 4096, {}, 0, Outcome::TooLarge},
    // Files in /proc claim 0 and hold text.
    {"ClaimsNothing", 0, 5000, 4096, {}, 0, Outcome::Read},
    {"ClaimsNothingAtTheLimit", 0, Limit, 4096, {}, 0, Outcome::Read},
    {"ClaimsNothingOneByteOverTheLimit", 0, Limit + 1, 4096, {}, 0, Outcome::TooLarge},
    {"GrewOneBytePastTheLimit", Limit, Limit + 1, 4096, {}, 0, Outcome::TooLarge},
    {"FarLargerThanClaimed", 10, 3 * Limit, 4096, {}, 0, Outcome::TooLarge},
    {"SmallerThanClaimed", Limit, 10, 4096, {}, 0, Outcome::Read},
    // The claim alone refuses, before anything is read.
    {"ClaimsOverTheLimitHoldsLittle", Limit + 1, 10, 4096, {}, 0, Outcome::TooLarge},
    {"ShortReadsToTheLimit", 0, Limit, 1000, {}, 0, Outcome::Read},
    {"ShortReadsOverTheLimit", 0, Limit + 1, 7, {}, 0, Outcome::TooLarge},
    {"Interrupted", 0, 10000, 4096, {1, 2, 4}, 0, Outcome::Read},
    // With 4096 bytes a read, read 257 is the one past the limit.
    {"InterruptedAtTheLimitOfALargerFile", 0, Limit + 1, 4096, {257}, 0, Outcome::TooLarge},
    {"InterruptedAtTheEndOfAFileAtTheLimit", 0, Limit, 4096, {257}, 0, Outcome::Read},
    {"FailsAtOnce", 100, 100, 4096, {}, 1, Outcome::Failed},
    {"FailsHalfWay", 0, 10000, 4096, {1}, 3, Outcome::Failed},
};

class ReadWhole : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWhole, ReadsToTheEndAndNeverPastOneByteOverTheLimit) {
  const ReadCase& c = GetParam();
  ScriptedFile file(c.Size, c.Chunk, c.Interrupted, c.Failing);
  // Old text shows whether the reader replaces what it is handed, and empties it when it refuses
  // or fails.
  std::string text = "left from before";
  const BoundedRead read = ReadBoundedFile(c.Claimed, Limit, file, text);
  EXPECT_EQ(read.What, c.Expected);
  EXPECT_EQ(read.Error, c.Expected == Outcome::Failed ? EIO : 0);
  // One byte past the limit is enough to tell a larger file from one that ends exactly there.
  EXPECT_LE(file.Given(), Limit + 1);
  if (c.Expected == Outcome::Read) {
    EXPECT_TRUE(text == Content(c.Size)) << "read " << text.size() << " of " << c.Size << " bytes";
  } else {
    // In FailsHalfWay read 2 delivers bytes before read 3 fails; none of them may remain.
    EXPECT_EQ(text.size(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadWhole, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
