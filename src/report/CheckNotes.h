// The check's notes, made from what the read recorded: for Check.cpp.
#pragma once

#include "ConfigPlist.h"
#include "Report.h"
#include "XmlReadRecord.h"

// Each drop of the record as a note of the report, whose findings and lines
// are made.
void takeDrops(Report* report, const XmlReadRecord& record);

// Markup stopped the read of root at stop (an offset of the text, which is
// size bytes): the note of what that left unread.
void noteUnreadSections(Report* report, ConfigPlist& root, const XmlReadRecord& record, uint32_t stop, uint32_t size);

// The notes in the order they are written (Report::notes).
void orderNotes(Report* report);
