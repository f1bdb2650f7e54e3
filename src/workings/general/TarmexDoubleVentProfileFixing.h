#pragma once

// CTarmexDoubleVentProfileFixing: the driver of the double-vent profile fixing (working type 110): one
// evaluation of CTarmexDoubleVentProfileFixingWorking, whose rule rows place the holes.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/CalcFormula.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexDoubleVentProfileFixing : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexDoubleVentProfileFixing)
public:
    CTarmexDoubleVentProfileFixing() = default;
    explicit CTarmexDoubleVentProfileFixing(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexDoubleVentProfileFixing(const CTarmexDoubleVentProfileFixing&) = default;
    CTarmexDoubleVentProfileFixing& operator=(const CTarmexDoubleVentProfileFixing&) = default;

    // The fixing macros of the bar, as the rule placed them; empty when no rule applies.
    // REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);
    // Gives the formula the profile's measures (the side is not used).
    void SetFormulaMeasure(CEavCalcFormula& formula, PBZ::EProfileSide eSide);

private:
    void SetWorking(CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
