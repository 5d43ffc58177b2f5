// Base64 decoding of <data> text. Every byte outside the standard alphabet
// (padding, white space, line breaks included) is skipped, so any text
// decodes, possibly to nothing.
#pragma once

#include <stddef.h>

// Decoded bytes, owned by the caller and released with FreePool, or null when
// nothing was decoded. *DecodedSize (when given) receives the byte count; it
// is left as it is for a null or empty text and set to 0 otherwise when the
// result is null. A result has room for EncodedSize bytes, which the caller
// may use for a later decode.
unsigned char* Base64DecodeTolvex(const char* EncodedData, size_t EncodedSize, size_t* DecodedSize);
// The same over a NUL-terminated text; null for a null text.
unsigned char* Base64DecodeTolvex(const char* EncodedData, size_t* DecodedSize);

// Decodes EncodedSize bytes into Decoded (room for at least EncodedSize
// bytes): every four bytes of the alphabet give three bytes, a last group of
// two or three gives one or two, a last single one nothing. Returns the
// number of decoded bytes.
size_t base64DecodeInto(const char* EncodedData, size_t EncodedSize, unsigned char* Decoded);
