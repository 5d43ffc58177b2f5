// A file's extended attributes (on Linux its ACLs among them), one source
// file per kind of system: what a file written over another must take from
// it, so that a fix does not change who may read it.
#pragma once

#include <string>

// Gives the file open as to every extended attribute of the file open as
// from, and takes from it those that from has not (a folder's default ACL
// that it inherited). To be called once to's owner, group and mode are set:
// setting the mode rewrites an ACL's mask. True when done, or when the file
// system keeps no such attributes; false, with *error saying which and why
// ("cannot copy the extended attribute NAME to TO: REASON"), when one
// cannot be copied or taken away.
bool copyExtendedAttributes(int from, int to, const std::string& toName, std::string* error);
