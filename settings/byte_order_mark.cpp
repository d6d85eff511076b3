/*
 * Compares a text's first bytes with three known marks.
 */
#include "byte_order_mark.h"

ByteOrderMark SniffByteOrderMark(std::string_view bytes) {
  // substr stops at the end, so shorter or empty text simply fails to match.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {TextEncoding::Utf8, 3};
  if (bytes.substr(0, 2) == "\xFF\xFE") return {TextEncoding::Utf16LittleEndian, 2};
  if (bytes.substr(0, 2) == "\xFE\xFF") return {TextEncoding::Utf16BigEndian, 2};
  return {TextEncoding::Bytes, 0};
}
