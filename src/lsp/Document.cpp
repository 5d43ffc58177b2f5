/*
 * Keeps a document's text, line table and outline in step, and converts between byte offsets and
 * protocol positions. A change of text resets the line table at once, since didChange locates its
 * next range with it, but only marks the check and the outline stale. A PositionTable is filled
 * with add, converted, and then read with at. The URI functions work on bytes, decoding or writing
 * %XX escapes.
 */
#include "Document.h"

#include <ctype.h>
#include <stdlib.h>

#include <algorithm>

void Document::setText(std::string newText)
{
  text = std::move(newText);
  lines.reset(text, LineBreaks::Any);
  dirty = true;
  m_outlineFresh = false;
}

// begin must not exceed end, or the unsigned difference wraps; didChange swaps them beforehand.
void Document::edit(uint32_t begin, uint32_t end, const std::string& replacement)
{
  text.replace(begin, end - begin, replacement);
  lines.reset(text, LineBreaks::Any);
  dirty = true;
  m_outlineFresh = false;
}

const Outline& Document::outline()
{
  if (!m_outlineFresh) {
    m_outline.build(text);
    m_outlineFresh = true;
  }
  return m_outline;
}

Position Document::positionOf(uint32_t offset, PositionEncoding encoding) const
{
  Position position;
  position.line = (uint32_t)lines.lineOf(offset);
  position.character = lines.column(offset, columnUnit(encoding));
  return position;
}

Range Document::rangeOf(uint32_t begin, uint32_t end, PositionEncoding encoding) const
{
  return { positionOf(begin, encoding), positionOf(end, encoding) };
}

uint32_t Document::offsetOf(Position position, PositionEncoding encoding) const
{
  return lines.offsetAt(position.line, position.character, columnUnit(encoding));
}

void PositionTable::convert(const Document& document, PositionEncoding encoding)
{
  // Mostly added in order already: then there is nothing to sort.
  if (!std::is_sorted(m_offsets.begin(), m_offsets.end())) std::sort(m_offsets.begin(), m_offsets.end());
  // With duplicates gone, an index found in m_offsets is also the index of its position.
  m_offsets.erase(std::unique(m_offsets.begin(), m_offsets.end()), m_offsets.end());
  m_positions.resize(m_offsets.size());
  for (size_t i = 0; i < m_offsets.size(); ++i) m_positions[i] = document.positionOf(m_offsets[i], encoding);
}

Position PositionTable::at(uint32_t offset) const
{
  // The search relies on the order convert leaves. An offset that was not added gets the position
  // of the next larger one, or a default Position past the last.
  size_t i = (size_t)(std::lower_bound(m_offsets.begin(), m_offsets.end(), offset) - m_offsets.begin());
  return i < m_positions.size() ? m_positions[i] : Position();
}

// uri[begin, end) with its %XX escapes decoded.
static std::string percentDecoded(const std::string& uri, size_t begin, size_t end)
{
  std::string text;
  for (size_t i = begin; i < end; ++i) {
    // An escape cut off by end, or without two hex digits, stays as written.
    if (uri[i] == '%' && i + 2 < end && isxdigit((unsigned char)uri[i + 1]) && isxdigit((unsigned char)uri[i + 2])) {
      text += (char)strtol(uri.substr(i + 1, 2).c_str(), NULL, 16);
      i += 2;
    } else {
      text += uri[i];
    }
  }
  return text;
}

std::string uriBaseName(const std::string& uri)
{
  size_t end = uri.find_first_of("?#");
  if (end == std::string::npos) end = uri.size();
  size_t slash = end == 0 ? std::string::npos : uri.rfind('/', end - 1);
  // Decoding follows the split, so a %2F within the name does not count as a slash.
  return percentDecoded(uri, slash == std::string::npos ? 0 : slash + 1, end);
}

bool isFileUri(const std::string& uri) { return uri.compare(0, 7, "file://") == 0; }

std::string displayPath(const std::string& uri)
{
  if (!isFileUri(uri)) return uri;
  return percentDecoded(uri, 7, uri.size());
}

std::string fileUri(const std::string& path)
{
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Unsigned, so that c >> 4 stays within hex for bytes above 127: 0xC3 becomes %C3.
  for (unsigned char c : path) {
    if (isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += (char)c;
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}
