// An open document: its text as the editor has it, the protocol's lines of
// it, its last check and the outline that hover, completion and symbols read.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "Outline.h"
#include "Report.h"
#include "SetAside.h"
#include "Protocol.h"

struct Document
{
  std::string uri;
  std::string languageId;
  std::string text;
  int64_t version = 0;
  bool checked = false; // a configuration: its diagnostics are made
  TextLines lines;      // the protocol's lines of text
  bool dirty = true;    // changed since its last check

  // The last check, of the text at reportVersion.
  bool haveReport = false;
  int64_t reportVersion = 0;
  uint64_t checkNumber = 0;
  uint64_t publishedCheck = 0; // the check whose diagnostics were pushed last
  Report report;
  bool hasAside = false; // the check set aside what aside holds
  SetAside aside;
  std::string diagnostics = "[]"; // as JSON text, sent as it is, pushed or pulled

  void setText(std::string newText);
  // An edit in place: a large document is not copied for each keystroke.
  void edit(uint32_t begin, uint32_t end, const std::string& replacement);
  const Outline& outline();

  Position positionOf(uint32_t offset, PositionEncoding encoding) const;
  Range rangeOf(uint32_t begin, uint32_t end, PositionEncoding encoding) const;
  // A position past a line's end is its end, past the last line the text's end.
  uint32_t offsetOf(Position position, PositionEncoding encoding) const;

private:
  bool m_outlineFresh = false;
  Outline m_outline;
};

// The positions of many offsets of a document, worked out in the order of
// the text whatever the order they are added in: asked one by one out of
// order, each would walk its line from the line's start again, which one
// long line of many entries (a minified file) turns quadratic.
class PositionTable
{
public:
  void add(uint32_t offset) { m_offsets.push_back(offset); }
  void convert(const Document& document, PositionEncoding encoding);
  // An offset that was added.
  Position at(uint32_t offset) const;

private:
  std::vector<uint32_t> m_offsets;
  std::vector<Position> m_positions;
};

// "file:///a/b/config.plist" -> "config.plist": the last part of a URI's path, decoded.
std::string uriBaseName(const std::string& uri);
// The path a file URI names, decoded; another URI as it is.
std::string displayPath(const std::string& uri);
// Whether the URI is a file's.
bool isFileUri(const std::string& uri);
// A file URI of a path.
std::string fileUri(const std::string& path);
