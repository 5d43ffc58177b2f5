// The configuration as read, written as a plist or as JSON.
#include "Configuration.h"

#include <algorithm>

#include "JsonText.h"

namespace {

using Kind = XmlValueNode::Kind;

// The depth starts at 0 and only grows by one for each level, so the cast never meets a negative
// number.
void indent(int depth, std::string& out) { out.append((size_t)depth, '\t'); }

// Used for both output forms. The sign is written apart because the magnitude does not carry it.
void plistInteger(const XmlValueNode& node, std::string& out)
{
  if (node.negative) out += '-';
  out += std::to_string(node.magnitude);
}

// Texts are written as they were read: the reader keeps an entity as its
// text, so the same bytes read back to the same value.
void plistValue(const XmlValueNode& node, int depth, std::string& out)
{
  switch (node.kind) {
    case Kind::None: return;
    case Kind::Boolean: out += node.boolean ? "<true/>" : "<false/>"; break;
    case Kind::Integer:
      out += "<integer>";
      plistInteger(node, out);
      out += "</integer>";
      break;
    case Kind::String:
      out += "<string>";
      out += node.bytes;
      out += "</string>";
      break;
    case Kind::Data:
      out += "<data>";
      out += base64Encode(node.bytes);
      out += "</data>";
      break;
    case Kind::Dict:
      if (node.entries.empty()) {
        out += "<dict/>";
        break;
      }
      out += "<dict>\n";
      for (const XmlValueEntry& entry : node.entries) {
        // Skipped before the key is written: in a plist each key must be followed by its value.
        if (entry.value.kind == Kind::None) continue;
        indent(depth + 1, out);
        out += "<key>";
        out += entry.key;
        out += "</key>\n";
        indent(depth + 1, out);
        plistValue(entry.value, depth + 1, out);
      }
      indent(depth, out);
      out += "</dict>";
      break;
    case Kind::Array:
      if (node.items.empty()) {
        out += "<array/>";
        break;
      }
      out += "<array>\n";
      for (const XmlValueNode& item : node.items) {
        // Left out here, so later items move up by one, whereas writeValueJson writes such an item
        // as null and keeps the positions.
        if (item.kind == Kind::None) continue;
        indent(depth + 1, out);
        plistValue(item, depth + 1, out);
      }
      indent(depth, out);
      out += "</array>";
      break;
  }
  out += '\n';
}

const char* typeName(Kind kind)
{
  switch (kind) {
    case Kind::None: return "none";
    case Kind::Boolean: return "boolean";
    case Kind::Integer: return "integer";
    case Kind::String: return "string";
    case Kind::Data: return "data";
    case Kind::Dict: return "dict";
    case Kind::Array: return "array";
  }
  return "none";
}

// Takes a node's at, which is the offset plus one, 0 meaning no known place.
int32_t lineOf(const Report& report, uint32_t at) { return at == 0 ? 0 : report.pointAt(at - 1).line; }

// Declared ahead because writeValueJson and jsonEntries call each other for nested dictionaries.
void jsonEntries(const Report& report, const XmlValueNode& node, std::string& out);

} // namespace

void writeValueJson(const Report& report, const XmlValueNode& node, std::string& out)
{
  out += "{\"type\":\"";
  out += typeName(node.kind);
  out += '"';
  // The line field is absent, not 0, for a value without a known place.
  if (node.at != 0) jsonField(",\"line\":", lineOf(report, node.at), out);
  out += ",\"value\":";
  switch (node.kind) {
    case Kind::None: out += "null"; break;
    case Kind::Boolean: out += node.boolean ? "true" : "false"; break;
    case Kind::Integer: plistInteger(node, out); break;
    case Kind::String: jsonString(node.bytes, out); break;
    // Data and strings are both JSON strings; the type field is what tells Base64 from plain text.
    case Kind::Data: jsonString(base64Encode(node.bytes), out); break;
    case Kind::Dict: jsonEntries(report, node, out); break;
    case Kind::Array:
      out += '[';
      for (size_t i = 0; i < node.items.size(); ++i) {
        if (i > 0) out += ',';
        writeValueJson(report, node.items[i], out);
      }
      out += ']';
      break;
  }
  out += '}';
}

