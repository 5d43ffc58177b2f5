#include "XmlDict.h"

#include <string.h>

// Paths are built on every key, so they are appended directly rather than
// formatted; the bytes are those of the formats in the comments.

static inline unsigned char asciiLower(unsigned char c)
{
  return c >= 'A' && c <= 'Z' ? (unsigned char)(c + 32) : c;
}

// What "%.*s" prints of a key: its bytes up to the length or a NUL.
static size_t printedKeyLength(const char* key, size_t keyLength)
{
  if (key == NULL) return 0;
  int precision = (int)keyLength;
  return precision < 0 ? strlen(key) : strnlen(key, (size_t)precision);
}

// path.S8Catf("/%.*s", keyLength, key)
static void appendKey(XString8* path, const char* key, size_t keyLength)
{
  size_t n = printedKeyLength(key, keyLength);
  path->CheckSize(path->sizeInNativeChars() + 1 + n, 0);
  path->appendRaw("/", 1);
  path->appendRaw(key, n);
}

// *path = S8Printf("%s/%.*s", base, keyLength, key), reusing the buffer of *path.
static void setJoinedKey(XString8* path, const char* base, size_t baseLength, const char* key, size_t keyLength)
{
  path->setRawPieces(base, baseLength, "/", 1, key, printedKeyLength(key, keyLength));
}

namespace {
// Buffers by pointer, so that growing the list leaves the paths of the outer
// levels where they are.
struct ValuePaths
{
  XObjArray<XString8> m_paths;
  size_t m_depth = 0;

  XString8& enter()
  {
    if (m_depth == m_paths.size()) m_paths.AddReference(new XString8, true);
    XString8& path = m_paths[m_depth++];
    path.setEmpty();
    return path;
  }
};
thread_local ValuePaths valuePaths;
}

ValuePath::ValuePath() : path(valuePaths.enter()) {}

ValuePath::~ValuePath() { --valuePaths.m_depth; }

void XmlDict::getFields(XmlDictField** fields, size_t* count)
{
  *fields = NULL;
  *count = 0;
}

void XmlDict::reset()
{
  resetFields(NULL);
}

bool XmlDict::isTheNextTag(XmlLiteParser* parser)
{
  return parser->nextTagIsOpeningTag("dict");
}

bool XmlDict::validate(XmlLiteParser* parser, const XString8& tagPath, const XmlParserPosition& keyPos, bool generateErrors)
{
  return validateFields(parser, tagPath, keyPos, generateErrors, false);
}

XmlAbstractType* XmlDict::parseValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors,
                                                const XmlParserPosition& keyPos, const char* key, size_t keyLength,
                                                bool* found)
{
  *found = false;
  Table table = fields();
  if (table.m_count == 0) panic("Dict '%s' has no field defined", tagPath.c_str());
  // Most names of a table differ from the key at the first letter: that is
  // checked here, the full comparison only where it agrees.
  unsigned char first = keyLength > 0 ? asciiLower((unsigned char)key[0]) : 0;
  for (XmlDictField& field : table) {
    if (keyLength > 0 && asciiLower((unsigned char)field.m_name[0]) != first) continue;
    if (!strnIsEqualIC(key, keyLength, field.m_name)) continue;
    *found = true;
    XmlAbstractType& value = field.m_value;
    if (value.isDefined()) {
      parser->addWarning(generateErrors, S8Printf("Tag '%s:%d' is previously defined. Previous value ignored.", tagPath.c_str(), keyPos.line));
      value.reset();
    }
    value.parseFromXmlLite(parser, tagPath, generateErrors);
    return &value;
  }
  return NULL;
}

XmlAbstractType* XmlDict::parseKeyAndValueFromXmlLite(XmlLiteParser* parser, const XString8& tagPath,
                                                      bool generateErrors, const char** key, size_t* keyLength)
{
  XmlParserPosition keyPos;
  if (!parser->getKeyTagValue(key, keyLength, &keyPos, true)) return NULL;
  // A copy of tagPath (sanitised when owned, shared when not) with the key
  // appended, in one allocation: the copy is never longer than the original,
  // and the same bytes when the path is plain ASCII or shared.
  ValuePath level;
  XString8& valuePath = level.path;
  size_t baseLength = tagPath.sizeInNativeChars();
  if (tagPath.allocatedSize() == 0 || isAllAscii(tagPath.c_str(), baseLength)) {
    valuePath.setRawPieces(tagPath.c_str(), baseLength, "/", 1, *key, printedKeyLength(*key, *keyLength));
  } else {
    valuePath.CheckSize(baseLength + 1 + printedKeyLength(*key, *keyLength), 0);
    valuePath.strcpy(tagPath.c_str());
    appendKey(&valuePath, *key, *keyLength);
  }
  bool found;
  XmlAbstractType* value = parseValueFromXmlLite(parser, valuePath, generateErrors, keyPos, *key, *keyLength, &found);
  if (found) return value;
  if (*keyLength > 0 && (*key)[0] != '#') {
    parser->addWarning(generateErrors, S8Printf("Unknown key '%s/%.*s:%d'. Skipped.", tagPath.c_str(), (int)*keyLength, *key, keyPos.line));
  }
  parser->skipNextTag();
  return value;
}

bool XmlDict::parseFromXmlLite(XmlLiteParser* parser, const XString8& tagPath, bool generateErrors)
{
  resetIfAlreadyDefined(parser, tagPath);
  if (!parser->consumeOpeningTag("dict", generateErrors)) return false;
  setDefined();
  // Validation only reads the path, so one buffer serves every entry.
  XString8 entryPath;
  size_t tagPathLength = tagPath.sizeInNativeChars();
  while (!parser->nextTagIsClosingTag("dict")) {
    XmlParserPosition pos = parser->getPosition();
    const char* key = NULL;
    size_t keyLength = 0;
    XmlAbstractType* value = parseKeyAndValueFromXmlLite(parser, tagPath, generateErrors, &key, &keyLength);
    if (parser->m_xmlParsingError) return false;
    // An entry that consumed nothing without an error would loop forever;
    // only silent probing could get here.
    if (parser->current() == pos.p) return false;
    if (value == NULL || !value->isDefined()) continue;
    setJoinedKey(&entryPath, tagPath.c_str(), tagPathLength, key, keyLength);
    if (!value->validate(parser, entryPath, pos, generateErrors)) value->reset();
  }
  return parser->consumeClosingTag("dict");
}
