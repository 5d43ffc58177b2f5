#include "b64cdecode.h"

#include <limits.h>
#include <string.h>

extern "C" {
#include <b64/cdecode.h>
}

#include "OutOfMemory.h"
#include "Platform.h"
#include "panic.h"

size_t b64_decode_in_blocks(const char* EncodedData, size_t EncodedSize, unsigned char* Decoded, size_t MaxBlock)
{
  if (MaxBlock == 0 || MaxBlock > (size_t)INT_MAX) MaxBlock = (size_t)INT_MAX;
  base64_decodestate state;
  base64_init_decodestate(&state);
  size_t total = 0;
  while (EncodedSize > 0) {
    size_t block = EncodedSize < MaxBlock ? EncodedSize : MaxBlock;
    // The state carries a partial group (and its pending byte) from one block
    // into the next, which resumes writing where the previous block stopped.
    int DecodedSizeInternal = base64_decode_block(EncodedData, (int)block, (char*)Decoded + total, &state);
    if (DecodedSizeInternal < 0) panic("Base64DecodeTolvex : DecodedSizeInternal < 0");
    total += (size_t)DecodedSizeInternal;
    EncodedData += block;
    EncodedSize -= block;
  }
  return total;
}

unsigned char* Base64DecodeTolvex(const char* EncodedData, size_t EncodedSize, size_t* DecodedSize)
{
  if (EncodedData == NULL || EncodedSize == 0) return NULL;
  // Decoding never yields more bytes than it reads; every byte returned is
  // written by the decoder, so the buffer needs no clearing first.
  unsigned char* DecodedData = (unsigned char*)AllocatePool(EncodedSize);
  // Empty data would pass for the decoded text: no result without the buffer.
  if (DecodedData == NULL) outOfMemory();
  size_t n = b64_decode_in_blocks(EncodedData, EncodedSize, DecodedData, INT_MAX);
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
