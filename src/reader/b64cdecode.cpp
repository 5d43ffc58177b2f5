#include "b64cdecode.h"

#include <stdint.h>
#include <string.h>

#include "OutOfMemory.h"
#include "Platform.h"

namespace {
// The six bits of each byte of the alphabet, placed where the byte puts them
// in a group of four: at[k][c] for the byte c at place k (bits 18, 12, 6, 0
// for k = 0, 1, 2, 3). Every other byte is foreign, at every place.
struct Base64Sextets
{
  static constexpr uint32_t foreign = 0x80000000u;
  uint32_t at[4][256];
  constexpr Base64Sextets() : at()
  {
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned k = 0; k < 4; ++k) {
      for (uint32_t& value : at[k]) value = foreign;
      for (uint32_t i = 0; i < 64; ++i) at[k][(unsigned char)alphabet[i]] = i << (18 - 6 * k);
    }
  }
};
constexpr Base64Sextets sextets{};

inline unsigned char* putGroup(unsigned char* out, uint32_t group)
{
  out[0] = (unsigned char)(group >> 16);
  out[1] = (unsigned char)(group >> 8);
  out[2] = (unsigned char)group;
  return out + 3;
}
}

size_t base64DecodeInto(const char* EncodedData, size_t EncodedSize, unsigned char* Decoded)
{
  const unsigned char* p = (const unsigned char*)EncodedData;
  const unsigned char* end = p + EncodedSize;
  const uint32_t(&at)[4][256] = sextets.at;
  unsigned char* out = Decoded;
  uint32_t bits = 0; // the sextets of the group being read, the last one lowest
  unsigned held = 0; // how many of them
  while (p < end) {
    // Texts are nearly all alphabet: whole groups, each its four bytes looked
    // up already in place and one test for a foreign one among them.
    if (held == 0) {
      for (; end - p >= 4; p += 4) {
        uint32_t group = at[0][p[0]] | at[1][p[1]] | at[2][p[2]] | at[3][p[3]];
        if (group & Base64Sextets::foreign) break;
        out = putGroup(out, group);
      }
      if (p == end) break;
    }
    // Byte by byte up to the end of a group that holds a foreign byte, and
    // the last bytes.
    uint32_t value = at[3][*p++];
    if (value & Base64Sextets::foreign) continue;
    bits = bits << 6 | value;
    if (++held == 4) {
      out = putGroup(out, bits);
      held = 0;
    }
  }
  // A group cut short gives the bytes its sextets complete.
  if (held == 2) {
    *out++ = (unsigned char)(bits >> 4);
  } else if (held == 3) {
    out[0] = (unsigned char)(bits >> 10);
    out[1] = (unsigned char)(bits >> 2);
    out += 2;
  }
  return (size_t)(out - Decoded);
}

unsigned char* Base64DecodeTolvex(const char* EncodedData, size_t EncodedSize, size_t* DecodedSize)
{
  if (EncodedData == NULL || EncodedSize == 0) return NULL;
  // Decoding never yields more bytes than it reads; every byte returned is
  // written by the decoder, so the buffer needs no clearing first.
  unsigned char* DecodedData = (unsigned char*)AllocatePool(EncodedSize);
  // Empty data would pass for the decoded text: no result without the buffer.
  if (DecodedData == NULL) outOfMemory();
  size_t n = base64DecodeInto(EncodedData, EncodedSize, DecodedData);
  if (n == 0) {
    FreePool(DecodedData);
    DecodedData = NULL;
  }
  if (DecodedSize != NULL) *DecodedSize = n;
  return DecodedData;
}

unsigned char* Base64DecodeTolvex(const char* EncodedData, size_t* DecodedSize)
{
  if (EncodedData == NULL) return NULL;
  return Base64DecodeTolvex(EncodedData, strlen(EncodedData), DecodedSize);
}
