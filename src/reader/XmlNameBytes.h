// The bytes a tag's name is made of after its first: letters and digits, by
// table, since tag names are scanned on every tag.
#pragma once

struct XmlNameByteTable
{
  bool is[256];
  constexpr XmlNameByteTable() : is()
  {
    for (int c = 0; c < 256; ++c) is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
};
inline constexpr XmlNameByteTable xmlNameBytes{};
