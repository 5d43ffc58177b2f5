// Owning arrays of strings.
#pragma once

#include "XObjArray.h"
#include "XString.h"

class XString8Array : public XObjArray<XString8>
{
};

class XStringWArray : public XObjArray<XStringW>
{
};

// Without extern, a const at namespace scope would be private to each including source.
extern const XString8Array NullXString8Array;
extern const XStringWArray NullXStringWArray;
