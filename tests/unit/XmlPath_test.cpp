// Lazy tag paths against the builders they replace: each reader wrote its
// path with its own rule (re-encoding an owned non-ASCII parent or not, the
// key to its length, its NUL or its UTF-8 size), and the texts must stay
// those bytes.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "XmlPath.h"

namespace {

size_t printed(const char* key, size_t keyLength)
{
  int precision = (int)keyLength;
  return precision < 0 ? strlen(key) : strnlen(key, (size_t)precision);
}

// The builders as they were written, each into a fresh string (a copy of a
// string would re-encode it: XString8's copies are not byte copies).
void dictValue(XString8* path, const XString8& tagPath, const char* key, size_t keyLength)
{
  size_t baseLength = tagPath.sizeInNativeChars();
  if (tagPath.allocatedSize() == 0 || isAllAscii(tagPath.c_str(), baseLength)) {
    path->setRawPieces(tagPath.c_str(), baseLength, "/", 1, key, printed(key, keyLength));
  } else {
    path->CheckSize(baseLength + 1 + printed(key, keyLength), 0);
    path->strcpy(tagPath.c_str());
    size_t n = printed(key, keyLength);
    path->CheckSize(path->sizeInNativeChars() + 1 + n, 0);
    path->appendRaw("/", 1);
    path->appendRaw(key, n);
  }
}

void dictEntry(XString8* path, const XString8& tagPath, const char* key, size_t keyLength)
{
  path->setRawPieces(tagPath.c_str(), tagPath.sizeInNativeChars(), "/", 1, key, printed(key, keyLength));
}

void pairValue(XString8* path, const XString8& tagPath, const char* key)
{
  path->setRawPieces(tagPath.c_str(), tagPath.sizeInNativeChars(), "/", 1, key, strlen(key));
}

void element(XString8* path, const XString8& tagPath, size_t index)
{
  const XString8 base = tagPath;
  XString8 suffix = S8Printf("[%zu]", index);
  path->setRawPieces(base.c_str(), base.sizeInNativeChars(), suffix.c_str(), suffix.sizeInNativeChars(), NULL, 0);
}

struct Step
{
  XmlPath::Kind kind;
  std::string key; // the key's bytes (keyLength of them), or nothing for an element
  size_t index;
  bool freeKey;    // a DictEntry of a free key: its length measured late
};

std::string bytes(const XString8& s)
{
  return std::string(s.c_str());
}

} // namespace

TEST(XmlPathTest, EveryBuilderKeepsItsBytes)
{
  XString8 owned = S8Printf("/K");
  XString8 ownedUtf8 = S8Printf("/Cl\xc3\xa9");
  XString8 ownedBroken = S8Printf("/K\xff\xc3(x");
  XString8 literal;
  literal.takeLiteral("/L\xe9");
  const XString8* roots[] = { &NullXString8, &owned, &ownedUtf8, &ownedBroken, &literal };

  const std::string nul("Na\0me", 5);
  std::vector<Step> steps = {
    { XmlPath::DictValue, "Name", 0, false },
    { XmlPath::DictValue, nul, 0, false },
    { XmlPath::DictValue, "", 0, false },
    { XmlPath::DictEntry, "Name", 0, false },
    { XmlPath::DictEntry, nul, 0, false },
    { XmlPath::DictEntry, "cl\xc3\xa9", 0, true },
    { XmlPath::DictEntry, "k\xff\xfe", 0, true },
    { XmlPath::PairValue, "cl\xc3\xa9", 0, false },
    { XmlPath::PairValue, "\xe2\x82", 0, false },
    { XmlPath::Element, "", 0, false },
    { XmlPath::Element, "", 12, false },
  };

  for (const XString8* root : roots) {
    for (const Step& first : steps) {
      for (const Step& second : steps) {
        std::vector<std::unique_ptr<XString8>> built;
        const XString8* expected = root;
        std::vector<std::unique_ptr<XmlPath>> chain;
        chain.emplace_back(new XmlPath(*root));
        for (const Step* step : { &first, &second }) {
          const char* key = step->key.c_str();
          size_t keyLength = step->key.size();
          built.emplace_back(new XString8);
          XString8* next = built.back().get();
          switch (step->kind) {
          case XmlPath::DictValue: dictValue(next, *expected, key, keyLength); break;
          case XmlPath::DictEntry:
            dictEntry(next, *expected, key, step->freeKey ? utf8_size_of_utf8_string(key) : keyLength);
            break;
          case XmlPath::PairValue: pairValue(next, *expected, key); break;
          case XmlPath::Element: element(next, *expected, step->index); break;
          case XmlPath::Text: break;
          }
          expected = next;
          if (step->kind == XmlPath::Element) {
            chain.emplace_back(new XmlPath(*chain.back(), step->index));
          } else {
            chain.emplace_back(new XmlPath(*chain.back(), step->kind, key,
                                           step->freeKey ? XmlPath::keyToMeasure : keyLength));
          }
        }
        EXPECT_EQ(bytes(chain.back()->text()), bytes(*expected))
          << "root '" << root->c_str() << "', keys '" << first.key << "' then '" << second.key << "'";
        // Formatted once and kept.
        EXPECT_EQ(chain.back()->c_str(), chain.back()->c_str());
      }
    }
  }
}

// A walk aims one path at each of its keys in turn: each text must be the
// key's own, never the one formatted for the key before.
TEST(XmlPathTest, AimedPathFormatsEachKeyAfresh)
{
  XString8 root = S8Printf("/Cl\xc3\xa9");
  struct Aim
  {
    XmlPath::Kind kind;
    const char* key;
    size_t keyLength;
  };
  const Aim aims[] = {
    { XmlPath::DictValue, "Name", 4 },  { XmlPath::DictEntry, "Name", 4 },
    { XmlPath::DictValue, "Other", 3 }, { XmlPath::DictEntry, "k\xc3\xa9", XmlPath::keyToMeasure },
    { XmlPath::PairValue, "pair", 0 },  { XmlPath::DictValue, "", 0 },
  };
  XmlPath parent(root);
  XmlPath aimed(parent, XmlPath::DictValue, NULL, 0);
  for (const Aim& aim : aims) {
    aimed.aim(aim.kind, aim.key, aim.keyLength);
    XmlPath fresh(parent, aim.kind, aim.key, aim.keyLength);
    EXPECT_EQ(bytes(aimed.text()), bytes(fresh.text())) << "key '" << aim.key << "'";
  }
}
