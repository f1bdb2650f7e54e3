#pragma once

// The job summary's note lines as a test reads them, once the bar the workings ran on is reported kept.

#include <string>

class CPbzWorkPiece;

// Reports bar kept to the job summary and answers its note lines ("  note: …"), each ended by "\n";
// empty without any.
std::string SummaryNoteLines(const CPbzWorkPiece& bar);
