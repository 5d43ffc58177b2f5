/*
 * Pins down how the functions of Platform.h treat ordinary and extreme input: number parsing, the
 * text of a status, pool memory, overlapping copies and wide strings. Each test calls the
 * functions directly and shares no state with the others, except that efiStrError writes to one
 * global buffer. Memory from the pool functions and from EfiStrDuplicate is handed back through
 * FreePool.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "Platform.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, Clang answers through __has_feature. The second test is nested
// because a preprocessor without __has_feature could not parse the call.
#define PLATFORM_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_TEST_ASAN 1
#endif
#endif

namespace {

TEST(PlatformNumbers, DecimalToUintn)
{
  struct Case { const char* in; uint64_t value; };
  // Parsing skips leading spaces and stops at the first byte that is no digit. Text without digits
  // gives 0, so this result alone does not tell "0" from "abc".
  const Case cases[] = {
    {"42abc", 42}, {"abc", 0}, {"", 0}, {"   ", 0}, {"  17", 17},
    {"18446744073709551615", UINT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiStrDecimalToUintn(c.in), c.value) << c.in;
}

TEST(PlatformNumbers, DecimalToUintnOfNullPanics)
{
  // A death test matches what the child writes to standard error, so standard output is sent there
  // before the call.
  EXPECT_EXIT({ dup2(2, 1); AsciiStrDecimalToUintn(nullptr); },
              ::testing::ExitedWithCode(1), "AsciiStrDecimalToUintn : !String");
}

TEST(PlatformNumbers, DecimalToUintnS)
{
  struct Case { const char* in; EFI_STATUS status; uint64_t value; size_t end; };
  // The end member is an offset into the input: " 42x" stops at 3, on the x. On an error, and for
  // white space alone, it is 0, the start of the input.
  const Case cases[] = {
    {"7", EFI_SUCCESS, 7, 1},
    {" 42x", EFI_SUCCESS, 42, 3},
    {"abc", EFI_INVALID_PARAMETER, 0, 0},
    {"-", EFI_INVALID_PARAMETER, 0, 0},
    {"", EFI_SUCCESS, 0, 0},           // nothing but white space is not an error
    {" \t\n", EFI_SUCCESS, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that the function writes 0 even when it fails.
    uint64_t value = 99;
    char* end = nullptr;
    EXPECT_EQ(AsciiStrDecimalToUintnS(c.in, &end, &value), c.status) << c.in;
    EXPECT_EQ(value, c.value) << c.in;
    EXPECT_EQ(end, c.in + c.end) << c.in;
  }
  uint64_t value = 99;
  EXPECT_EQ(AsciiStrDecimalToUintnS(nullptr, nullptr, &value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(AsciiStrDecimalToUintnS("5", nullptr, &value), EFI_SUCCESS);
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(AsciiStrDecimalToUintnS("5", nullptr, nullptr), EFI_INVALID_PARAMETER);
}

TEST(PlatformNumbers, HexToUintn)
{
  struct Case { const char* in; uint64_t value; };
  // The "0x" is optional and both cases of letter count: "  1aZ" is 1 * 16 + 10 = 26. A null
  // pointer gives the status code itself as the number.
  const Case cases[] = {
    {"ff", 255}, {"0xFF", 255}, {"  1aZ", 26}, {"xyz", 0}, {"", 0},
    {nullptr, EFI_INVALID_PARAMETER},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiStrHexToUintn(c.in), c.value) << (c.in ? c.in : "(null)");
}

TEST(PlatformOutput, EfiStrError)
{
  // The result points to the shared buffer, so its text must be checked before the next call
  // overwrites it.
  const char* first = efiStrError(14);
  EXPECT_STREQ(first, "efi error 14(0xe)");
  EXPECT_EQ(first, efiStrError_buf);
  // The largest status needs more than the buffer: cut to 39 characters.
  const char* second = efiStrError(EFI_INVALID_PARAMETER);
  EXPECT_EQ(second, first);
  // The full text has 49 characters; the cut falls after seven of the sixteen hexadecimal digits.
  EXPECT_STREQ(second, std::string("efi error 9223372036854775810(0x8000000000000002)").substr(0, 39).c_str());
}

TEST(PlatformMemory, AllocationAndFill)
{
  unsigned char* p = (unsigned char*)AllocateZeroPool(64);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0) << i;
  // The length comes before the value, the other way round from memset.
  EXPECT_EQ(SetMem(p, 10, 0xAB), p);
  EXPECT_EQ(p[9], 0xAB);
  EXPECT_EQ(p[10], 0);
  ZeroMem(p, 5);
  EXPECT_EQ(p[4], 0);
  EXPECT_EQ(p[5], 0xAB);
  // The old size comes first, then the new one. The result replaces p, since the block may have
  // moved.
  p = (unsigned char*)ReallocatePool(64, 128, p);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[5], 0xAB);  // contents kept
  FreePool(p);

  void* fresh = ReallocatePool(0, 16, nullptr);  // behaves as AllocatePool
  ASSERT_NE(fresh, nullptr);
  memset(fresh, 1, 16);
  FreePool(fresh);
}

TEST(PlatformMemory, ZeroPoolFailureGivesNull)
{
#ifdef PLATFORM_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer aborts on impossible allocations";
#else
  EXPECT_EQ(AllocateZeroPool(SIZE_MAX), nullptr);
#endif
}

TEST(PlatformMemory, CopyMemOverlaps)
{
  char forward[] = "abcdefgh";
  // The destination comes first. A plain front-to-back copy would read bytes it had already
  // overwritten and give "abababah".
  EXPECT_EQ(CopyMem(forward + 2, forward, 5), forward + 2);
  EXPECT_STREQ(forward, "ababcdeh");
  char backward[] = "abcdefgh";
  // The overlap in the other direction, which a back-to-front copy would spoil.
  CopyMem(backward, backward + 2, 5);
  EXPECT_STREQ(backward, "cdefgfgh");
}

TEST(PlatformWideStrings, LengthSearchDuplicate)
{
  const wchar_t* s = L"boot\u00e9 entry";
  EXPECT_EQ(StrLen(s), 11u);
  EXPECT_EQ(StrLen(L""), 0u);
  EXPECT_EQ(StrLen(u"abc"), 3u);
  EXPECT_EQ(StrStr(s, L"entry"), s + 6);
  EXPECT_EQ(StrStr(s, L"exit"), nullptr);
  EXPECT_EQ(wcsncmp_fixed(s, L"booty", 4), 0);
  // The first four characters agree, so the fifth decides: 0xE9 against 0x79.
  EXPECT_GT(wcsncmp_fixed(s, L"booty", 5), 0);  // U+00E9 sorts after y
  EXPECT_EQ(wcslen_fixed(s), 11u);

  // The copy belongs to the caller and is released with FreePool.
  wchar_t* copy = EfiStrDuplicate(s);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, s);
  EXPECT_EQ(wcscmp(copy, s), 0);
  FreePool(copy);
  EXPECT_EQ(EfiStrDuplicate(nullptr), nullptr);
}

}  // namespace
