/*
 * Fetches the system's message for an error code, or "error N" when it has none.
 */
#include "system_error_text.h"

std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  // ALLOCATE_BUFFER makes the call store a new buffer's address in text, hence the cast and the
  // LocalFree below.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result = length > 0 && text ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  if (text) ::LocalFree(text);
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ')) {
    result.pop_back();
  }
  return result;
}
