#pragma once

// CPbzRejectedLines: reads the lines of one job file and keeps those that failed the line check, with
// their line numbers, so that the reader tells the user once per file instead of once per line.

#include "afx/String.h"
#include "eav/TVector.h"

#include <cstddef>
#include <utility>

class CStdioFile;

class CPbzRejectedLines
{
public:
    // Bounds the lines file hands out to s_nMaxLineLength characters. REQUIRES: file is open for reading.
    static void BoundLines(CStdioFile& file);

    // Reads the next line of file into strLine and counts it (the first line of the file is number 1).
    // False when no line is left. A line longer than s_nMaxLineLength is no line of a job file (a
    // machine's lines are shorter than a hundred characters): throws CEavException naming the file,
    // the line number, the line's length and its first s_nShownLength characters.
    bool ReadLine(CStdioFile& file, CString& strLine);

    // Records the line read last as rejected.
    void Add(const CString& strLine) { m_vctLines.emplace_back(m_lLinesRead, strLine); }

    bool IsEmpty() const { return m_vctLines.empty(); }
    long GetCount() const { return m_vctLines.GetSize(); }

    // The message: text 30673 with the count, then one line per rejected line ("12: "text""), at most
    // s_nListed of them; a longer list ends in "...". A line longer than s_nShownLength characters
    // shows its start and its length.
    CString GetMessage() const;
    // Shows GetMessage as an information box when a line was rejected.
    void Report() const;

    static constexpr long s_nListed = 10;
    static constexpr std::size_t s_nMaxLineLength = 65536;
    static constexpr int s_nShownLength = 80;

private:
    long m_lLinesRead = 0;
    CTVector<std::pair<long, CString>> m_vctLines; // line number and text of every rejected line
};
