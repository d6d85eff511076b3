/*
 * Gathers a file in chunks of up to 4096 bytes; both kinds of refusal empty the text first.
 */
#include "bounded_file_read.h"

#include <algorithm>
#include <cerrno>

namespace {

BoundedRead Refuse(std::string& text, BoundedRead::Outcome what, int error) {
  text.clear();
  return {what, error};
}

}  // namespace

BoundedRead ReadBoundedFile(long long claimedSize, std::size_t limit, FileReads& file, std::string& text) {
  text.clear();
  // The sign is tested first: cast to unsigned, a negative size would look huge and be refused.
  if (claimedSize > 0 && static_cast<unsigned long long>(claimedSize) > limit)
    return Refuse(text, BoundedRead::Outcome::TooLarge, 0);
  char buffer[4096];
  while (text.size() <= limit) {
    // With a limit of 5000, a full first read of 4096 leaves 905 to ask for, so the text ends at
    // 5001 at most.
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
    int error = 0;
    const long long length = file.Read(buffer, wanted, error);
    if (length == 0) break;
    if (length < 0) {
      if (error == EINTR) continue;
      return Refuse(text, BoundedRead::Outcome::Failed, error);
    }
    // Never past what was asked, whatever a read claims: the buffer holds no more.
    text.append(buffer, std::min(static_cast<std::size_t>(length), wanted));
  }
  if (text.size() > limit) return Refuse(text, BoundedRead::Outcome::TooLarge, 0);
  return {BoundedRead::Outcome::Read, 0};
}
