// Firmware-style services (pool memory, wide strings, number conversion,
// debug output, status texts) for a hosted program, over the C library.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "PlatformWide.h"

typedef uint64_t EFI_STATUS;

#ifndef EFI_SUCCESS
#define EFI_SUCCESS ((EFI_STATUS)0)
#endif
#ifndef EFI_INVALID_PARAMETER
#define EFI_INVALID_PARAMETER ((EFI_STATUS)0x8000000000000002ULL)
#endif

// Memory. Blocks come from malloc/realloc and go back with FreePool.
void* AllocatePool(uint64_t AllocationSize);
void* AllocateZeroPool(uint64_t AllocationSize);
void* ReallocatePool(uint64_t OldSize, uint64_t NewSize, void* OldBuffer);
void FreePool(void* Buffer);
void ZeroMem(void* Buffer, uint64_t Length);
void* SetMem(void* Buffer, uint64_t Length, uint8_t Value);
void* CopyMem(void* Destination, const void* Source, uint64_t Length);

// Wide strings (wchar_t is 32 bits, or 16 on Windows).
uint64_t StrLen(const wchar_t* String);
uint64_t StrLen(const char16_t* String);
wchar_t* StrStr(const wchar_t* String, const wchar_t* SearchString);
// Heap copy including the terminating 0; the caller frees it with FreePool.
// Null when String is null or the allocation fails.
wchar_t* EfiStrDuplicate(const wchar_t* String);

// Numbers from 8-bit text, read with sscanf (leading white space skipped,
// sign accepted, stops at the first byte not part of the number).
// *EndPointer, when given, is set after the last byte of the number, or to
// String when no number was read.
EFI_STATUS AsciiStrDecimalToUintnS(const char* String, char** EndPointer, uint64_t* Data);
uint64_t AsciiStrDecimalToUintn(const char* String);
uint64_t AsciiStrHexToUintn(const char* String);

// Output.
void DebugLog(int64_t DebugMode, const char* FormatString, ...) __attribute__((format(printf, 2, 3)));
int PauseForKey(const wchar_t* msg);

// Text of a status in a shared buffer that every call overwrites; not
// thread-safe.
extern char efiStrError_buf[40];
const char* efiStrError(EFI_STATUS Status);
