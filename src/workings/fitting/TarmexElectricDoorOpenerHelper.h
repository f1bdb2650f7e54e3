#pragma once

// CTarmexElectricDoorOpenerHelper: the fitting helper of the electric door opener's recess (door-fitting
// working type 18). It measures the recess depth ("DepthDistance"), refuses bars whose rebate profile
// (or the field's double-vent profile) takes no opener, narrows the rule rows to the field's lock, and
// for an emergency lock (code 32107) adds the locking offset to the working's install distance and
// mirrors the macros along the bar where the lock is measured from the other end.

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexElectricDoorOpenerHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexElectricDoorOpenerHelper)
public:
    CTarmexElectricDoorOpenerHelper() = default;
    CTarmexElectricDoorOpenerHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexElectricDoorOpenerHelper() override = default;

    bool Init() override;
    // Lock, Profile (use case 58), Profil_PBZ, RebateProfile (host use case 1) and DoorMiddleCut.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    bool SetRefPointChangeParameter() override;
    void SetMacros() override;
    // When a row has the key's lock, the rows of other locks go; else all stay.
    void CheckUp(CPbzWorkArticleData& key, CTVector<CPbzWorkArticleData>& vctHits) override;
};
