#pragma once

// CTarmexGlassSupport: the holes for a glass support at a joint (joint working type 232). The host
// working carries the support's kind and the working field in its working info; the class keys table
// JointWorking by them, the system and the joint type (butt through, fitted and type 11 count as
// through, 6), and gives the formulas the connected chamber and the joint position or the connected
// welt.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexGlassSupport : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexGlassSupport)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eSideForWelt;
    CTarmexGlassSupport() = default;
    // Stores the bar (not owned).
    explicit CTarmexGlassSupport(CPbzWorkPiece* pPiece);
    CTarmexGlassSupport(const CTarmexGlassSupport& other) = default;
    CTarmexGlassSupport& operator=(const CTarmexGlassSupport& other) = default;
    ~CTarmexGlassSupport() override = default;

    // Through joints: start/end for system 30 use case 10, else left/right on side 4. Others:
    // start/end on side 2 (the host working's own side at a mitre).
    void SetRefPointChangeParameter() override;
    // "System", "GlassSupport" and "WorkingField". False only for an incomplete joint (traced).
    bool SetWorkingConditions() override;
    // "ConnChamber" and "M1" (through joints) or "ConnWelt" (mitre, and butt joints of a reinforced bar).
    void SetFormulaMeasure() override;
};
