/*
 * Defines two empty constant arrays; the header's extern declarations give them external linkage.
 */
#include "XStringArray.h"

const XString8Array NullXString8Array;
const XStringWArray NullXStringWArray;
