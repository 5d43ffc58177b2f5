// Code actions: each finding's sure fix as a quick fix, the edits that
// ordalint-each --fix and the page make, each kept only when the text
// checked again has no finding it did not have.
#include "Diagnostics.h"
#include "Fixes.h"
#include "Handlers.h"

namespace {

// Each is a check of the whole text: a range of many findings offers its first ones.
const size_t maxVerifiedFixes = 32;

struct QuickFix
{
  const Finding* finding;
  FindingPlace place;
};

} // namespace

void codeAction(Session& session, const Json& id, Document& document, const CodeActionParams& params)
{
  if (!document.checked) return session.respondWith(id, "[]");
  PositionEncoding encoding = session.client.encoding;
  uint32_t begin = document.offsetOf(params.range.start, encoding), end = document.offsetOf(params.range.end, encoding);
  if (end < begin) std::swap(begin, end);
  check(session, document);
  const Report& report = document.report;
  std::vector<QuickFix> fixes;
  size_t verified = 0;
  for (const Finding& finding : report.findings) {
    if (!finding.hasSureFix()) continue;
    FindingPlace place = placeOf(document, finding);
    if (place.end < begin || place.begin > end) continue;
    if (verified++ == maxVerifiedFixes) break;
    if (fixText(document.text, report, { *finding.fix() }, CheckOptions(), assistanceOf(document)).made != 1) continue;
    fixes.push_back({ &finding, place });
  }

  PositionTable positions;
  for (const QuickFix& fix : fixes) {
    positions.add(fix.place.begin);
    positions.add(fix.place.end);
    for (const Edit& e : fix.finding->fix()->edits) {
      positions.add(e.begin);
      positions.add(e.end);
    }
  }
  positions.convert(document, encoding);
  std::string result;
  JsonOut out(result);
  out.array();
  for (const QuickFix& fix : fixes) {
    const Fix& sure = *fix.finding->fix();
    out.object().key("diagnostics").array();
    writeDiagnostic(out, document, *fix.finding, fix.place, positions);
    out.endArray().key("edit").object().key("changes").object().key(std::string_view(document.uri)).array();
    for (const Edit& e : sure.edits) {
      out.object().key("newText").string(e.text).key("range");
      writeRange(out, positions, e.begin, e.end);
      out.endObject();
    }
    out.endArray().endObject().endObject();
    out.key("isPreferred").boolean(true).key("kind").string(CodeActionKind::QuickFix);
    out.key("title").string("Replace with '" + sure.edits[0].text + "'").endObject();
  }
  out.endArray();
  session.respondWith(id, result);
}
