// Files the reader cannot start on (a byte-order mark, UTF-16, a binary
// list, no declaration), and the comments it never takes.
#include <string.h>

#include "AsciiCase.h"
#include "HintText.h"

namespace hinting {

static const char xmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Whether the text with insertion before it reads further than the text did.
static bool readsFurtherWith(Source& source, const Finding& stop, const std::string& insertion)
{
  SourceRange where = source.m_report.stop(stop);
  if (where.empty()) return false;
  std::string text = insertion;
  text.append(source.m_text, source.m_size);
  CheckOptions options;
  Report again = checkConfig(text.c_str(), text.size(), "", options);
  if (again.readToEnd()) return true;
  for (const Finding& finding : again.findings) {
    SourceRange stopped = again.stop(finding);
    if (finding.kind == FindingKind::Markup && !stopped.empty())
      return stopped.start.offset > where.start.offset + insertion.size();
  }
  return false;
}

bool hintStart(Source& source, Finding* finding)
{
  SourceRange where = source.m_report.stop(*finding);
  if (where.empty()) return false;
  const unsigned char* t = (const unsigned char*)source.m_text;
  size_t n = source.m_size, stop = where.start.offset;
  auto startsWith = [&](const char* bytes) { return n >= strlen(bytes) && memcmp(t, bytes, strlen(bytes)) == 0; };
  if (startsWith("\xEF\xBB\xBF") && stop <= 3) {
    finding->setHint("the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which the reader does not take: remove it");
    setFix(source, finding, 0, 3, "");
    return true;
  }
  // Without its byte-order mark, UTF-16 text has a NUL in its first two
  // bytes, where the reader's text ends.
  bool utf16 = startsWith("\xFF\xFE") || startsWith("\xFE\xFF") || (n <= 1 && source.m_bytes >= 4);
  if (utf16 && stop <= 4) {
    finding->setHint("the file is UTF-16 text: save it as UTF-8 (for instance with iconv -f UTF-16 -t UTF-8)");
    return true;
  }
  if (startsWith("bplist") && stop <= 8) {
    finding->setHint("this is a binary property list: turn it into XML first, for instance with plutil -convert xml1");
    return true;
  }
  // A comment: the reader stopped just inside its "<!--".
  for (size_t back = 1; back <= 4 && back <= stop; ++back) {
    if (stop - back + 4 <= n && memcmp(t + stop - back, "<!--", 4) == 0) {
      finding->setHint("the reader takes no comments (<!-- ... -->): remove this one");
      return true;
    }
  }
  size_t first = 0;
  while (first < n && isXmlSpace((char)t[first])) ++first;
  if (n - first >= 5 && memcmp(t + first, "<?xml", 5) == 0) return false;
  bool doctype = n - first >= 9 && memcmp(t + first, "<!DOCTYPE", 9) == 0;
  if (!readsFurtherWith(source, *finding, xmlDeclaration)) return false;
  finding->setHint(std::string(doctype ? "the XML declaration must come before the document type: begin the file with "
                                       : "the file has no XML declaration: begin it with ") +
                   xmlDeclaration);
  setFix(source, finding, 0, 0, xmlDeclaration);
  return true;
}

} // namespace hinting
