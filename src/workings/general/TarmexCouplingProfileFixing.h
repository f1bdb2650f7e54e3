#pragma once

// CTarmexCouplingProfileFixing: the driver of the coupling-profile fixing (working type 113): one
// evaluation of CTarmexCouplingProfileFixingWorking on side 4 of a coupling profile (use case 300),
// else on the first of sides 4 and 6 that has a joint; the rule rows place the holes.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/CalcFormula.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexCouplingProfileFixing : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexCouplingProfileFixing)
public:
    CTarmexCouplingProfileFixing() = default;
    explicit CTarmexCouplingProfileFixing(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexCouplingProfileFixing(const CTarmexCouplingProfileFixing&) = default;
    CTarmexCouplingProfileFixing& operator=(const CTarmexCouplingProfileFixing&) = default;

    // The fixing macros of the bar, as the rule placed them; empty when no rule applies.
    // REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);
    // Gives the formula the profile's measures (the side is not used).
    void SetFormulaMeasure(CEavCalcFormula& formula, PBZ::EProfileSide eSide);

private:
    void SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
