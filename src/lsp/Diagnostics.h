// A finding as the protocol's diagnostic: its place in the document, and its
// JSON, for the diagnostics published and for the code actions that name one.
#pragma once

#include <stdint.h>

#include "AssistedCheck.h"
#include "Document.h"
#include "JsonOut.h"

// The offsets a finding names: the report's place. A stop of the read is the
// point where it stopped; a place of no width that is not one (or none at
// all) is widened to its line, without its indentation.
struct FindingPlace
{
  uint32_t begin = 0;
  uint32_t end = 0;
  bool stop = false;
};
FindingPlace placeOf(const Document& document, const Finding& finding);

// The diagnostic of a finding at its place; positions holds the place's ends.
void writeDiagnostic(JsonOut& out, const Document& document, const Finding& finding, const FindingPlace& place,
                     const PositionTable& positions);
// A range of two offsets that positions holds.
void writeRange(JsonOut& out, const PositionTable& positions, uint32_t begin, uint32_t end);

// The hints and what is set aside, as the document's last check had them:
// a second check of a fix's text is made with the same.
Assistance assistanceOf(const Document& document);
