// Windows only: paths between UTF-8 and the UTF-16 of the system's calls,
// and the text of the last error of a call.
#pragma once

#include <windows.h>

#include <string>

#include "unicode_conversions.h"

inline std::wstring wideOf(const std::string& path)
{
  size_t units = wchar_size_of_utf8_string(path.c_str()) + 1;
  std::wstring wide(units, L'\0');
  wchar_string_from_utf8_string(&wide[0], units, path.c_str());
  wide.resize(units - 1);
  return wide;
}

inline std::string utf8Of(const wchar_t* wide)
{
  size_t bytes = utf8_size_of_wchar_string(wide) + 1;
  std::string out(bytes, '\0');
  utf8_string_from_wchar_string(&out[0], bytes, wide);
  out.resize(bytes - 1);
  return out;
}

// GetLastError()'s text, without the line break and full stop it ends in.
inline std::string lastError()
{
  char text[256];
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0, text,
                           sizeof text, NULL);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) --n;
  return std::string(text, n);
}
