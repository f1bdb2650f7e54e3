#pragma once

// CTarmexSideVentilation: the driver of the side ventilation (working type 102): ventilation openings
// in one long face of a frame or vent. It chooses the face (the working's "WorkingSide", else side 4
// when it has joints, else side 6) and runs one evaluation of CTarmexSideVentilationWorking for it;
// the rule rows place the openings along the bar through their formulas, so the macros keep their
// measures. The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexSideVentilation : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexSideVentilation)
public:
    CTarmexSideVentilation() = default;
    explicit CTarmexSideVentilation(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexSideVentilation(const CTarmexSideVentilation&) = default;
    CTarmexSideVentilation& operator=(const CTarmexSideVentilation&) = default;

    // The opening macros of the bar; empty when no face can be chosen or no rule applies.
    // REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    // One evaluation for eSide, appended to vctResult.
    void SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
