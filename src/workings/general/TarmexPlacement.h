#pragma once

// CTarmexPlacement: puts the macros of one rule evaluation at their places along the bar, for the
// drivers of the general workings that lay out positions themselves (ventilation slots, clips,
// holders, plates). A position is in millimetres from the bar's start; measure 1 of a macro is in
// tenths of a millimetre. A placed macro whose measure 1 ends before the bar's start or beyond its
// end cannot be machined: it alone is left out, the user is told so (text 91704), the job summary
// counts it, and the other macros are placed. A value over a bar and its host working (neither owned).

#include "eav/TVector.h"
#include "job/TarmexMacro.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexPlacement
{
public:
    // What a layout does besides dropping a macro off the bar. The drivers have always told it in their
    // own way, and their users know those messages: each driver keeps its own.
    struct SOffBar
    {
        bool bKeepComments = false; // a comment macro is kept wherever its measure 1 lies
        bool bNameFitting = true;   // the message names the host working's fitting ("?" otherwise)
        bool bTrace = false;        // the message goes to the tracer too
    };

    // REQUIRES: pPiece not null; pWorking may be null (the message then names no fitting and working 0).
    CTarmexPlacement(CPbzWorkPiece* pPiece, CPbzWorking* pWorking) : m_pPiece(pPiece), m_pWorking(pWorking) {}
    CTarmexPlacement(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, const SOffBar& offBar)
        : m_pPiece(pPiece), m_pWorking(pWorking), m_offBar(offBar)
    {
    }

    // Appends copies of vctMacros with measure 1 moved by dPosition (CTarmexTools::AddMacros).
    void Add(double dPosition, const CTVector<CTarmexMacro>& vctMacros, CTVector<CTarmexMacro>& vctResult) const;
    // Appends copies placed at dPosition (mm from the bar's start) but measured from the bar's end: the
    // reference points turned A<->E and measure 1 moved by the bar's length less dPosition.
    void AddFromEnd(double dPosition, const CTVector<CTarmexMacro>& vctMacros, CTVector<CTarmexMacro>& vctResult) const;
    // Appends copies measured from the bar's end dFromEnd mm away from it: the reference points turned
    // A<->E and measure 1 moved by dFromEnd.
    void AddMeasuredFromEnd(double dFromEnd, const CTVector<CTarmexMacro>& vctMacros,
                            CTVector<CTarmexMacro>& vctResult) const;
    // Appends the macros of vctPlaced that lie on the bar as they are.
    void AddPlaced(const CTVector<CTarmexMacro>& vctPlaced, CTVector<CTarmexMacro>& vctResult) const;
    // Appends copies whose measure 1 is replaced by dPosition (rounded to whole tenths).
    void Set(double dPosition, const CTVector<CTarmexMacro>& vctMacros, CTVector<CTarmexMacro>& vctResult) const;

    // The positions of a stretch from dStart to dEnd (mm) that clips, holders and plates share: a first
    // one dEdge inside the start, middle ones evenly spread between the two edge positions no farther
    // apart than dSpacing (none when dSpacing is 0), and a last one dEdge inside the end, measured from
    // the bar's end (A and E exchanged) unless bLastFromStart. A short stretch gets only the first one,
    // which the caller has put in its middle.
    struct SLayout
    {
        double dEdge = 0.0;
        double dSpacing = 0.0;
        bool bShort = false;         // no last position
        bool bEndPositions = true;   // first and last position (when dEdge > 0.1)
        bool bMiddle = true;         // middle positions
        bool bLastFromStart = false; // the last position keeps its reference point
    };
    void LayOut(double dStart, double dEnd, const SLayout& layout, const CTVector<CTarmexMacro>& vctMacros,
                CTVector<CTarmexMacro>& vctResult) const;

private:
    // Appends the macro when its measure 1 lies on the bar (or the rule keeps it); otherwise tells the
    // user and drops it.
    void Keep(CTarmexMacro& macro, CTVector<CTarmexMacro>& vctResult) const;

    CPbzWorkPiece* m_pPiece;
    CPbzWorking* m_pWorking;
    SOffBar m_offBar;
};
