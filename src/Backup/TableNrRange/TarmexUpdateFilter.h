#pragma once

// CTarmexUpdateFilter: ports the patterns of the stored job filters (table "PbzFilterData" of
// "pbzuser1") to three-digit table numbers. Each macro part of a pattern ("BS" and its fields,
// CTarmex2TBSLayout) gets its table number widened by one digit: "??" becomes "???", a number from 50 to
// 99 of a macro below 5000 gains 700 (the porting rule of the backup), any other number gains a
// leading 0. What stands before the first macro part (the mark of an inactive line, a header pattern)
// stays; a pattern without a macro part stays whole.

#include "afx/String.h"

#include <vector>

class CTarmexUpdateFilter
{
public:
    CTarmexUpdateFilter() = default;
    virtual ~CTarmexUpdateFilter() = default;

    // Ports the pattern of every filter line, in the order of filter name and line number, and writes
    // each ported line back, a pattern without macro part unchanged. A line whose pattern cannot be
    // ported is not written: it keeps its pattern and is listed (GetUnported); the others are ported all
    // the same. Database errors throw CEavException.
    void Update();
    // The lines Update could not port: "<filter name>", line number and pattern, one entry each.
    struct SUnported
    {
        CString strFilterName;
        long lLineNr = 0;
        CString strPattern;
        long lCode = 0; // PortBS's code
    };
    const std::vector<SUnported>& GetUnported() const { return m_vctUnported; }

    // Ports a whole pattern into strResult: 0 when strResult holds the ported pattern, otherwise the code
    // of the first macro part that could not be ported (strResult then undefined). The first macro part
    // starts at the first "BS", a second at the next "BS" after it; further "BS" in the second part stay
    // as they are.
    long PortPattern(const CString& strPattern, CString& strResult) const;
    // Ports one macro part into strResult: 0 ported; 1 the measure mark is not "M", a side letter is not
    // one of "?AEOULR", the table number is neither "??" nor two digits, or it lies from 50 to 99 while
    // the macro number is not a number (the rule cannot tell); 3 the part is too short to hold its
    // fields (no measure).
    long PortBS(const CString& strPart, CString& strResult) const;

private:
    std::vector<SUnported> m_vctUnported;
};
