// The writers over hand-made reports: what each format makes of texts and
// paths that are not plain, and the large-file read's success path.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FileUri.h"
#include "ReadFile.h"
#include "ReadStream.h"
#include "Report.h"
#include "Writers.h"
#include "test_support.h"

namespace {

// A report of one finding made as the check makes it: recorded by a parser
// from its row, places and all, and taken over.
template <typename... Args> Report oneFinding(const std::string& path, MessageId id, Args... args)
{
  Report report;
  report.path = path;
  XmlLiteParser parser;
  parser.init("", 0);
  parser.recordPlaces(true);
  parser.recordMessage(id, NULL, 0, args...);
  report.adoptMessages(parser.takeMessages());
  return report;
}

Report oneFinding(const std::string& path, const std::string& text)
{
  return oneFinding(path, MessageId::Other, text.c_str());
}

// "Unknown key '/KEY:LINE'. Skipped."
Report unknownKey(const std::string& path, const std::string& key, int line)
{
  return oneFinding(path, MessageId::UnknownKey, "", (int)key.size(), key.c_str(), line);
}

// The "text" member of the one finding, as the JSON writer puts it.
std::string jsonText(const std::string& text)
{
  Report report = oneFinding("p", text);
  std::string out;
  writeJson(&report, 1, out);
  size_t at = out.find("\"text\":");
  size_t end = out.find(",\"line\":", at);
  return out.substr(at + 7, end - at - 7);
}

TEST(ReportWriters, JsonStringsKeepEveryByte)
{
  struct Case
  {
    std::string text, json;
  };
  const Case cases[] = {
    { "plain", "\"plain\"" },
    { "q\"b\\s/", "\"q\\\"b\\\\s/\"" },
    { "\n\r\t\b\f\x01\x1f\x7f", "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\"" },
    { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"" },
    // Not UTF-8: each byte on its own as a lone low surrogate.
    { "a\xff" "b\x80", "\"a\\udcffb\\udc80\"" },
    { "\xc3", "\"\\udcc3\"" },                            // cut short
    { "\xc0\xaf", "\"\\udcc0\\udcaf\"" },                 // overlong
    { "\xed\xa0\x80", "\"\\udced\\udca0\\udc80\"" },      // a surrogate encoded
    { "\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\"" }, // above U+10FFFF
    { "\xe2\x82", "\"\\udce2\\udc82\"" },
  };
  for (const Case& c : cases) EXPECT_EQ(jsonText(c.text), c.json) << c.text;
}

TEST(ReportWriters, DocumentsForEachOutcome)
{
  Report reports[2];
  reports[0] = oneFinding("a b.plist", MessageId::EndOfFile, 1, 1);
  reports[0].findings[0].severity = Severity::Error;
  reports[0].findings[0].setPlaces({ 0, 0, XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset });
  reports[0].indexLines("");
  reports[0].outcome = Outcome::Stopped;
  reports[1].path = "gone";
  reports[1].outcome = Outcome::CannotStat;
  reports[1].refusal = "Cannot stat file 'gone'";

  std::string json;
  writeJson(reports, 2, json);
  EXPECT_EQ(json,
            "[\n"
            "{\"path\":\"a b.plist\",\"outcome\":\"stopped\",\"readToEnd\":false,\"status\":1,\"findings\":[\n"
            "  {\"severity\":\"error\",\"kind\":\"markup\",\"rule\":\"end-of-file\","
            "\"text\":\"Unexpected end of file at line 1 col 1\\n\",\"line\":1,\"column\":1,"
            "\"range\":{\"start\":{\"line\":1,\"column\":1,\"offset\":0},\"end\":{\"line\":1,\"column\":1,\"offset\":0}},"
            "\"place\":{\"start\":{\"line\":1,\"column\":1,\"offset\":0},\"end\":{\"line\":1,\"column\":1,\"offset\":0}}}]},\n"
            "{\"path\":\"gone\",\"outcome\":\"cannot-stat\",\"readToEnd\":false,\"status\":1,"
            "\"refusal\":\"Cannot stat file 'gone'\",\"findings\":[]}\n"
            "]\n");

  std::string github;
  writeGithub(reports, 2, github);
  EXPECT_EQ(github,
            "::error file=a b.plist,line=1,endLine=1,col=1,endColumn=1,title=ordalint::Unexpected end of file at line 1 col 1\n"
            "::error file=gone,title=ordalint::Cannot stat file 'gone'\n");

  std::string text;
  writeText(reports[0], text);
  EXPECT_EQ(text, "Error: Unexpected end of file at line 1 col 1\n\n");
  text.clear();
  writeText(reports[1], text);
  EXPECT_EQ(text, "");
  Report clean;
  writeText(clean, text);
  EXPECT_EQ(text, "Your plist looks so wonderful. Well done!\n");

  std::string sarif;
  writeSarif(reports, 2, sarif);
  EXPECT_NE(sarif.find("\"uri\":\"a%20b.plist\"},\"region\":{\"startLine\":1,\"startColumn\":1,\"endLine\":1,"
                       "\"endColumn\":1}"),
            std::string::npos);

  std::string gnu;
  writeGnu(reports, 2, gnu);
  EXPECT_EQ(gnu,
            "a b.plist:1:1: error: Unexpected end of file at line 1 col 1 [end-of-file]\n"
            "gone: error: Cannot stat file 'gone'\n");
  EXPECT_NE(sarif.find("\"executionSuccessful\":false"), std::string::npos);
  EXPECT_NE(sarif.find("\"message\":{\"text\":\"Cannot stat file 'gone'\"}"), std::string::npos);
}

// ordalint writes its text in pieces: put together, they are writeText's
// text, whatever the size of a piece, and no piece runs on past its size by
// more than one line.
TEST(ReportWriters, TextInPiecesIsTheWholeText)
{
  Report many;
  for (int i = 0; i < 50; ++i) {
    Report one = unknownKey("p", "K" + std::to_string(i), i + 3);
    if (i % 7 == 0) one.findings[0].severity = Severity::Error;
    many.findings.push_back(std::move(one.findings[0]));
  }
  Report stopped = oneFinding("p", MessageId::EndOfFile, 1, 1);
  stopped.outcome = Outcome::Stopped;
  Report clean;
  Report refused;
  refused.outcome = Outcome::CannotOpen;
  const Report* reports[] = { &many, &stopped, &clean, &refused };
  for (const Report* report : reports) {
    std::string whole;
    writeText(*report, whole);
    for (size_t bytes : { (size_t)1, (size_t)40, (size_t)1 << 16 }) {
      std::string joined, piece;
      size_t next = 0, pieces = 0;
      for (bool done = false; !done && pieces <= report->findings.size() + 1; ++pieces) {
        piece.clear();
        done = writeTextPiece(*report, &next, bytes, piece);
        EXPECT_LT(piece.size(), bytes + 80) << bytes;
        joined += piece;
      }
      EXPECT_EQ(joined, whole) << bytes;
    }
  }
}

// ordalint-each hands a structured document on between findings: the
// pieces put together are the document made whole, in every format.
TEST(ReportWriters, StreamsInPiecesMakeTheWholeDocument)
{
  Report reports[3];
  for (int i = 0; i < 30; ++i) {
    Report one = unknownKey("a.plist", "K" + std::to_string(i), i + 3);
    reports[0].findings.push_back(std::move(one.findings[0]));
  }
  reports[0].path = "a.plist";
  reports[1].path = "gone";
  reports[1].outcome = Outcome::CannotStat;
  reports[1].refusal = "Cannot stat file 'gone'";
  reports[2] = oneFinding("b.plist", MessageId::EndOfFile, 1, 1);
  reports[2].outcome = Outcome::Stopped;
  struct Pieces
  {
    std::string joined;
    size_t count = 0;
  };
  size_t formatCount;
  const ReportFormat* formats = reportFormats(&formatCount);
  for (const ReportFormat& format : std::vector<ReportFormat>(formats, formats + formatCount)) {
    std::string whole;
    ReportStream plain(format);
    plain.begin(whole);
    for (const Report& report : reports) plain.add(report, whole);
    plain.end(whole);
    for (size_t bytes : { (size_t)1, (size_t)300 }) {
      Pieces pieces;
      std::string out;
      ReportStream stream(format);
      stream.begin(out);
      for (const Report& report : reports) {
        stream.add(report, out, bytes, [](std::string& text, void* context) {
          Pieces* p = (Pieces*)context;
          p->joined += text;
          ++p->count;
        }, &pieces);
      }
      stream.end(out);
      pieces.joined += out;
      EXPECT_EQ(pieces.joined, whole) << format.name << " " << bytes;
      EXPECT_GE(pieces.count, bytes == 1 ? 30u : 2u) << format.name << " " << bytes;
    }
  }
}

// A finding has its text, rule, path, hint and fix whatever happens to the
// report it came from: a copy has them all, a moved-from finding none.
TEST(ReportWriters, FindingsCopyAndMoveWhole)
{
  Report report = oneFinding("p", MessageId::UnknownKey, "/SMBIOS", 14, "BiosRelaseDate", 4);
  Finding& first = report.findings[0];
  first.setHint("did you mean 'BiosReleaseDate'?");
  Fix fix;
  fix.edits.push_back(Edit{ 93, 107, "BiosReleaseDate" });
  fix.applicability = Applicability::Sure;
  first.setFix(fix);
  auto same = [](const Finding& a, const Finding& b) {
    bool sameFix = a.fix() == NULL ? b.fix() == NULL
                                   : b.fix() != NULL && a.fix()->edits.size() == 1 && b.fix()->edits.size() == 1 &&
                                       a.fix()->edits[0].begin == b.fix()->edits[0].begin &&
                                       a.fix()->edits[0].end == b.fix()->edits[0].end &&
                                       a.fix()->edits[0].text == b.fix()->edits[0].text &&
                                       a.fix()->applicability == b.fix()->applicability;
    return a.text() == b.text() && a.rule() == b.rule() && a.path() == b.path() && a.line == b.line &&
           a.hint() == b.hint() && sameFix;
  };
  Finding copy(first);
  EXPECT_TRUE(same(copy, first));
  EXPECT_EQ(copy.path(), "/SMBIOS/BiosRelaseDate");
  // The messages are shared: the copy outlives the report and its copies.
  {
    Report gone = std::move(report);
    Report copied = gone;
    Finding another = copied.findings[0];
    another.setHint("changed alone");
    EXPECT_EQ(gone.findings[0].hint(), "did you mean 'BiosReleaseDate'?");
  }
  EXPECT_EQ(copy.text(), "Unknown key '/SMBIOS/BiosRelaseDate:4'. Skipped.");
  EXPECT_EQ(copy.pathKey(), "BiosRelaseDate");
  const Finding original = copy;
  Finding assigned;
  assigned = copy;
  const Finding& alias = assigned;
  assigned = alias;
  EXPECT_TRUE(same(assigned, original));
  Finding moved(std::move(copy));
  EXPECT_TRUE(same(moved, original));
  EXPECT_EQ(copy.text(), "");
  EXPECT_EQ(copy.path(), "");
  EXPECT_EQ(copy.hint(), "");
  EXPECT_EQ(copy.fix(), nullptr);
  assigned = std::move(moved);
  EXPECT_TRUE(same(assigned, original));
  size_t count;
  const MessageRule* rules = messageRules(&count);
  EXPECT_STREQ(rules[assigned.ruleIndex()].id, "unknown-key");
  // Unclassified: no rule, and the index of the last form, "other".
  Finding plain;
  plain.setText("Unknown key '/A:1'. Skipped.");
  EXPECT_EQ(plain.rule(), "");
  EXPECT_EQ(plain.path(), "");
  EXPECT_EQ(plain.ruleIndex(), count - 1);
}

// Places moved on one finding are that finding's: the report's other copies
// keep theirs, and the text and path stay.
TEST(ReportWriters, PlacesMovedOnOneFindingAlone)
{
  Report report = unknownKey("p", "Timeoutt", 2);
  Report copy = report;
  Finding& moved = report.findings[0];
  ASSERT_TRUE(moved.setPlaces({ 10, 12, 3, 4 }));
  XmlMessagePlaces places;
  ASSERT_TRUE(copy.findings[0].places(&places));
  EXPECT_EQ(places.rangeBegin, XmlMessagePlaces::noOffset);
  ASSERT_TRUE(moved.places(&places));
  EXPECT_EQ(places.rangeBegin, 10u);
  EXPECT_EQ(places.keyEnd, 4u);
  EXPECT_EQ(moved.text(), copy.findings[0].text());
  EXPECT_EQ(moved.path(), "/Timeoutt");
  EXPECT_EQ(moved.pathKey(), "Timeoutt");
}

TEST(ReportWriters, GithubEscapesPropertiesAndMessages)
{
  Report report = unknownKey("dir,x/a:b%c\nd.plist", "A%\r\n,:B", 4);
  // The key's text on line 4, bytes 2 to 5; the value on lines 4 to 5.
  std::string lines;
  for (int i = 0; i < 5; ++i) lines += "123456789\n";
  report.indexLines(lines);
  Finding& finding = report.findings[0];
  finding.setPlaces({ 36, 42, 31, 35 });
  std::string out;
  writeGithub(&report, 1, out);
  EXPECT_EQ(out, "::warning file=dir%2Cx/a%3Ab%25c%0Ad.plist,line=4,endLine=4,col=2,endColumn=6,title=ordalint::"
                 "Unknown key '/A%25%0D%0A,:B:4'. Skipped.\n");
  // A place over two lines has no columns.
  finding.setPlaces({ 36, 42, XmlMessagePlaces::noOffset, XmlMessagePlaces::noOffset });
  out.clear();
  writeGithub(&report, 1, out);
  EXPECT_EQ(out, "::warning file=dir%2Cx/a%3Ab%25c%0Ad.plist,line=4,endLine=5,title=ordalint::"
                 "Unknown key '/A%25%0D%0A,:B:4'. Skipped.\n");
}

// SARIF counts columns in UTF-16 code units from the kept text (a letter of
// two bytes is one unit, an emoji of four is two, a byte that is not UTF-8
// one); JSON, GitHub and gnu keep bytes.
// The one place a finding points at: of its key's text and its range, the
// one on the line its text names, the key first; else the key, else the
// range; with neither, its line from the column it names.
TEST(ReportWriters, APlaceForEachFinding)
{
  const uint32_t none = XmlMessagePlaces::noOffset;
  // Lines 1 to 4 of ten bytes each.
  std::string lines;
  for (int i = 0; i < 4; ++i) lines += "123456789\n";
  struct
  {
    const char* name;
    int line;   // the line the text names
    int column; // the column it names, 0 for none
    XmlMessagePlaces places;
    uint32_t begin, end;
  } cases[] = {
    { "the key on the named line", 2, 0, { 20, 25, 12, 15 }, 12, 15 },
    { "the range on the named line", 3, 0, { 20, 25, 12, 15 }, 20, 25 },
    { "neither: the key", 4, 0, { 20, 25, 12, 15 }, 12, 15 },
    { "only a range", 4, 0, { 20, 25, none, none }, 20, 25 },
    { "a point", 3, 0, { 22, 22, none, none }, 22, 22 },
    { "no place: the line from its column", 3, 4, { none, none, none, none }, 23, 29 },
    { "no place: the line", 2, 0, { none, none, none, none }, 10, 19 },
  };
  for (const auto& c : cases) {
    // A finding of the schema's: a markup error's place is the one its text names (below).
    Report report = oneFinding("p", "x");
    report.findings[0].line = c.line;
    report.findings[0].column = c.column;
    report.findings[0].setPlaces(c.places);
    report.indexLines(lines);
    SourceRange place = report.place(report.findings[0]);
    ASSERT_FALSE(place.empty()) << c.name;
    EXPECT_EQ(place.start.offset, c.begin) << c.name;
    EXPECT_EQ(place.end.offset, c.end) << c.name;
  }
}

// A markup error points where its text points, in every format: the reader
// has often gone on past that tag, to the next line even (an unclosed
// <integer> is named at the </dict> after it, and the read stops after
// that). A text that names no column points at the reader's stop when it is
// on the line named, else at the line's start.
TEST(ReportWriters, MarkupErrorsArePlacedWhereTheirTextPoints)
{
  struct
  {
    const char* name;
    const char* entries; // of the top-level dict, from line 4
    int line, column;    // as the text names them (0: no column)
    int placeColumn;
  } cases[] = {
    { "an unclosed <integer>, named at the next tag", "<key>Boot</key>\n<dict>\n<key>Timeout</key>\n<integer>5\n</dict>", 8, 1, 1 },
    { "an unclosed <key>, named at the next <key>", "<key>Memory<key>\n<dict>\n</dict>", 4, 12, 12 },
    { "a second value, on one line", "<key>Boot</key><dict><key>Timeout</key><integer>5</integer><integer>3</integer></dict>", 4, 60, 60 },
    { "a value left out", "<key>Boot</key>\n<dict>\n<key>Timeout</key>\n</dict>", 7, 1, 1 },
    { "no column, the stop on a later line", "<key>SMBIOS</key>\n<dict>\n<key>BoardVersion</key>\n<real>1.0</real>\n</dict>", 7, 0, 1 },
    { "no column, the stop on that line", "<key>Boot</key>\n<dict>\n<key>Fast</key><integer>1</integer>\n</dict>", 6, 0, 16 },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") +
                       c.entries + "\n</dict>\n</plist>\n";
    CheckOptions options;
    options.keepText = true;
    Report report = checkConfig(text.c_str(), text.size(), "p", options);
    ASSERT_FALSE(report.findings.empty());
    const Finding& finding = report.findings[0];
    ASSERT_EQ(finding.kind, FindingKind::Markup) << finding.text();
    EXPECT_EQ(finding.line, c.line) << finding.text();
    EXPECT_EQ(finding.column, c.column) << finding.text();
    std::string at = std::to_string(c.line), col = std::to_string(c.placeColumn);
    std::string json, sarif, github, gnu;
    writeJson(&report, 1, json);
    writeSarif(&report, 1, sarif);
    writeGithub(&report, 1, github);
    writeGnu(&report, 1, gnu);
    std::string point = "{\"start\":{\"line\":" + at + ",\"column\":" + col + ",";
    EXPECT_NE(json.find("\"range\":" + point), std::string::npos) << json;
    EXPECT_NE(json.find("\"place\":" + point), std::string::npos) << json;
    EXPECT_NE(sarif.find("\"region\":{\"startLine\":" + at + ",\"startColumn\":" + col + ","), std::string::npos) << sarif;
    EXPECT_NE(github.find(",line=" + at + ",endLine=" + at + ",col=" + col + ",endColumn=" + col + ","), std::string::npos)
      << github;
    EXPECT_EQ(gnu.compare(0, 4 + at.size() + col.size(), "p:" + at + ":" + col + ":"), 0) << gnu;
  }
}

TEST(ReportWriters, SarifColumnsAreUtf16CodeUnits)
{
  Report report = oneFinding("p", "Unknown key '/Gr\xc3\xb6\xc3\x9f" "e:2'. Skipped.");
  report.keepText("<dict>\n\xf0\x9f\x98\x80\xff<key>Gr\xc3\xb6\xc3\x9f" "e</key><true/>\n</dict>\n");
  Finding& finding = report.findings[0];
  // The key's text, bytes 6 to 13 of line 2 (after 4 + 1 + 5 bytes): units 5 to 10.
  finding.setPlaces({ 7 + 23, 7 + 30, 7 + 10, 7 + 17 });
  Fix fix;
  fix.edits.push_back(Edit{ 7 + 10, 7 + 17, "GroesseX" });
  finding.setFix(fix);
  finding.setHint("did you mean 'Groesse'?");
  std::string sarif;
  writeSarif(&report, 1, sarif);
  EXPECT_NE(sarif.find("\"columnKind\":\"utf16CodeUnits\""), std::string::npos);
  EXPECT_NE(sarif.find("\"region\":{\"startLine\":2,\"startColumn\":9,\"endLine\":2,\"endColumn\":14}"),
            std::string::npos)
    << sarif;
  EXPECT_NE(sarif.find("\"deletedRegion\":{\"startLine\":2,\"startColumn\":9,\"endColumn\":14}"), std::string::npos)
    << sarif;
  std::string json;
  writeJson(&report, 1, json);
  EXPECT_NE(json.find("\"keyRange\":{\"start\":{\"line\":2,\"column\":11,\"offset\":17},"
                      "\"end\":{\"line\":2,\"column\":18,\"offset\":24}}"),
            std::string::npos)
    << json;
  // The edit's line and column in bytes, and whether the fix is sure.
  EXPECT_NE(json.find("\"fix\":{\"line\":2,\"column\":11,\"length\":7,\"offset\":17,\"text\":\"GroesseX\"},"
                      "\"applicability\":\"unsure\"}"),
            std::string::npos)
    << json;
  std::string gnu;
  writeGnu(&report, 1, gnu);
  EXPECT_EQ(gnu.compare(0, 8, "p:2:11: "), 0) << gnu;
  std::string github;
  writeGithub(&report, 1, github);
  EXPECT_NE(github.find(",line=2,endLine=2,col=11,endColumn=18,"), std::string::npos) << github;
  // Without the text, bytes.
  report.forgetText();
  sarif.clear();
  writeSarif(&report, 1, sarif);
  EXPECT_NE(sarif.find("\"region\":{\"startLine\":2,\"startColumn\":11,\"endLine\":2,\"endColumn\":18}"),
            std::string::npos)
    << sarif;
}

TEST(ReportWriters, SarifUrisAreRelativeAndEncoded)
{
  struct Case
  {
    const char* path;
    const char* uri;
  };
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd) != NULL);
  const std::string inside = std::string(cwd) + "/sub/c.plist";
  const Case cases[] = {
    { "./x/config.plist", "x/config.plist" },
    { "100%\xff.plist", "100%25%FF.plist" },
    { "a:b/c.plist", "./a%3Ab/c.plist" },
    { inside.c_str(), "sub/c.plist" },
    { "/elsewhere/c d.plist", "file:///elsewhere/c%20d.plist" },
  };
  for (const Case& c : cases) {
    Report report = unknownKey(c.path, "A", 4);
    std::string out;
    writeSarif(&report, 1, out);
    EXPECT_NE(out.find(std::string("\"uri\":\"") + c.uri + "\""), std::string::npos) << c.path << "\n" << out;
  }
}

