// ordalint: validates one boot loader configuration file and prints what it found.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ConfigPlist.h"

// Lines and columns are counted in 32 bits. The end of a file of n bytes can
// be at column n + 1 (one long line) or on line n + 1 (only line feeds), so n
// must stay below 2^31 - 1 for every position to be named exactly.
static const long long maxFileSize = 0x7FFFFFFEll;

// The buffer the file is read into. A large file's text, its copy and its
// tree take a few times its size, and faulting that in page by page costs
// about as much as the check itself. So the heap is grown once for all of it
// (the freed read buffer is then reused for the tree) and asked for huge
// pages. When that much cannot be had, the buffer is allocated as usual.
static char* allocate_read_buffer(size_t size)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (size >= ((size_t)8 << 20)) {
    size_t pad = size > INT_MAX / 6 ? INT_MAX : size * 6;
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, (int)pad);
    mallopt(M_TOP_PAD, (int)pad);
    char* heapStart = (char*)sbrk(0);
    char* buffer = (char*)malloc(size + 1);
    mallopt(M_TOP_PAD, 128 * 1024);
    if (buffer != NULL) {
      const uintptr_t huge = (uintptr_t)2 << 20;
      uintptr_t from = ((uintptr_t)heapStart + huge - 1) & ~(huge - 1);
      uintptr_t to = (uintptr_t)sbrk(0) & ~(huge - 1);
      if (to > from) madvise((void*)from, to - from, MADV_HUGEPAGE);
      return buffer;
    }
    mallopt(M_MMAP_MAX, 65536);
  }
#endif
  return (char*)malloc(size + 1);
}

// Reads exactly len bytes; -1 when read fails or the file ends early.
ssize_t read_all(int fd, void* buf, size_t len)
{
  if (len == 0) return 0;
  size_t total = 0;
  for (;;) {
    size_t request = len - total;
    if (request > 65536) request = 65536;
    ssize_t got = read(fd, (char*)buf + total, request);
    if (got == -1) return -1;
    if (got == 0) return -1;
    total += (size_t)got;
    if (total == len) return (ssize_t)len;
  }
}

int main(int argc, char** argv)
{
  setlocale(LC_ALL, "en_US");
  if (argc != 2) {
    fprintf(stderr, "Usage Ordalint path_to_config.plist\n");
    return -1;
  }
  const char* path = argv[1];
  struct stat st;
  if (stat(path, &st) != 0) {
    fprintf(stderr, "Cannot stat file '%s'\n", path);
    return 1;
  }
  if ((long long)st.st_size > maxFileSize) {
    fprintf(stderr, "Cannot check file '%s': it is %lld bytes long, more than the 2147483646 bytes a configuration may have\n",
            path, (long long)st.st_size);
    return 1;
  }
  size_t size = (size_t)st.st_size;
  char* buffer = allocate_read_buffer(size);
  if (buffer == NULL) {
    fprintf(stderr, "Cannot allocate %zu bytes to read file '%s'\n", size + 1, path);
    return 1;
  }
  // Non-blocking, so that a FIFO without a writer cannot hang the check.
  int fd = open(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    fprintf(stderr, "Cannot open file '%s'. Errno %s\n", path, strerror(errno));
    free(buffer);
    return 1;
  }
  if (read_all(fd, buffer, size) != (ssize_t)size) {
    fprintf(stderr, "Cannot read file '%s'. Errno %s\n", path, strerror(errno));
    close(fd);
    free(buffer);
    return 1;
  }
  close(fd);
  buffer[size] = 0;

  int status;
  {
    // The tree of a large file holds millions of objects: deleting them one
    // by one costs more than a tenth of the check, and the process ends right
    // after. Kept reachable, so leak checkers do not count them.
    static ConfigPlist* const configPlistObject = new ConfigPlist;
    static XmlLiteParser* const parserObject = new XmlLiteParser;
    ConfigPlist& configPlist = *configPlistObject;
    XmlLiteParser& parser = *parserObject;
    // The parser's copy is the second buffer of the file's size.
    if (!parser.tryInit(buffer, size)) {
      fprintf(stderr, "Cannot allocate %zu bytes to read file '%s'\n", size + 1, path);
      free(buffer);
      return 1;
    }
    free(buffer);
    bool ok = configPlist.parse(&parser, XString8());
    const XObjArray<XmlParserMessage>& messages = parser.getMessages();
    for (size_t i = 0; i < messages.size(); ++i) {
      const XmlParserMessage& message = messages[i];
      printf("%s: %s\n", message.type == 1 ? "Error" : "Warning", message.msg.c_str());
    }
    if (ok && messages.size() == 0) puts("Your plist looks so wonderful. Well done!");
    status = ok ? 0 : 1;
  }
  // A report that could not be written (a full disk) must not pass for a success.
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "Cannot write the report to standard output. Errno %s\n", strerror(errno));
    return 1;
  }
  return status;
}
