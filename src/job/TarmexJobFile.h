#pragma once

// The framing of the job file that the job creator and the job filter write alike.

#include "afx/String.h"

class CStdioFile;

// The product setting "MCAutoTest" is 1: files are written for the host's automatic tests (no build
// number in the head line, no 0x00 at the end). An unreadable setting counts as off.
bool IsAutomaticTestMode();

// The end of a job file: 0x1A and a line end, then one byte 0x00 unless in automatic test mode.
// REQUIRES: pFile is open for writing in text mode.
void WriteJobFileEnd(CStdioFile* pFile, bool bAutomaticTestMode);

// The side file's path: beside the job file, its name without the last three characters and then "cmp"
// ("Job00001.pbz" -> "Job00001.cmp", "Auto.jobfile" -> "Auto.jobfcmp").
CString GetCompressListFilePath(const CString& strJobFile);