// The same from Windows' paths: '\\' separates, a drive or a server is a
// root, and the working folder is matched in any letter case.
TEST(ReportWriters, FileUrisOfWindowsPaths)
{
  struct
  {
    const char* path;
    const char* workingFolder;
    const char* uri;
  } cases[] = {
    { "configs\\a.plist", "Z:\\work", "configs/a.plist" },
    { ".\\configs\\a.plist", "Z:\\work", "configs/a.plist" },
    { "Z:\\work\\sub\\a.plist", "Z:\\work", "sub/a.plist" },
    { "z:\\WORK\\a.plist", "Z:\\work", "a.plist" },
    { "Z:\\workshop\\a.plist", "Z:\\work", "file:///Z:/workshop/a.plist" },
    { "Z:\\EFI\\CLOVER\\config 1.plist", "C:\\Users\\me", "file:///Z:/EFI/CLOVER/config%201.plist" },
    { "Z:\\a.plist", "Z:\\", "a.plist" },
    { "C:/mixed\\a.plist", "Z:\\work", "file:///C:/mixed/a.plist" },
    { "\\EFI\\a.plist", "Z:\\work", "file:///Z:/EFI/a.plist" },
    { "\\\\server\\share\\a.plist", "Z:\\work", "file://server/share/a.plist" },
    { "\\\\?\\C:\\long\\a.plist", "Z:\\work", "file:///C:/long/a.plist" },
    { "\\\\?\\UNC\\server\\share\\a.plist", "Z:\\work", "file://server/share/a.plist" },
    { "Gr\xc3\xb6\xc3\x9f" "e\\100%.plist", "Z:\\work", "Gr%C3%B6%C3%9Fe/100%25.plist" },
    { "C:a.plist", "Z:\\work", "./C%3Aa.plist" },
  };
  for (const auto& c : cases) EXPECT_EQ(fileUri(c.path, c.workingFolder, PathStyle::Windows), c.uri) << c.path;
  // On other systems a '\\' is a byte of a name, and a drive is a folder's name.
  EXPECT_EQ(fileUri("configs\\a.plist", "/work", PathStyle::Posix), "configs%5Ca.plist");
  EXPECT_EQ(fileUri("Z:\\a.plist", "/work", PathStyle::Posix), "./Z%3A%5Ca.plist");
}

