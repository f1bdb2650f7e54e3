#pragma once

// CTarmexPressureCompensation: the driver of general working type 108, the pressure-compensation
// openings of a bar. Along the joints of the bar's right face (side 6) it pairs neighbouring default
// joints (type 101) whose joined profiles belong to one leaf (equal leaf numbers) and places the macros
// of one rule evaluation (CTarmexPressureCompensationWorking) midway between the two joints of a pair.
// A joint of another type, or one without a joined profile, breaks the pairing.
//
// The dispatcher constructs it on the bar for one host working; it keeps nothing afterwards.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

class CPbzWorking;
class CPbzWorkPiece;

class CTarmexPressureCompensation : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexPressureCompensation)
public:
    // On the bar pPiece (not owned).
    explicit CTarmexPressureCompensation(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}

    // The macros of every pair, in the order of the pairs along the bar; empty without side 6 or pairs.
    // REQUIRES: a bar and pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    // One evaluation, its macros placed at dPosition (mm from the bar's start).
    void SetWorking(double dPosition, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
