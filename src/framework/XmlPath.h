// The tag path of a value being read ("/ACPI/DSDT/Patches[3]/Find"): a chain
// of components that live on the stack as long as the reading of their value,
// formatted only when a message asks for its text. Paths are made for every
// key and element, messages for few of them.
#pragma once

#include <stddef.h>

#include "XString.h"

class XmlPath
{
public:
  // How a component joins its parent's text, as each reader always wrote it:
  //  DictValue  the value of a dictionary's key: the parent (copied as
  //             XString8::strcpy copies an owned non-ASCII text), '/', the key
  //             as "%.*s" prints it;
  //  DictEntry  the same entry when it is validated: the parent's bytes as
  //             they are, '/', the key as "%.*s" prints it,
  //             S8Printf("%s/%.*s", parent, keyLength, key);
  //  PairValue  the value of a free key: the parent's bytes, '/', the key to
  //             its NUL, S8Printf("%s/%s", parent, key);
  //  Element    an array's element: the parent (copied as an XString8 copy
  //             copies it), then S8Printf("[%zu]", index).
  enum Kind { Text, DictValue, DictEntry, PairValue, Element };

  // A path given as text (the root); the text outlives the path.
  XmlPath(const XString8& text) : m_parent(NULL), m_kind(Text), m_key(NULL), m_keyLength(0), m_index(0), m_given(&text), m_text(NULL) {}
  // A DictEntry's key length that is the key's utf8_size_of_utf8_string,
  // worked out only when the text is.
  static constexpr size_t keyToMeasure = (size_t)-1;

  // A key's component; the key's bytes outlive the path.
  XmlPath(const XmlPath& parent, Kind kind, const char* key, size_t keyLength)
    : m_parent(&parent), m_kind(kind), m_key(key), m_keyLength(keyLength), m_index(0), m_given(NULL), m_text(NULL)
  {
  }
  // An element's component.
  XmlPath(const XmlPath& parent, size_t index)
    : m_parent(&parent), m_kind(Element), m_key(NULL), m_keyLength(0), m_index(index), m_given(NULL), m_text(NULL)
  {
  }
  // Most paths are never formatted: their text, when there is one, is on the
  // heap, let go of out of line so that the test stays small enough to inline.
  ~XmlPath()
  {
    if (m_text != NULL) deleteText();
  }
  // The same parent, another key: a walk keeps one path for all its entries.
  void aim(Kind kind, const char* key, size_t keyLength)
  {
    if (m_text != NULL) {
      deleteText();
      m_text = NULL;
    }
    m_kind = kind;
    m_key = key;
    m_keyLength = keyLength;
  }
  XmlPath(const XmlPath&) = delete;
  XmlPath& operator=(const XmlPath&) = delete;

  // The text, formatted at the first call and kept.
  const XString8& text() const
  {
    if (m_kind == Text) return *m_given;
    if (m_text != NULL) return *m_text;
    return formatText();
  }
  const char* c_str() const { return text().c_str(); }

private:
  const XString8& formatText() const;
  void deleteText() const;

  const XmlPath* m_parent;
  Kind m_kind;
  const char* m_key;
  size_t m_keyLength;
  size_t m_index;
  const XString8* m_given;
  mutable XString8* m_text;
};
