#pragma once

// The base of the fitting helpers: the helper of each kind of fitting part (hinge, lock, handle, bolt,
// door closer, ...) adjusts the rule lookup of its working through these hooks. The base adjusts
// nothing, so a working without a helper of its own and one with this base find the same rules.

#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzWorkArticleData;

class CTarmexWorkingHelper : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWorkingHelper)
public:
    ~CTarmexWorkingHelper() override = default;

    // Called last by the search key's SetSearchData with the filled key; an override changes the
    // selectors its kind of fitting part decides (installation type, position, lock type, ...).
    virtual void SetWorkArticleSearchInfo(CPbzWorkArticleData& /*key*/) {}
    // Called by the rule-row search once for each hit, in order, with the search's own copy of it;
    // an override keeps what it derives from the hit and changes nothing of it.
    virtual void SetExInfo(CPbzWorkArticleData* /*pHit*/) {}
    // Called by the rule-row search once after the last row when there is at least one hit; an
    // override may remove hits, and the search answers the list as the call leaves it.
    virtual void CheckUp(CPbzWorkArticleData& /*key*/, CTVector<CPbzWorkArticleData>& /*vctHits*/) {}
};