namespace {

void jsonEntries(const Report& report, const XmlValueNode& node, std::string& out)
{
  out += '{';
  // An index would not do for the commas, since the first entries may be skipped.
  bool first = true;
  for (const XmlValueEntry& entry : node.entries) {
    if (entry.value.kind == Kind::None) continue;
    if (!first) out += ',';
    first = false;
    jsonString(entry.key, out);
    out += ':';
    writeValueJson(report, entry.value, out);
  }
  out += '}';
}

// What the check left out, in the order of the file.
struct LeftOut
{
  // The offset in the text, used as the sort key and, unchanged, for the line.
  uint32_t at;
  const char* reason;
  std::string path;
  // The note's text inside the report, or null for a skipped key, which has none.
  const std::string* note;
};

} // namespace

std::string base64Encode(const std::string& bytes)
{
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as a sum because bytes.size() - 3 would wrap around for fewer than three bytes.
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes go through unsigned char first: where char is signed, a byte from 0x80 up would
    // otherwise set the high bits of v and index past digits. The bytes of Man make 0x4D616E, cut
    // into 19, 22, 5 and 46: TWFu.
    uint32_t v = (uint32_t)(unsigned char)bytes[i] << 16 | (uint32_t)(unsigned char)bytes[i + 1] << 8 |
                 (unsigned char)bytes[i + 2];
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += digits[v & 63];
  }
  // One or two bytes remain, and the missing ones count as zero bits. M alone gives TQ== and Ma
  // gives TWE=, so the length stays a multiple of four.
  if (i < bytes.size()) {
    bool two = i + 1 < bytes.size();
    uint32_t v = (uint32_t)(unsigned char)bytes[i] << 16 | (two ? (uint32_t)(unsigned char)bytes[i + 1] << 8 : 0);
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += two ? digits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

void writeConfigurationPlist(const Report& report, std::string& out)
{
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n";
  // Without a configuration the plist is still complete, with an empty dictionary as its value.
  XmlValueNode empty;
  empty.kind = Kind::Dict;
  plistValue(report.configuration != NULL ? *report.configuration : empty, 0, out);
  out += "</plist>\n";
}

void writeConfigurationJson(const Report& report, std::string& out)
{
  jsonField("{\"path\":", report.path, out);
  out += ",\"readToEnd\":";
  out += report.readToEnd() ? "true" : "false";
  out += ",\"configuration\":";
  // The top level is written as its bare entries, without the type and line that nested values
  // carry.
  if (report.configuration != NULL) jsonEntries(report, *report.configuration, out);
  else out += "{}";
  std::vector<LeftOut> left;
  for (const XmlSkippedKey& key : report.skippedKeys)
    left.push_back(LeftOut{ key.at, key.comment ? "comment" : "unknown-key", key.path, NULL });
  for (const Note& note : report.notes)
    left.push_back(LeftOut{ note.begin, note.rule == NoteRule::DroppedValue ? "dropped" : "unread", note.path, &note.text });
  // Skipped keys and notes were added one list after the other; sorting by offset merges them into
  // file order. Being stable, it puts a skipped key before a note at the same offset.
  std::stable_sort(left.begin(), left.end(), [](const LeftOut& a, const LeftOut& b) { return a.at < b.at; });
  out += ",\n\"leftOut\":[";
  for (size_t i = 0; i < left.size(); ++i) {
    out += i > 0 ? ",\n  " : "\n  ";
    out += "{\"reason\":\"";
    out += left[i].reason;
    out += '"';
    if (!left[i].path.empty()) jsonField(",\"path\":", left[i].path, out);
    jsonField(",\"line\":", report.pointAt(left[i].at).line, out);
    if (left[i].note != NULL) jsonField(",\"note\":", *left[i].note, out);
    out += '}';
  }
  out += "]}\n";
}
