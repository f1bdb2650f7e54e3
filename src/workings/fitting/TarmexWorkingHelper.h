#pragma once

// CTarmexWorkingHelper: the base of the fitting helpers. The dispatcher creates one helper for one
// fitting working, chosen by the working type (a hinge, a lock, a handle, a door closer, ...), and
// deletes it when that working is done. The helper lets its kind of fitting part adjust the rule
// search key, react to the rule rows found, add formula measures, veto the side changes, add or remove
// macros and finally change or reject the macros. The base itself serves every door working type
// without a helper of its own: it adjusts nothing, so a working with the base helper finds the same
// rules as one without a helper.
//
// The door road, for one door-fitting working W of a bar and the bar's door fitting working D:
//   1. the dispatcher creates the helper H with (W, bar, D) and calls Init; false skips W;
//   2. D runs W (CTarmexWorking::Go): IsDifferentWorking decides whether D's last lookup serves W;
//      a lookup fills the key (SetWorkArticleSearchInfo last), and the rule search calls SetExInfo per
//      kept row and CheckUp once per search stage with rows; nothing found and no replacement article:
//      ModifySearchData, true searches once more;
//   3. with rows: GetFormulaMeasure is merged last into the measures, SetMacros follows the rule
//      evaluation, SetRefPointChangeParameter and IsFittingWorkingForPassiveLeaf decide the side changes;
//   4. the dispatcher calls ChangeMeasures with the macros (false drops them all) and deletes H.
//
// Values that must outlive the working travel in the host working's extra-info list (which D hands
// on to the next working of the bar when it reuses a lookup) or in the fitting part's info list.
//
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "eav/AttrList.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <initializer_list>

class CPbzProfile;
class CPbzWorkArticleData;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexMacro;
class CTarmexWorking;

class CTarmexWorkingHelper : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexWorkingHelper)
public:
    // No working, no bar, no fitting working, no measures.
    CTarmexWorkingHelper() = default;
    // The helper of pWorking on the bar pPiece, used by the fitting working pFittingWorking (none owned).
    CTarmexWorkingHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : m_pWorking(pWorking), m_pWorkPiece(pPiece), m_pAluWorking(pFittingWorking)
    {
    }
    CTarmexWorkingHelper(const CTarmexWorkingHelper& other) = default;
    CTarmexWorkingHelper& operator=(const CTarmexWorkingHelper& other) = default;
    ~CTarmexWorkingHelper() override = default;

    // Virtual operations, in the order of the host's slots ------------------------------------------

    // Called right after the helper is created; false: the working is not machined (no lookup, no
    // macros). Base: the measures "Chamber", "ConnPos"/"ConnChamber" and "ConnPos2"/"ConnChamber2" of
    // the working's connections ("HandlePosInside" too on a bar that is not horizontal) and, for the
    // fitting-part code 31718, "InstallDistance": from the fitting part's info list, else asked of the
    // user once per fitting part (stored into its info list). An answer that is no number above 0 ends
    // the job: the job creator's cancel flag is set and CPbzCancelException thrown. Then true.
    // REQUIRES: the helper was constructed on a working and a bar.
    virtual bool Init();
    // The helper's formula measures (a copy), merged last into the fitting working's measures.
    virtual CEavAttrList GetFormulaMeasure() { return m_attrFormulaMeasure; }
    // Called last by the search key's SetSearchData with the filled key; an override changes the
    // selectors its kind of fitting part decides (installation type, position, lock type, ...).
    virtual void SetWorkArticleSearchInfo(CPbzWorkArticleData& /*key*/) {}
    // Called before the side-change rule of the fitting working; false: no side change at all.
    // Base: true.
    virtual bool SetRefPointChangeParameter() { return true; }
    // Called after the rule rows became macros of the fitting working; an override may change them.
    // Base: nothing.
    virtual void SetMacros() {}
    // Called by the rule-row search once for each hit, in order, with the search's own copy of it;
    // an override keeps what it derives from the hit and changes nothing of it.
    virtual void SetExInfo(CPbzWorkArticleData* /*pHit*/) {}
    // Called by the rule-row search once after the last row when there is at least one hit; an
    // override may remove hits, and the search answers the list as the call leaves it.
    virtual void CheckUp(CPbzWorkArticleData& /*key*/, CTVector<CPbzWorkArticleData>& /*vctHits*/) {}
    // Called by the dispatcher with the working's macros when there are any; false drops them all.
    // Base: true.
    virtual bool ChangeMeasures(CTVector<CTarmexMacro>& /*vctMacros*/) { return true; }
    // Whether the working belongs to the passive leaf for the fitting working's side-change rule.
    // Base: true for the fitting-part code 31995.
    virtual bool IsFittingWorkingForPassiveLeaf();
    // Whether the last looked-up working pLastWorking differs from this helper's working so that its
    // rule rows cannot be reused. Base: IsOtherLookup.
    virtual bool IsDifferentWorking(CPbzWorking* pLastWorking);
    // Whether the rule rows of pLastWorking cannot serve pWorking: another working type, fitting-part
    // article (case-sensitive) or install type. A working without a fitting part differs from one with
    // a fitting part. REQUIRES: both workings given.
    static bool IsOtherLookup(const CPbzWorking* pLastWorking, const CPbzWorking* pWorking);
    // Called when a search found nothing and there is no replacement article; true: search once more
    // with the key as the call leaves it. Base: false.
    virtual bool ModifySearchData(CPbzWorkArticleData& /*key*/) { return false; }

    // Non-virtual ------------------------------------------------------------------------------------
    // The host working's extra-info list (a copy).
    CEavAttrList GetExInfoAttr() const;

protected:
    // Tells the job summary the condition that keeps the working from being machined, in the user's
    // terms, and answers false: an Init or ChangeMeasures that refuses ends with
    //     return Refuse(L"the bar's use case {0} is not one of the leaf's", {lUseCase});
    // The placeholders are those of CTarmexJobSummary::Condition; {p} names the bar's article and {f}
    // the working's fitting part. Nothing is built unless the summary is read.
    bool Refuse(const wchar_t* pszCondition, std::initializer_list<long> values = {}, double dValue = 0.0) const;
    // Whether the rebate-profile rows give the rebate profile pRebate a working for the opening
    // direction and use case; when not, the summary names the rebate profile and both numbers.
    static bool RebateProfileTakes(const CPbzProfile* pRebate, long lDirection, long lUseCase);

    // Replaces the helper's formula measures.
    virtual void SetFormulaMeasure(CEavAttrList attrMeasures) { m_attrFormulaMeasure = std::move(attrMeasures); }
    // Replaces the host working's extra-info list.
    void SetExInfoAttr(const CEavAttrList& attrInfo);

    CPbzWorking* GetWorking() const { return m_pWorking; }
    void SetWorking(CPbzWorking* pWorking) { m_pWorking = pWorking; }
    CPbzWorkPiece* GetWorkPiece() const { return m_pWorkPiece; }
    void SetWorkPiece(CPbzWorkPiece* pPiece) { m_pWorkPiece = pPiece; }
    CTarmexWorking* GetAluWorking() const { return m_pAluWorking; }
    void SetAluWorking(CTarmexWorking* pWorking) { m_pAluWorking = pWorking; }

    CEavAttrList m_attrFormulaMeasure;     // the helper's formula measures
    CPbzWorking* m_pWorking = nullptr;     // the host working; not owned
    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
    CTarmexWorking* m_pAluWorking = nullptr; // the fitting working that uses the helper; not owned

private:
    // The install distance of the fitting part, asked of the user (Init).
    double AskInstallDistance();
};
