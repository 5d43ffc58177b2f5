// The places of the findings, on every e2e fixture and example: a key's
// range is the text between <key> and </key>, a value's range is a whole
// element or a text between tags, a reader's stop is a point, and lines and
// columns agree with the offsets. Recording places changes no finding.
#include <dirent.h>
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Report.h"

namespace {

// Runs the check over the plist files of two folders and holds the places it reports against the
// bytes of each file. The files are gathered here in sorted order, since readdir promises none,
// and a folder that cannot be opened is passed over. Each file is checked with places and without,
// and the findings must match one by one; then each range is cut out of the text and judged by its
// kind. A second test builds texts around keys that look like parts of a message and asks for
// their paths, lines and ranges.
std::vector<std::string> fixtures()
{
  std::vector<std::string> files;
  for (const char* folder : { "/../tests/e2e/", "/../examples/" }) {
    std::string dir = std::string(ORDALINT_SOURCE_DIR) + folder;
    DIR* d = opendir(dir.c_str());
    if (d == NULL) continue;
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // The name must be longer than the suffix, which also keeps size() - 6 from wrapping below
      // zero.
      if (name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0) files.push_back(dir + name);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Line and column of offset, counted afresh.
SourcePoint counted(const std::string& text, uint32_t offset)
{
  SourcePoint point;
  point.line = 1;
  point.column = 1;
  point.offset = offset;
  for (uint32_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') ++point.line, point.column = 1;
    else ++point.column;
  }
  return point;
}

// Line and column are derived from the point's own offset, so this shows that the three agree, not
// that the place is the right one; the slices cut out below judge that.
void expectPoint(const std::string& text, const SourcePoint& point)
{
  SourcePoint want = counted(text, point.offset);
  EXPECT_EQ(point.line, want.line);
  EXPECT_EQ(point.column, want.column);
}

// A whole element: <name ...> ... </name>, or <name .../>.
bool isElement(const std::string& slice)
{
  if (slice.size() < 3 || slice[0] != '<' || slice.back() != '>') return false;
  // The first '>' must also be the last byte, or an opening tag followed by an empty element would
  // pass as a single empty element.
  if (slice.compare(slice.size() - 2, 2, "/>") == 0 && slice.find('>') == slice.size() - 1) return true;
  // The slice ends with '>', so the search finds something and nameEnd is never npos. A lone
  // closing tag yields an empty name and fails the comparison below.
  size_t nameEnd = slice.find_first_of(" \t\r\n/>", 1);
  std::string name = slice.substr(1, nameEnd - 1);
  std::string closing = "</" + name + ">";
  return slice.size() >= closing.size() && slice.compare(slice.size() - closing.size(), closing.size(), closing) == 0;
}

TEST(FindingPlaces, SliceTheFileToKeysElementsAndTexts)
{
  std::vector<std::string> files = fixtures();
  // fixtures() says nothing about a folder it could not open; without this bound the loops could
  // run over no files and still pass.
  ASSERT_GT(files.size(), 50u);
  size_t keys = 0, elements = 0, texts = 0, stops = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    CheckOptions options;
    options.keepText = true;
    Report report = checkFile(file.c_str(), options);
    CheckOptions plain;
    plain.findPlaces = false;
    Report without = checkFile(file.c_str(), plain);
    // A mismatch must end the test here, because the loop below uses one index for both lists.
    ASSERT_EQ(report.findings.size(), without.findings.size());
    const std::string& text = report.text();
    // The offset of the first markup finding, or UINT32_MAX if there is none. It is needed before
    // the main loop, since the judgement of an element's range depends on where the read stopped.
    uint32_t stop = UINT32_MAX;
    for (const Finding& f : report.findings) {
      if (f.kind == FindingKind::Markup && stop == UINT32_MAX) stop = report.stop(f).start.offset;
    }
    for (size_t i = 0; i < report.findings.size(); ++i) {
      const Finding& f = report.findings[i];
      SCOPED_TRACE(std::string(f.text()));
      EXPECT_EQ(f.text(), without.findings[i].text());
      EXPECT_EQ(f.severity, without.findings[i].severity);
      EXPECT_EQ(f.rule(), without.findings[i].rule());
      SourceRange range = report.range(f);
      SourceRange key = report.keyRange(f);
      if (!key.empty()) {
        ++keys;
        expectPoint(text, key.start);
        expectPoint(text, key.end);
        // The opening key tag is five bytes long, and offsets are unsigned: a smaller one would
        // wrap in the subtraction below.
        ASSERT_GE(key.start.offset, 5u);
        EXPECT_EQ(text.substr(key.start.offset - 5, 5), "<key>");
        EXPECT_EQ(text.substr(key.end.offset, 6), "</key>");
        if (f.rule() == "unknown-key") {
          EXPECT_EQ(text.substr(key.start.offset, key.end.offset - key.start.offset), f.argumentText(MessageRole::Key));
        }
      }
      if (f.kind == FindingKind::Markup) {
        ++stops;
        ASSERT_FALSE(range.empty());
        EXPECT_EQ(range.start.offset, range.end.offset);
        expectPoint(text, range.start);
        // Where its text points.
        EXPECT_EQ(range.start.line, f.line);
        if (f.column > 0) {
          EXPECT_EQ(range.start.column, f.column);
        }
        continue;
      }
      if (range.empty()) {
        EXPECT_TRUE(key.empty()) << "a key's finding names its value";
        continue;
      }
      expectPoint(text, range.start);
      expectPoint(text, range.end);
      ASSERT_LE(range.start.offset, range.end.offset);
      std::string slice = text.substr(range.start.offset, range.end.offset - range.start.offset);
      if (!slice.empty() && slice[0] == '<') {
        ++elements;
        // Unless the read stopped inside it: then it ends where it stopped.
        bool cut = stop != UINT32_MAX && range.end.offset <= stop &&
                   text.find_first_not_of(" \t\r\n", range.end.offset) >= stop;
        // cut holds when nothing but white space lies between the range's end and the stop; such
        // an element may lack the closing tag that isElement looks for.
        EXPECT_TRUE(isElement(slice) || cut) << slice;
      } else {
        // An empty slice counts as a text too, lying between the two tags of an empty element. The
        // bytes on either side show that the range takes in the whole text, white space included.
        ++texts;
        EXPECT_EQ(slice.find('<'), std::string::npos) << slice;
        EXPECT_EQ(text[range.start.offset - 1], '>');
        EXPECT_EQ(text[range.end.offset], '<');
      }
    }
  }
  // Each kind of place is met on the fixtures.
  EXPECT_GT(keys, 50u);
  EXPECT_GT(elements, 50u);
  EXPECT_GT(texts, 10u);
  EXPECT_GT(stops, 10u);
}

} // namespace

namespace {

// Keys that hold a form's own words: each finding names its key by its
// arguments, whatever the key holds.
TEST(FindingPlaces, TreacherousKeysKeepTheirPaths)
{
  const char* const keys[] = {
    "Foo\nError: x", "a\rb", "q\"uote'", "a for tag 'b", "at line 12", "k:12'", "Error: y", "\xFF\xFE", "x/y",
  };
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>";
    text += key;
    text += "</key>\n\t<true/>\n\t<key>Boot</key>\n\t<dict>\n\t\t<key>";
    text += key;
    text += "</key>\n\t\t<integer>1</integer>\n\t</dict>\n</dict>\n</plist>\n";
    Report report = checkConfig(text.c_str(), text.size(), "t.plist");
    ASSERT_EQ(report.findings.size(), 2u);
    const char* parents[] = { "", "/Boot" };
    for (size_t i = 0; i < 2; ++i) {
      const Finding& f = report.findings[i];
      EXPECT_EQ(f.severity, Severity::Warning);
      EXPECT_EQ(f.rule(), "unknown-key");
      // A slash inside the key is not escaped: x/y under Boot gives /Boot/x/y.
      EXPECT_EQ(f.path(), std::string(parents[i]) + "/" + key);
      EXPECT_EQ(f.argumentText(MessageRole::Key), key);
      EXPECT_EQ(f.line, i == 0 ? 4 : 8 + (strchr(key, '\n') != NULL ? 1 : 0));
      SourceRange k = report.keyRange(f);
      EXPECT_EQ(text.substr(k.start.offset, k.end.offset - k.start.offset), key);
    }
  }
}

} // namespace
