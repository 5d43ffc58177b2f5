// Extended attributes over Linux's calls. POSIX ACLs are the attributes
// system.posix_acl_access and system.posix_acl_default, copied as the
// others are, so no ACL library is needed.
#include "FileAttributes.h"

#include <errno.h>
#include <string.h>
#include <sys/xattr.h>

#include <vector>

namespace {

// The names (each NUL-terminated) of the attributes of fd; false with *why.
bool attributeNames(int fd, std::vector<char>* names, int* why)
{
  for (;;) {
    ssize_t size = flistxattr(fd, NULL, 0);
    if (size < 0) {
      *why = errno;
      return false;
    }
    names->resize((size_t)size);
    if (size == 0) return true;
    ssize_t got = flistxattr(fd, names->data(), names->size());
    if (got >= 0) {
      names->resize((size_t)got);
      return true;
    }
    // Grown since it was measured: measured again.
    if (errno != ERANGE) {
      *why = errno;
      return false;
    }
  }
}

// The value of an attribute; false with *why (ENODATA: it has none).
bool attributeValue(int fd, const char* name, std::vector<char>* value, int* why)
{
  for (;;) {
    ssize_t size = fgetxattr(fd, name, NULL, 0);
    if (size < 0) {
      *why = errno;
      return false;
    }
    value->resize((size_t)size);
    if (size == 0) return true;
    ssize_t got = fgetxattr(fd, name, value->data(), value->size());
    if (got >= 0) {
      value->resize((size_t)got);
      return true;
    }
    if (errno != ERANGE) {
      *why = errno;
      return false;
    }
  }
}

bool listed(const std::vector<char>& names, const char* name)
{
  for (size_t at = 0; at < names.size(); at += strlen(&names[at]) + 1)
    if (strcmp(&names[at], name) == 0) return true;
  return false;
}

// "cannot copy the extended attribute user.x to PATH: REASON"
bool fail(const char* what, const char* name, const std::string& where, int why, std::string* error)
{
  *error = std::string("cannot ") + what + " the extended attribute " + name + " " + where + ": " + strerror(why);
  return false;
}

} // namespace

bool copyExtendedAttributes(int from, int to, const std::string& toName, std::string* error)
{
  std::vector<char> fromNames, toNames, value, present;
  int why = 0;
  if (!attributeNames(from, &fromNames, &why)) {
    // A file system without them (FAT32, an EFI partition's): nothing to keep.
    if (why == ENOTSUP) return true;
    *error = std::string("cannot list the extended attributes of the file: ") + strerror(why);
    return false;
  }
  if (!attributeNames(to, &toNames, &why)) {
    if (why == ENOTSUP && fromNames.empty()) return true;
    *error = "cannot list the extended attributes of " + toName + ": " + strerror(why);
    return false;
  }
  for (size_t at = 0; at < toNames.size(); at += strlen(&toNames[at]) + 1) {
    const char* name = &toNames[at];
    if (!listed(fromNames, name) && fremovexattr(to, name) != 0 && errno != ENODATA)
      return fail("remove", name, "from " + toName, errno, error);
  }
  for (size_t at = 0; at < fromNames.size(); at += strlen(&fromNames[at]) + 1) {
    const char* name = &fromNames[at];
    if (!attributeValue(from, name, &value, &why)) {
      // Gone since it was listed.
      if (why == ENODATA) continue;
      return fail("read", name, "of the file", why, error);
    }
    // One it already has (a security label given by the system) is not set
    // again: setting it may need a privilege that keeping it does not.
    if (attributeValue(to, name, &present, &why) && present == value) continue;
    if (fsetxattr(to, name, value.data(), value.size(), 0) != 0) return fail("copy", name, "to " + toName, errno, error);
  }
  return true;
}
