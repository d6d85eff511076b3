/*
 * Folds ASCII capitals to small letters, for one character, a copied text or a comparison.
 */
#include "letter_case.h"

#include <algorithm>

char FoldedLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedText(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldedLetter);
  return folded;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // Sizes go first: std::equal would read past a shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldedLetter(x) == FoldedLetter(y); });
}
