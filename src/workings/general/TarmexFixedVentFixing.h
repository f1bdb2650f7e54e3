#pragma once

// CTarmexFixedVentFixing: the driver of the fixed-vent fixing (working type 107): the fixing holes of a
// fixed vent in one long face (side 4 when it has joints, else side 6), from one evaluation of
// CTarmexFixedVentFixingWorking whose rule rows place the holes; the macros keep their measures.
// The dispatcher constructs it on the bar, calls Go with the host working and takes the macros.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexFixedVentFixing : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFixedVentFixing)
public:
    CTarmexFixedVentFixing() = default;
    explicit CTarmexFixedVentFixing(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexFixedVentFixing(const CTarmexFixedVentFixing&) = default;
    CTarmexFixedVentFixing& operator=(const CTarmexFixedVentFixing&) = default;

    // The fixing macros; empty when neither long face has a joint or no rule applies.
    // REQUIRES: a bar; pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

private:
    void SetWorking(PBZ::EProfileSide eSide, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
};
