#include "xml.h"

XMLEntity::XMLEntity(const char* entityName, char entityValue) : name(), nameLength(0), value(entityValue)
{
  name.takeLiteral(entityName);
  nameLength = name.length();
}

XMLEntity::XMLEntity(const XString8& entityName, char entityValue)
  : name(entityName), nameLength(name.length()), value(entityValue)
{
}

const XMLEntity ents[5] = {
  XMLEntity("quot;", '"'),
  XMLEntity("apos;", '\''),
  XMLEntity("lt;", '<'),
  XMLEntity("gt;", '>'),
  XMLEntity("amp;", '&'),
};

char* XMLDecode(char* text)
{
  if (text == NULL) return NULL;
  const char* in = text;
  char* out = text;
  for (;;) {
    char c = *in;
    if (c != '&') {
      *out++ = c;
      if (c == 0) break;
      ++in;
      continue;
    }
    ++in;  // past the ampersand
    const XMLEntity* match = NULL;
    for (const XMLEntity& e : ents) {
      // Stops at the text's NUL, so a cut-off name never reads past it.
      if (XStringAbstract__ncompare(in, e.name.c_str(), e.nameLength, false) == 0) {
        match = &e;
        break;
      }
    }
    if (match != NULL) {
      *out++ = match->value;
      in += match->nameLength;
      continue;
    }
    // Unknown entity: the ampersand goes, the next byte takes its place.
    char next = *in;
    *out++ = next;
    if (next == 0) break;  // the text ended in an ampersand
    ++in;
  }
  return text;
}
