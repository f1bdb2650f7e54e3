#pragma once

// CTarmexHandleHelper: the fitting helper of door handles (door-fitting working types 10, 11, 12, 13,
// 51 and 311). It derives the handle's position measures from the working's install distance and the
// part's install type ("HandlePosInside", "HandlePosOutside"), the side distance from the system's
// handle distance and the passive-leaf offset of the field's lock (or of the connected bolt, found by a
// nested rule lookup), turns the install type of a passive-leaf handle into its active-leaf one, takes
// a second handle's position from the handle it is connected to, and keys handle working type 51.
//
// Init changes the host's fitting part: the replaced install type stays for later workings.

#include "workings/fitting/TarmexWorkingHelper.h"

class CPbzFittingPart;

class CTarmexHandleHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexHandleHelper)
public:
    CTarmexHandleHelper() = default;
    CTarmexHandleHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexHandleHelper() override = default;

    // The measures of the working type (none for 51 and 311); false only for working type 12 without a
    // connected handle whose working on this bar gives an install distance above 0.
    bool Init() override;
    // Working type 51 with installation type 31116 or none: 31120 for code 31118, and for code 30761
    // when the bar has a working of the same type with a part of code 31118, else 31119.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Toggles left-right on a bar whose position code has bit 0x20; always true.
    bool SetRefPointChangeParameter() override;

private:
    // Working types 10 and 11: positions, passive-leaf install types, side distance.
    void AddInstallDistanceMeasures(CEavAttrList& measures);
    // Working type 12: false without a connected handle's install distance above 0.
    bool AddConnectedHandleMeasures(CEavAttrList& measures);
    // Working type 13: passive-leaf offset, side distance, "Offset".
    void AddOffsetMeasures(CEavAttrList& measures);
    // The system's handle distance of the field's door system (second leaf), mm.
    double GetHandleDistance() const;
    // The field's lock attributes at position 0.0; empty without field.
    CEavAttrList GetLockAttr() const;
    // The nested lookup of the connected bolt: the extra info its first type-15 working's rule rows
    // leave ("InstallDistance", "HandleOffsetYPassiveLeaf"); empty without such a working or row.
    CEavAttrList GetBoltInfo(CPbzFittingPart* pBolt);
};
