/*
 * Hands memory, string, number and output calls on to the C library and the wide-string helpers,
 * adding little beyond null checks and result codes. The allocating functions pass a failure back
 * as NULL, so the caller must test for it. The status text buffer is the only state the code here
 * keeps between calls.
 */
#include "Platform.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "panic.h"
#include "unicode_conversions.h"

char efiStrError_buf[40];

void* AllocatePool(uint64_t AllocationSize)
{
  return malloc(AllocationSize);
}

void* AllocateZeroPool(uint64_t AllocationSize)
{
  void* p = malloc(AllocationSize);
  if (p == NULL) return NULL;
  memset(p, 0, AllocationSize);
  return p;
}

// The old size is not needed: realloc knows the block's size.
void* ReallocatePool(uint64_t OldSize, uint64_t NewSize, void* OldBuffer)
{
  (void)OldSize;
  if (OldBuffer == NULL) return malloc(NewSize);
  // When realloc fails it returns NULL and leaves the old block allocated, so the caller must keep
  // OldBuffer until the result is checked.
  return realloc(OldBuffer, NewSize);
}

void FreePool(void* Buffer)
{
  free(Buffer);
}

void ZeroMem(void* Buffer, uint64_t Length)
{
  memset(Buffer, 0, Length);
}

void* SetMem(void* Buffer, uint64_t Length, uint8_t Value)
{
  return memset(Buffer, Value, Length);
}

void* CopyMem(void* Destination, const void* Source, uint64_t Length)
{
  // memmove rather than memcpy, so the two ranges may overlap.
  return memmove(Destination, Source, Length);
}

uint64_t StrLen(const wchar_t* String)
{
  return wchar_size_of_wchar_string(String);
}

uint64_t StrLen(const char16_t* String)
{
  return utf16_size_of_utf16_string(String);
}

wchar_t* StrStr(const wchar_t* String, const wchar_t* SearchString)
{
  return wcsstr_fixed(String, SearchString);
}

wchar_t* EfiStrDuplicate(const wchar_t* String)
{
  if (String == NULL) return NULL;
  size_t units = wcslen_fixed(String) + 1;
  wchar_t* copy = (wchar_t*)AllocatePool(units * sizeof(wchar_t));
  if (copy == NULL) return NULL;
  memcpy(copy, String, units * sizeof(wchar_t));
  return copy;
}

EFI_STATUS AsciiStrDecimalToUintnS(const char* String, char** EndPointer, uint64_t* Data)
{
  if (Data == NULL) return EFI_INVALID_PARAMETER;
  *Data = 0;
  if (String == NULL) return EFI_INVALID_PARAMETER;
  unsigned long long value = 0;
  int consumed = 0;
  int fields = sscanf(String, "%llu%n", &value, &consumed);
  // %n stores how many characters were read, leading white space included, and does not count as a
  // field: " 42x" gives fields 1 and consumed 3, so the end pointer lands on the x.
  if (EndPointer != NULL) *EndPointer = const_cast<char*>(fields == 1 ? String + consumed : String);
  if (fields == 0) return EFI_INVALID_PARAMETER;
  // EOF (nothing but white space) is not an error: the value stays 0.
  if (fields == 1) *Data = value;
  return EFI_SUCCESS;
}

uint64_t AsciiStrDecimalToUintn(const char* String)
{
  if (String == NULL) panic("AsciiStrDecimalToUintn : !String");
  unsigned long long value = 0;
  // Text without a number gives 0, just as "0" does; AsciiStrDecimalToUintnS tells the two apart
  // by its status.
  if (sscanf(String, "%llu", &value) != 1) return 0;
  return value;
}

uint64_t AsciiStrHexToUintn(const char* String)
{
  if (String == NULL) return EFI_INVALID_PARAMETER;
  unsigned long long value = 0;
  if (sscanf(String, "%llx", &value) != 1) return 0;
  return value;
}

void DebugLog(int64_t DebugMode, const char* FormatString, ...)
{
  (void)DebugMode;
  va_list va;
  va_start(va, FormatString);
  vprintf(FormatString, va);
  va_end(va);
}

int PauseForKey(const wchar_t* msg)
{
  // The message is an argument, not the format, so a percent sign in it prints as it is.
  if (msg != NULL) printf("%ls", msg);
  return getchar();
}

const char* efiStrError(EFI_STATUS Status)
{
  snprintf(efiStrError_buf, sizeof(efiStrError_buf), "efi error %llu(0x%llx)",
           (unsigned long long)Status, (unsigned long long)Status);
  return efiStrError_buf;
}
