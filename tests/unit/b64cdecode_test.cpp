/*
 * Runs Base64DecodeTolvex, with an explicit length and on NUL-terminated text, and compares the
 * bytes and size it gives with known results. A decode that yields bytes returns a buffer the test
 * must release with FreePool; one that yields none returns null. Size often starts at 12345, so
 * that an untouched value can be told from a written zero.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>

#include "OutOfMemory.h"
#include "Platform.h"
#include "b64cdecode.h"

#if defined(__SANITIZE_ADDRESS__)
#define B64_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define B64_TEST_ASAN 1
#endif
#endif

namespace {

const std::string kHelloEncoded = "SGVs\nbG8s\r\nIFdv cmxk\tIQ==";
const std::string kHello = "Hello, World!";

TEST(Base64Decode, DecodesAndSkipsForeignBytes)
{
  struct Case { std::string in; std::string out; };
  // The literal with \x80 is split because the hex escape would otherwise take the F after it as a
  // further digit.
  const Case cases[] = {
    {"TWFu", "Man"},
    {"TWE=", "Ma"},
    {"TQ==", "M"},
    {"TWE", "Ma"},                          // a trailing partial group gives its complete bytes
    {"TW\nFu\r\n", "Man"},
    {kHelloEncoded, kHello},
    {"!TW*Fu=", "Man"},
    {"\xffTW\x80""Fu\xC3\xA9", "Man"},      // bytes above 0x7F are foreign too
    {std::string("TW\0Fu", 5), "Man"},      // the length counts, not a NUL
    {"/+/+", "\xff\xef\xfe"},
  };
  for (const Case& c : cases) {
    size_t size = 12345;
    unsigned char* out = Base64DecodeTolvex(c.in.data(), c.in.size(), &size);
    ASSERT_NE(out, nullptr) << c.in;
    EXPECT_EQ(std::string((const char*)out, size), c.out) << c.in;
    FreePool(out);
  }
}

TEST(Base64Decode, NothingDecodedGivesNullAndZero)
{
  // A lone T carries 6 bits, too few for one byte; the other texts hold no data characters at all.
  const char* texts[] = {"T", "====", " \r\n\t", "!!!!"};
  for (const char* t : texts) {
    size_t size = 12345;
    EXPECT_EQ(Base64DecodeTolvex(t, strlen(t), &size), nullptr) << t;
    EXPECT_EQ(size, 0u) << t;
  }
}

TEST(Base64Decode, NullOrEmptyTextLeavesSizeAlone)
{
  // Unlike text that decodes to nothing, null or empty input must not touch size, so 12345
  // survives all four calls.
  size_t size = 12345;
  EXPECT_EQ(Base64DecodeTolvex(nullptr, 4, &size), nullptr);
  EXPECT_EQ(Base64DecodeTolvex("TWFu", 0, &size), nullptr);
  EXPECT_EQ(Base64DecodeTolvex(nullptr, &size), nullptr);
  EXPECT_EQ(Base64DecodeTolvex("", &size), nullptr);
  EXPECT_EQ(size, 12345u);
}

TEST(Base64Decode, SizePointerIsOptional)
{
  unsigned char* out = Base64DecodeTolvex("TWFu", 4, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(memcmp(out, "Man", 3), 0);
  FreePool(out);
}

TEST(Base64Decode, NulTerminatedForm)
{
  size_t size = 0;
  unsigned char* out = Base64DecodeTolvex(kHelloEncoded.c_str(), &size);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::string((const char*)out, size), kHello);
  FreePool(out);
}

TEST(Base64Decode, FailedAllocationStopsTheCheck)
{
#ifdef B64_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer aborts on impossible allocations";
#else
  // Empty data would pass for the decoded text: the check ends instead, with
  // the line naming the file, and the text is never read.
  size_t size = 12345;
  // EXPECT_EXIT runs the block in a child process, so the exit with code 1 does not end the tests.
  // The %s in the name must come out as written, not be taken as a format.
  EXPECT_EXIT(
    {
      setCheckedFile("odd 100%s.plist");
      Base64DecodeTolvex("TWFu", SIZE_MAX, &size);
    },
    ::testing::ExitedWithCode(1), "^Out of memory while checking file 'odd 100%s\\.plist'\n$");
#endif
}

}  // namespace
