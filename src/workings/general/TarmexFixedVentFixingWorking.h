#pragma once

// CTarmexFixedVentFixingWorking: the rule of the fixed-vent fixing. In system 9 the key takes the
// working's PBZ use case and its fitting article ("Fitting"), and a rule that gives just the first and
// the last fixing gets evenly spaced fixings between them up to half the fitting's "Amount"; other
// systems key the PBZ use case of the bar's place. The formulas get the profile's measures,
// "InsertDepth", "Chamber" and the working's joint positions "Conn1" and "Conn2" (mm). A side-6 fixing
// has its left and right exchanged.

#include "pbz/PbzEnums.h"
#include "working/TarmexGeneralWorking.h"

class CTarmexFixedVentFixingWorking : public CTarmexGeneralWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexFixedVentFixingWorking)
public:
    CTarmexFixedVentFixingWorking() = default;
    explicit CTarmexFixedVentFixingWorking(CPbzWorkPiece* pPiece) : CTarmexGeneralWorking(pPiece) {}
    CTarmexFixedVentFixingWorking(const CTarmexFixedVentFixingWorking&) = default;
    CTarmexFixedVentFixingWorking& operator=(const CTarmexFixedVentFixingWorking&) = default;

    void SetSide(PBZ::EProfileSide eSide) { m_lSide = eSide; }

protected:
    void SetRefPointChangeParameter() override;
    bool SetWorkingConditions() override;
    void SetFormulaMeasure() override;
    // The intermediate fixings of system 9, appended after the first and the last.
    void AddExtraMakros() override;

private:
    long m_lSide = 0; // PBZ::EProfileSide
    bool m_bInsertDepthMissing = false; // the profile master gives the bar's profile no dInsertDepth
};
