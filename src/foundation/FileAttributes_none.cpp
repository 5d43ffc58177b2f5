// Systems whose files keep no extended attributes that this program can
// read (the web engine): nothing to copy.
#include "FileAttributes.h"

bool copyExtendedAttributes(int, int, const std::string&, std::string*) { return true; }
