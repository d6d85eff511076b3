#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// How a settings file's text is written, as the byte-order mark it starts
// with tells: the profile functions read a file with a UTF-8 or UTF-16 mark
// as Unicode text, and any other byte by byte, and the editor writes it
// back the same way.
enum class TextEncoding : uint8_t { Bytes, Utf8, Utf16LittleEndian, Utf16BigEndian };

struct ByteOrderMark {
  TextEncoding Encoding;
  std::size_t Length;  // bytes of the mark; 0 for a file without one
};

ByteOrderMark SniffByteOrderMark(std::string_view bytes);
