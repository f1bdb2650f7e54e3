#pragma once

// CTarmexProfiledNotch: the notch that follows the profile of the connected bar at a joint within
// 0.1 rad of a right angle (joint working type 210). It refuses the systems 68, 79, 194 and 203, keys
// table JointWorking by the joint type, the notch type, the inner reinforcement, the face of the
// connected profile's rebate and a system family, and gives the formulas the connected profile's welt
// and depth and the bar's outer reinforcement.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexProfiledNotch : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexProfiledNotch)
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::ePositionForLongFace;
    CTarmexProfiledNotch() = default;
    // Stores the bar (not owned).
    explicit CTarmexProfiledNotch(CPbzWorkPiece* pPiece);
    CTarmexProfiledNotch(const CTarmexProfiledNotch& other) = default;
    CTarmexProfiledNotch& operator=(const CTarmexProfiledNotch& other) = default;
    ~CTarmexProfiledNotch() override = default;

    // Start/end for a joint beyond the middle of the bar.
    void SetRefPointChangeParameter() override;
    // "NotchType", "ReinforceInside" (or "ProfileType"), "ConnWeltOutside" and "SystemType". False for
    // an incomplete joint (traced), a joint more than 0.1 rad off a right angle and a joint without a
    // neighbouring side at its end of the bar; each named in the job summary.
    bool SetWorkingConditions() override;
    // "ReinforceOutside", "ConnWelt", "ConnDepth" and "ConnWeltDe".
    void SetFormulaMeasure() override;
    // False for the systems 68, 79, 194 and 203.
    bool CanWorked() override;
};
