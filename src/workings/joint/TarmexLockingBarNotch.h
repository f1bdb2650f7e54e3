#pragma once

// CTarmexLockingBarNotch: the notch for a locking bar at a joint of a vent or door-leaf profile (joint
// working types 212 and 257). It keys table JointWorking by the joint type, the system, the vent-frame
// kind (or the door-leaf kind) and for some profiles the bar's article; it refuses smoke-vent (RWA)
// joints of fields of type 11 and pivot-window vents without the notch. Its only measure is the angle.
//
// A value like its bases; one object serves one host working. Host thread only.

#include "working/TarmexJointWorking.h"

class CTarmexLockingBarNotch : public CTarmexJointWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexLockingBarNotch)
public:
    CTarmexLockingBarNotch() = default;
    // Stores the bar (not owned).
    explicit CTarmexLockingBarNotch(CPbzWorkPiece* pPiece);
    CTarmexLockingBarNotch(const CTarmexLockingBarNotch& other) = default;
    CTarmexLockingBarNotch& operator=(const CTarmexLockingBarNotch& other) = default;
    ~CTarmexLockingBarNotch() override = default;

    // Start/end beyond the middle; left/right on side 4, and for use case 231 by its left rebate.
    void SetRefPointChangeParameter() override;
    // "System", "ProfileType" and "Profile". False for an incomplete joint (traced), for a field of
    // type 11 whose joint fails CheckRWAVantrix and for a pivot-window vent without the notch.
    bool SetWorkingConditions() override;
    // "Angle" in degrees; at a mitre half the angle the bar's end makes.
    void SetFormulaMeasure() override;
    // True when neither the bar nor the connected profile carries the position-code bit 16 (0x10).
    // REQUIRES: a host working (a missing connection counts as a connected profile without the bit).
    bool CheckRWAVantrix();
};
