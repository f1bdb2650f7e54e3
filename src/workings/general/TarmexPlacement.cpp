/*
 * Turns the macros of one rule evaluation into placed copies along a bar. LayOut works out the
 * positions of a stretch and calls Add, or AddFromEnd for a last position measured from the far
 * end. Each way of adding ends in Keep, the one place that appends to the result, so the test
 * against the bar's length covers them all. The caller's macros stay unchanged and can be reused
 * for the next position.
 */
#include "workings/general/TarmexPlacement.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "job/WorkingTypeName.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "geo/GeoFunc.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexTools.h"

#include <cmath>

static const wchar_t* const s_pszSource = L".\\TarmexPlacement.cpp";

void CTarmexPlacement::Add(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                           CTVector<CTarmexMacro>& vctResult) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The shifted copies go into a vector of their own first, so that Keep can judge them one
        // by one before they reach the result.
        CTVector<CTarmexMacro> vctPlaced;
        CTarmexTools::AddMacros(dPosition, vctMacros, vctPlaced);
        for (CTarmexMacro& macro : vctPlaced)
            Keep(macro, vctResult);
    });
}

void CTarmexPlacement::AddFromEnd(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                                  CTVector<CTarmexMacro>& vctResult) const
{
    // On a 3000 mm bar, position 2900 becomes 100 mm from the end.
    AddMeasuredFromEnd(m_pPiece->GetLength() - dPosition, vctMacros, vctResult);
}

void CTarmexPlacement::AddMeasuredFromEnd(double dFromEnd, const CTVector<CTarmexMacro>& vctMacros,
                                          CTVector<CTarmexMacro>& vctResult) const
{
    // Works on a copy: LayOut passes the same macros for several positions, and turning them in
    // place would flip the reference point for later ones.
    CTVector<CTarmexMacro> vctTurned = vctMacros;
    for (CTarmexMacro& macro : vctTurned)
        macro.ToggleReferencePointAE();
    Add(dFromEnd, vctTurned, vctResult);
}

void CTarmexPlacement::AddPlaced(const CTVector<CTarmexMacro>& vctPlaced, CTVector<CTarmexMacro>& vctResult) const
{
    // Copied by value because Keep takes a non-const reference.
    for (CTarmexMacro macro : vctPlaced)
        Keep(macro, vctResult);
}

void CTarmexPlacement::Set(double dPosition, const CTVector<CTarmexMacro>& vctMacros,
                           CTVector<CTarmexMacro>& vctResult) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        for (CTarmexMacro macro : vctMacros) {
            // Millimetres to tenths: 125.5 mm becomes 1255. The macro's former measure 1 is lost,
            // whereas Add shifts it.
            macro.SetMass1(dPosition * 10.0);
            Keep(macro, vctResult);
        }
    });
}

void CTarmexPlacement::Keep(CTarmexMacro& macro, CTVector<CTarmexMacro>& vctResult) const
{
    const long lMass1 = macro.GetMass1();
    // Both limits belong to the bar: 3000 mm accepts 0 to 30000. A macro measured from the end
    // meets the same test with its distance from that end.
    if ((lMass1 >= 0 && lMass1 <= 10.0 * m_pPiece->GetLength()) || (m_offBar.bKeepComments && macro.IsComment())) {
        vctResult.Add(macro);
        return;
    }
    const CPbzFittingPart* pFittingPart = m_pWorking && m_offBar.bNameFitting ? m_pWorking->GetFittingPart() : nullptr;
    const CString strFitting = pFittingPart ? pFittingPart->GetArticle() : CString(L"?");
    const CString strWorking = GetWorkingTypeName(m_pWorking ? m_pWorking->GetWorkingType() : 0);
    // Not the rule evaluation's text for an unusable measure: that one says the bar's further rules are
    // not evaluated, while here only this macro is dropped and the layout goes on with the others.
    const CString strText = CEavException::FormatText(DbiGetText(91704), m_pPiece->GetProfileName(), strWorking,
                                                      strFitting, lMass1 / 10.0);
    if (m_offBar.bTrace)
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
    DbiMessageBox(strText, MB_ICONINFORMATION);
    // Counted by the summary, and its cause should the working end without any macro.
    CTarmexJobSummary::GetObjectW().MacroLeftOut(*m_pPiece, lMass1 / 10.0);
}

// The middle positions are appended from the stretch's end towards its start, as the machines' lists
// always had them.
void CTarmexPlacement::LayOut(double dStart, double dEnd, const SLayout& layout, const CTVector<CTarmexMacro>& vctMacros,
                              CTVector<CTarmexMacro>& vctResult) const
{
    const double dLength = dEnd - dStart;
    const bool bEnds = layout.bEndPositions && layout.dEdge > 0.1;
    // Without end positions, a stretch with less room than one spacing would yield nothing, so it
    // is reported: 600 mm with an edge of 150 leaves 300, too little for a spacing of 400. With
    // end positions the first one is always tried, and no report is needed.
    if (!bEnds && (!layout.bMiddle || std::fabs(layout.dSpacing) < GeoFunc::gEpsilon ||
                   dLength - 2.0 * layout.dEdge < layout.dSpacing)) {
        CTarmexJobSummary::GetObjectW().Condition(
            layout.bMiddle && std::fabs(layout.dSpacing) >= GeoFunc::gEpsilon
                ? L"its stretch of {v} mm takes no position: none at its ends, and those between them are {0} mm apart"
                : L"its stretch of {v} mm takes no position: none at its ends, none between them",
            {static_cast<long>(layout.dSpacing)}, dLength);
        return;
    }
    if (bEnds)
        Add(dStart + layout.dEdge, vctMacros, vctResult);
    if (layout.bMiddle && std::fabs(layout.dSpacing) >= GeoFunc::gEpsilon) {
        const double dMiddle = dLength - 2.0 * layout.dEdge;
        // Truncation plus one extra interval keeps the step below dSpacing. For 1500 mm, edge 150
        // and spacing 450, the middle is 1200, n is 2 and the step 400, giving 950 and then 550.
        // An exact multiple gets a position more than the limit requires: 900 gives two at a step
        // of 300.
        const long n = static_cast<long>(dMiddle / layout.dSpacing);
        const double dStep = dMiddle / static_cast<double>(n + 1);
        for (long i = n; i >= 1; --i)
            Add(dStart + layout.dEdge + static_cast<double>(i) * dStep, vctMacros, vctResult);
    }
    // On a short stretch the edge is half the length, so a last position would repeat the first.
    if (bEnds && !layout.bShort) {
        if (layout.bLastFromStart)
            Add(dEnd - layout.dEdge, vctMacros, vctResult);
        else
            AddFromEnd(dEnd - layout.dEdge, vctMacros, vctResult);
    }
}
