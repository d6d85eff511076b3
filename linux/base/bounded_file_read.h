#pragma once

#include <cstddef>
#include <string>

// The reads of one open file: read(2) in the program, a script in tests, so
// that every answer a read may give is tried without a file that gives it.
class FileReads {
 public:
  // As read(2): reads up to `size` bytes into `buffer` and returns how many
  // it read, 0 at the end of the file, or -1 with the error in `error`.
  virtual long long Read(char* buffer, std::size_t size, int& error) = 0;

 protected:
  ~FileReads() = default;
};

struct BoundedRead {
  enum class Outcome { Read, TooLarge, Failed };
  Outcome What;
  int Error;  // of the read that failed; 0 otherwise
};

// Reads a whole file of at most `limit` bytes into `text`. `claimedSize`,
// the size that fstat gives, refuses a file that claims more at once, and is
// otherwise only a hint: the file may grow while it is read, and files in
// /proc claim 0. So the reads go on to the end of the file, and one byte
// past the limit tells a file that is too large; no more than that is ever
// read. An interrupted read is asked again. `text` is empty unless Read.
BoundedRead ReadBoundedFile(long long claimedSize, std::size_t limit, FileReads& file, std::string& text);
