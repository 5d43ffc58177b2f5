// Micro-benchmarks of the paths the profile of a large configuration points
// at: cursor moves, tag reading, key lookup in a field table, message
// formatting and path building, and one whole array element.
#include <benchmark/benchmark.h>

#include <string>

#include "ConfigPlist.h"
#include "XmlLiteParser.h"

namespace {

// A parser over text, reset to its start for every iteration.
struct ParserOver
{
  XmlLiteParser parser;
  explicit ParserOver(const std::string& text) { parser.init(text.data(), text.size()); }
  void rewind() { parser.restorePosition({ parser.buffer(), 1, 1 }); }
};

void BM_SkipIndentation(benchmark::State& state)
{
  std::string text = "\n" + std::string((size_t)state.range(0), '\t') + "<key>";
  ParserOver p(text);
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.moveForwardUntilSignificant());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(text.size() - 5));
}
BENCHMARK(BM_SkipIndentation)->Arg(4)->Arg(16);

void BM_MoveForwardUntil(benchmark::State& state)
{
  std::string text = std::string((size_t)state.range(0), 'A') + "<";
  ParserOver p(text);
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.moveForwardUntil('<'));
  }
  state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveForwardUntil)->Arg(16)->Arg(256);

void BM_GetNextTag(benchmark::State& state)
{
  ParserOver p("<key>\n\t\t\t\t");
  const char* tag;
  size_t tagLength;
  bool opening, closing;
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.getNextTag(&tag, &tagLength, &opening, &closing));
  }
}
BENCHMARK(BM_GetNextTag);

void BM_GetNextTagSelfClosing(benchmark::State& state)
{
  ParserOver p("<true/>\n\t\t\t\t");
  const char* tag;
  size_t tagLength;
  bool opening, closing;
  for (auto _ : state) {
    p.rewind();
    p.parser.getNextTag(&tag, &tagLength, &opening, &closing);
    benchmark::DoNotOptimize(p.parser.getNextTag(&tag, &tagLength, &opening, &closing));
  }
}
BENCHMARK(BM_GetNextTagSelfClosing);

void BM_GetKeyTagValue(benchmark::State& state)
{
  ParserOver p("<key>MatchOS</key>\n\t\t\t\t<string>10.15.x</string>");
  const char* text;
  size_t length;
  XmlParserPosition pos;
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.getKeyTagValue(&text, &length, &pos, true));
  }
}
BENCHMARK(BM_GetKeyTagValue);

// One value element in each of the shapes most values have, then the
// indentation before the next key.
void BM_GetSimpleTag(benchmark::State& state)
{
  static const char* const shapes[] = { "<string>10.15.x</string>", "<data>AAECAwQFBgc=</data>", "<false/>",
                                        "<integer>42</integer>", "<string>a b\t</string>" };
  ParserOver p(std::string(shapes[state.range(0)]) + "\n\t\t\t\t<key>");
  const char* tag;
  size_t tagLength;
  const char* text;
  size_t length;
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.getSimpleTag(&tag, &tagLength, &text, &length, NULL, true));
  }
}
BENCHMARK(BM_GetSimpleTag)->DenseRange(0, 4);

// An unknown key's value skipped: a small array of scalars.
void BM_SkipValue(benchmark::State& state)
{
  ParserOver p("<array>\n\t\t<integer>1</integer>\n\t\t<string>two</string>\n\t\t<false/>\n\t</array>\n\t<key>");
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.skipNextTag());
  }
}
BENCHMARK(BM_SkipValue);

void BM_LookAheadThenRead(benchmark::State& state)
{
  // What a dictionary does before every key.
  ParserOver p("<key>MatchOS</key>\n\t\t\t\t<string>10.15.x</string>");
  const char* text;
  size_t length;
  XmlParserPosition pos;
  for (auto _ : state) {
    p.rewind();
    benchmark::DoNotOptimize(p.parser.nextTagIsDictEnd());
    benchmark::DoNotOptimize(p.parser.getKeyTagValue(&text, &length, &pos, true));
  }
}
BENCHMARK(BM_LookAheadThenRead);

