#pragma once

// CPbzRejectedLines: the lines of one job file that failed the line check while it was read, with their
// line numbers, so that the reader tells the user once per file instead of once per line.

#include "afx/String.h"
#include "eav/TVector.h"

#include <utility>

class CPbzRejectedLines
{
public:
    // Counts one line read from the file (the first line of the file is number 1).
    void CountLine() { ++m_lLinesRead; }
    // Records the line read last as rejected.
    void Add(const CString& strLine) { m_vctLines.emplace_back(m_lLinesRead, strLine); }

    bool IsEmpty() const { return m_vctLines.empty(); }
    long GetCount() const { return m_vctLines.GetSize(); }

    // The message: text 30673 with the count, then one line per rejected line ("12: "text""), at most
    // s_nListed of them; a longer list ends in "...".
    CString GetMessage() const;
    // Shows GetMessage as an information box when a line was rejected.
    void Report() const;

    static constexpr long s_nListed = 10;

private:
    long m_lLinesRead = 0;
    CTVector<std::pair<long, CString>> m_vctLines; // line number and text of every rejected line
};