// A file of 8 MiB and more is read into the tuned heap; the check must see
// all of it: the one finding is on its last line.
TEST(ReadFileTest, LargeFileIsReadWhole)
{
  char path[] = "/tmp/ordalint-large-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string text = "<dict>\n";
  const std::string entry = "<key>#comment</key><string>0123456789abcdef0123456789abcdef</string>\n";
  size_t lines = 1;
  while (text.size() < ((size_t)9 << 20)) {
    text += entry;
    ++lines;
  }
  text += "<key>Foo</key><true/>\n</dict>\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), (ssize_t)text.size());
  close(fd);

  std::pair<std::string, int> child = runInChild([&] {
    char* buffer;
    size_t size;
    std::string refusal;
    ReadFileResult result = readFile(path, true, &buffer, &size, &refusal);
    bool same = result == ReadFileResult::Read && size == text.size() && buffer[size] == 0 &&
                memcmp(buffer, text.data(), size) == 0;
    free(buffer);
    CheckOptions options;
    options.growHeapForLargeFiles = true;
    Report report = checkFile(path, options);
    std::string out;
    writeText(report, out);
    printf("%s%s", same ? "same\n" : "differs\n", out.c_str());
    fflush(stdout);
    _exit(report.exitStatus());
  });
  unlink(path);
  EXPECT_EQ(child.first, "same\nWarning: Unknown key '/Foo:" + std::to_string(lines + 1) + "'. Skipped.\n");
  EXPECT_EQ(child.second, 0);
}

