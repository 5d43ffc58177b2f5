#include "b64cdecode.h"

#include <stdint.h>
#include <string.h>

#include "OutOfMemory.h"
#include "Platform.h"
#include "panic.h"

namespace {
// A group of four alphabet bytes gives three bytes: the first byte's six
// bits are the first six of the three, the second's the next six, and so on.
// at[k][c] holds what the byte c adds at place k of a group, already where
// those bits lie in the three bytes as a 32-bit word holds them in memory, so
// that a group is four look-ups, three ORs and one store. The fourth byte of
// the word is never part of the result; its top bit marks a byte outside the
// alphabet, at every place.
// Where the byte at offset i of a 32-bit word lies in its value.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr unsigned byteShift(unsigned i) { return 24 - 8 * i; }
#else
constexpr unsigned byteShift(unsigned i) { return 8 * i; }
#endif

struct Base64Sextets
{
  static constexpr uint32_t foreign = (uint32_t)0x80 << byteShift(3);
  uint32_t at[4][256];
  // The six bits of each byte as they are, 0x80 for a foreign byte, for the
  // bytes read one by one.
  unsigned char of[256];
  constexpr Base64Sextets() : at(), of()
  {
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char& value : of) value = 0x80;
    for (unsigned v = 0; v < 64; ++v) of[(unsigned char)alphabet[v]] = (unsigned char)v;
    for (unsigned k = 0; k < 4; ++k) {
      for (uint32_t& value : at[k]) value = foreign;
      for (uint32_t v = 0; v < 64; ++v) {
        // The 24 bits of the group, the first byte's highest, and the three
        // bytes they make.
        uint32_t bits = v << (18 - 6 * k);
        uint32_t word = 0;
        for (unsigned i = 0; i < 3; ++i) word |= ((bits >> (16 - 8 * i)) & 0xFF) << byteShift(i);
        at[k][(unsigned char)alphabet[v]] = word;
      }
    }
  }
};
constexpr Base64Sextets sextets{};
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
    // Texts are nearly all alphabet: whole groups at once while four bytes
    // are left. The word's fourth byte lands where the next group's first
    // will, or past the result: it never passes the EncodedSize bytes, as
    // three bytes out come from four in.
    if (held == 0) {
      for (size_t groups = (size_t)(end - p) / 4; groups > 0; --groups, p += 4) {
        uint32_t group = at[0][p[0]] | at[1][p[1]] | at[2][p[2]] | at[3][p[3]];
        if (group & Base64Sextets::foreign) break;
        memcpy(out, &group, 4);
        out += 3;
      }
      if (p == end) break;
    }
    // Byte by byte up to the end of a group that holds a foreign byte, and
    // the last bytes.
    uint32_t value = sextets.of[*p++];
    if (value & 0x80) continue;
    bits = bits << 6 | value;
    if (++held == 4) {
      out[0] = (unsigned char)(bits >> 16);
      out[1] = (unsigned char)(bits >> 8);
      out[2] = (unsigned char)bits;
      out += 3;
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
  // A count past the text's length (what a negative count comes to as a
  // size) would be the decoder's own inconsistency.
  if (n > EncodedSize) panic("Base64DecodeTolvex : DecodedSizeInternal < 0");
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
