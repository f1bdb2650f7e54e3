#pragma once

// CTarmexHalfSchellHolder: the driver of the half-shell holders (working type 112) along both long faces
// of a bar. Every segment of a face (CTarmexSegmentWalk, fixed glazing or not) gets a holder 100 mm
// inside each end and holders between them no farther apart than 750 mm, each with the macros of one
// evaluation of CTarmexHalfSchellHolderWorking; the last one is measured from the bar's end. On systems
// 25 to 28 only vents get holders, laid out once per face over the whole bar (edge distance chamber +
// rebate welt + 50, spacing below 420). The dispatcher calls Go with the host working.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"

class CPbzWorkPiece;
class CPbzWorking;

class CTarmexHalfSchellHolder : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexHalfSchellHolder)
public:
    CTarmexHalfSchellHolder() = default;
    explicit CTarmexHalfSchellHolder(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) {}
    CTarmexHalfSchellHolder(const CTarmexHalfSchellHolder&) = default;
    CTarmexHalfSchellHolder& operator=(const CTarmexHalfSchellHolder&) = default;

    // The holder macros of side 4, then side 6. REQUIRES: a bar; pWorking not null.
    virtual CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);
    // Lays out the holders of one segment from dStart to dEnd (mm) and appends them to vctResult.
    virtual void SetWorking(PBZ::EProfileSide eSide, double dStart, double dEnd, CTVector<CTarmexMacro>& vctResult);

protected:
    CTVector<CTarmexMacro> GoSide(PBZ::EProfileSide eSide);

private:
    CPbzWorkPiece* m_pWorkPiece = nullptr; // not owned
    CPbzWorking* m_pWorking = nullptr;     // stored by Go; not owned
    bool m_bWholeBarDone = false;          // systems 25 to 28: the face's whole-bar layout is made
};