TEST(ReadFileTest, RefusalTexts)
{
  char* buffer;
  size_t size;
  std::string refusal;
  EXPECT_EQ(readFile("/nonexistent/x", false, &buffer, &size, &refusal), ReadFileResult::CannotStat);
  EXPECT_EQ(refusal, "Cannot stat file '/nonexistent/x'");
  EXPECT_TRUE(buffer == NULL);
  EXPECT_EQ(readFile("/", false, &buffer, &size, &refusal), ReadFileResult::CannotRead);
  EXPECT_EQ(refusal, "Cannot read file '/'. Errno Is a directory");
  Report report = checkFile("/nonexistent/x");
  EXPECT_EQ(report.outcome, Outcome::CannotStat);
  EXPECT_EQ(report.refusal, "Cannot stat file '/nonexistent/x'");
  EXPECT_EQ(report.exitStatus(), 1);
}

// A stream is read from where it stands to its end, and refused in
// readFile's words with the name it is given.
TEST(ReadStreamTest, ReadsFromWhereItStands)
{
  FILE* file = tmpfile();
  ASSERT_TRUE(file != NULL);
  std::string text = "skipped<dict>\n";
  for (int i = 0; i < 20000; ++i) text += "<key>Foo</key><true/>\n"; // past the first buffer
  text += "</dict>\n";
  ASSERT_EQ(fwrite(text.data(), 1, text.size(), file), text.size());
  fseek(file, 7, SEEK_SET);
  char* buffer;
  size_t size;
  std::string refusal;
  ASSERT_EQ(readStream(file, "<stdin>", &buffer, &size, &refusal), ReadFileResult::Read);
  EXPECT_EQ(std::string(buffer, size), text.substr(7));
  EXPECT_EQ(buffer[size], 0);
  free(buffer);
  fseek(file, 7, SEEK_SET);
  Report report = checkStream(file, "in.plist", CheckOptions());
  EXPECT_EQ(report.path, "in.plist");
  ASSERT_EQ(report.findings.size(), 20000u);
  EXPECT_EQ(report.findings[0].text(), "Unknown key '/Foo:2'. Skipped.");
  fclose(file);

  FILE* directory = fopen("/", "rb");
  ASSERT_TRUE(directory != NULL);
  EXPECT_EQ(readStream(directory, "<stdin>", &buffer, &size, &refusal), ReadFileResult::CannotRead);
  EXPECT_EQ(refusal, "Cannot read file '<stdin>'. Errno Is a directory");
  EXPECT_TRUE(buffer == NULL);
  rewind(directory);
  report = checkStream(directory, "<stdin>", CheckOptions());
  EXPECT_EQ(report.outcome, Outcome::CannotRead);
  EXPECT_EQ(report.refusal, refusal);
  fclose(directory);
}

} // namespace

namespace {

// A tree left to the exit is the last one kept: the one kept before is freed
// then, so that none is lost (the sanitizer build's leak check sees it).
TEST(CheckTest, KeptTreesAreNotLost)
{
  const char text[] = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict><key>A</key><true/></dict>\n</plist>\n";
  CheckOptions options;
  options.keepTree = true;
  for (int i = 0; i < 3; ++i) {
    Report report = checkConfig(text, sizeof text - 1, "t.plist", options);
    ASSERT_EQ(report.findings.size(), 1u);
  }
}

} // namespace
