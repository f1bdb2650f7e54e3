#pragma once

// CTarmexDoorFittingWorking: turns the door-fitting workings of one bar (host workings of sort 4) into
// machine macros. For each working it builds the search key, asks the fitting-rule service for the
// matching work-article rows, falls back to a replacement article or to a key the fitting helper
// changed when nothing matches, computes the door measures the rows' formulas use (the leaf's lock
// data among them), and lets the working's fitting helper adjust keys, measures, side changes and
// macros.
//
// The dispatcher makes one per bar and runs it (CTarmexWorking::Go) for every door-fitting working of
// the bar in turn, after SetWorkingHelper with that working's helper. It keeps its last lookup and
// hands it, with the extra-info list the helper stored on the last working, to the next working of
// the bar unless that working differs (the helper's IsDifferentWorking: another working type, fitting
// article or install type). A working without a fitting part is not machined.
//
// A value: a copy shares the bar, the host workings and the helper (none owned).

#include "eav/AttrList.h"
#include "workings/fitting/TarmexFittingWorking.h"

class CPbzField;
class CPbzFitting;
class CPbzWorkArticleData;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexWorkingHelper;

class CTarmexDoorFittingWorking : public CTarmexFittingWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexDoorFittingWorking)
public:
    // The door fitting working of the bar pPiece (not owned); no helper, no last lookup.
    explicit CTarmexDoorFittingWorking(CPbzWorkPiece* pPiece) : CTarmexFittingWorking(pPiece) {}
    CTarmexDoorFittingWorking(const CTarmexDoorFittingWorking& other) = default;
    CTarmexDoorFittingWorking& operator=(const CTarmexDoorFittingWorking& other) = default;
    ~CTarmexDoorFittingWorking() override = default;

    // The helper of the working about to be run (not owned; null: none). REQUIRES: set anew before
    // every Go, as the previous working's helper is gone.
    void SetWorkingHelper(CTarmexWorkingHelper* pHelper) { m_pWorkingHelper = pHelper; }

    // The template's hooks ------------------------------------------------------------------------------
    // Toggles the side changes of the door rules: for sliding and fold-sliding openings by the bar's
    // use case and position code; otherwise, unless the helper vetoes it, when the leaf's DIN hand
    // calls for it and the bar's use case is one of the door bars': start-end on a horizontal bar,
    // left-right on a vertical one.
    void SetRefPointChangeParameter() override;
    // Takes the opening code, type and kind of the fitting part's leaf. False (traced) for a working
    // without a fitting part.
    bool SetWorkingConditions() override;
    // The door measures of the working (see the source) with the lock data and the helper's measures.
    void SetFormulaMeasure() override;
    // The template's evaluation, then the helper's SetMacros.
    void SetMacros() override;
    using CTarmexWorking::SetMacros;
    // The rule lookup, or the reuse of the last one (see the class comment). Traces "NOT WORKING"
    // when there is no row.
    void GetData() override;

private:
    // The lock attributes of the leaf for the current working's fitting part: by its lock position when
    // above 0.1 mm, else by its lock number when that is above 0 and its flag set, else the first lock.
    void SetLockData(CPbzField* pField);
    void SetRefPointChangeParameterForSlidingOpening();
    void SetRefPointChangeParameterForFoldSlidingOpening();
    // Looks the current working up anew (GetData).
    void LookUp();
    // After a search of key found no row, while the job summary listens: keeps what stopped it (the
    // criterion no row of the article meets, a work type without criteria, or the helper) for GetData.
    void ExplainRefusal(const CPbzFitting& fitting, const CPbzWorkArticleData& key);

    CTarmexWorkingHelper* m_pWorkingHelper = nullptr;           // the current working's helper; not owned
    CTVector<MacroWithFormel> m_vctLastMacrosWithFormel;         // the rows of the last lookup
    CPbzWorking* m_pLastWorking = nullptr;                      // the working of the last lookup; not owned
    CEavAttrList m_attrLockData;                                // the leaf's lock attributes
    // Why the last lookup found no row although the article has rows: the condition's words for the job
    // summary (a literal, or a text kept for the process) and its numbers; null when it has none.
    const wchar_t* m_pszRefusalCondition = nullptr;
    long m_alRefusal[4] = {0, 0, 0, 0}; // the numbers its placeholders {0}..{3} stand for
};
