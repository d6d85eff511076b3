#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The rows of the key-code tables in docs/key-codes.md, as text: the page is
// written for players, and tests read it to keep it honest.
struct KeyCodeRow {
  int Line = 0;
  std::string Key;          // what the player sees on the key
  std::string Name;         // VK_ name, or a quoted character for letters and digits
  std::string Decimal;
  std::string Hexadecimal;
  std::string Linux;        // KEY_ names of the Linux kernel: the key sent first, then other keys that report the code
  std::size_t CellCount = 0;  // 5 in a well-formed row
};

namespace key_code_table_detail {

inline std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Cells of one "| a | b |" line; the outer bars hold no cell.
inline std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      cells.push_back(Trimmed(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

}  // namespace key_code_table_detail

// Every body row of every table: header rows ("Key") and rule rows ("---")
// are skipped. A row with more or fewer than five cells comes back with its
// cell count and key alone, so that a checker reports it instead of losing
// it.
inline std::vector<KeyCodeRow> ReadKeyCodeRows(std::istream& page) {
  using namespace key_code_table_detail;
  std::vector<KeyCodeRow> rows;
  std::string line;
  for (int number = 1; std::getline(page, line); ++number) {
    line = Trimmed(line);
    if (line.empty() || line[0] != '|') continue;
    const std::vector<std::string> cells = Cells(line);
    if (!cells.empty() && (cells[0] == "Key" || cells[0].rfind("---", 0) == 0)) continue;
    KeyCodeRow row;
    row.Line = number;
    row.CellCount = cells.size();
    if (cells.size() == 5) {
      row.Key = cells[0];
      row.Name = cells[1];
      row.Decimal = cells[2];
      row.Hexadecimal = cells[3];
      row.Linux = cells[4];
    } else if (!cells.empty()) {
      row.Key = cells[0];
    }
    rows.push_back(row);
  }
  return rows;
}

// The value of "65"-style text; false for anything else or above 0xFFFF.
inline bool ReadDecimalCode(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 5) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value <= 0xFFFF;
}

// The value of "0x41"-style text (upper-case digits, as the page writes
// them); false for anything else.
inline bool ReadHexadecimalCode(const std::string& text, uint32_t& value) {
  if (text.size() < 3 || text.size() > 6 || text.compare(0, 2, "0x") != 0) return false;
  value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else return false;
    value = value * 16 + digit;
  }
  return true;
}
