// In-place decoding of the five predefined XML entities.
#pragma once

#include <stddef.h>

#include "XString.h"

class XMLEntity
{
public:
  XString8 name;      // text after the ampersand, semicolon included
  size_t nameLength;  // characters of name
  char value;         // the character it stands for

  // name must be literal text: the entity shares it.
  XMLEntity(const char* entityName, char entityValue);
  XMLEntity(const XString8& entityName, char entityValue);
};

extern const XMLEntity ents[5];

// Replaces every predefined entity of text by its character, in one pass;
// an ampersand that starts no entity is dropped. Numeric references are not
// decoded. Returns text (null for null).
char* XMLDecode(char* text);