// The lookup of a key in a 31-entry table (the Quirks section has one of the
// largest), as the dictionary walk does it, with the value read when found
// (the unknown key finds none).
void BM_KeyLookup(benchmark::State& state)
{
  static const char* const keys[] = { "AvoidRuntimeDefrag", "XhciPortLimit", "xhciportlimit", "Unknown" };
  const char* key = keys[state.range(0)];
  size_t keyLength = strlen(key);
  Quirks_Class quirks;
  Quirks_Class::Table table;
  const XmlFieldIndex<XmlDictField>* index = quirks.tableAndIndex(&table);
  ParserOver p("<true/>\n");
  XString8 path = S8Printf("/Quirks/%s", key);
  for (auto _ : state) {
    p.rewind();
    size_t at = index->find(table.m_first, table.m_count, key, keyLength);
    if (at < table.m_count) {
      XmlAbstractType& value = table.m_first[at].m_value;
      value.parseFromXmlLite(&p.parser, path, true);
      value.reset();
    }
    benchmark::DoNotOptimize(at);
  }
}
BENCHMARK(BM_KeyLookup)->DenseRange(0, 3);

void BM_FormatUnknownKey(benchmark::State& state)
{
  XString8 path = S8Printf("%s", "/KernelAndKextPatches/KextsToPatch[1234]");
  const char* key = "Commment";
  for (auto _ : state) {
    XString8 message = S8Printf("Unknown key '%s/%.*s:%d'. Skipped.", path.c_str(), 8, key, 123456);
    benchmark::DoNotOptimize(message.c_str());
  }
}
BENCHMARK(BM_FormatUnknownKey);

void BM_FormatLongText(benchmark::State& state)
{
  // Many chunks of 200 bytes: the growth of the string must stay linear.
  std::string text((size_t)state.range(0), 'k');
  for (auto _ : state) {
    XString8 message = S8Printf("Unknown key '%s'. Skipped.", text.c_str());
    benchmark::DoNotOptimize(message.c_str());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatLongText)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_CopyPath(benchmark::State& state)
{
  XString8 path = S8Printf("%s", "/KernelAndKextPatches/KextsToPatch[1234]/MatchOS");
  for (auto _ : state) {
    XString8 copy = path;
    benchmark::DoNotOptimize(copy.c_str());
  }
}
BENCHMARK(BM_CopyPath);

// One KextsToPatch entry read whole, from its <dict> to its </dict>.
void BM_ParseKextPatch(benchmark::State& state)
{
  std::string text =
      "<dict>\n"
      "\t\t\t\t<key>Name</key>\n\t\t\t\t<string>AppleHDA</string>\n"
      "\t\t\t\t<key>Comment</key>\n\t\t\t\t<string>Patch 17: enable HDMI audio</string>\n"
      "\t\t\t\t<key>Disabled</key>\n\t\t\t\t<false/>\n"
      "\t\t\t\t<key>Find</key>\n\t\t\t\t<data>xgYAAOsF</data>\n"
      "\t\t\t\t<key>Replace</key>\n\t\t\t\t<data>xgYA6+sF</data>\n"
      "\t\t\t\t<key>Count</key>\n\t\t\t\t<integer>1</integer>\n"
      "\t\t\t\t<key>MatchOS</key>\n\t\t\t\t<string>10.15.x</string>\n"
      "\t\t\t</dict>\n";
  ParserOver p(text);
  XString8 path = S8Printf("%s", "/KernelAndKextPatches/KextsToPatch[0]");
  for (auto _ : state) {
    p.rewind();
    KernelAndKextPatches_KextsToPatch_Class entry;
    benchmark::DoNotOptimize(entry.parseFromXmlLite(&p.parser, path, true));
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}
BENCHMARK(BM_ParseKextPatch);

} // namespace

BENCHMARK_MAIN();
