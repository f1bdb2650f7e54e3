#pragma once

// CTarmexWindowsFittingWorking: turns one window-fitting working of a bar (working sort 3) into
// macros. Unlike the door fitting working it finds its rows in the window-fittings catalogue
// (CTarmexWindowsFittings::GetWorking) by the fitting's article, the working type and three keys that
// SetWorkingConditions derives from the host data: the catalogue's profile type, system and use case.
// The dispatcher's window branch constructs one for every window-fitting working, gives it the
// fitting helper the working type calls for (or none), runs the template's Go and destroys both.
//
// What each hook does:
//   SetWorkingConditions  whether the working is machined at all, the three keys, the opening data of
//                         the working field, flags in the working info (TarmexWindowsFittingWorkingConditions.cpp);
//   GetData               the catalogue lookup, and for working type 37 the first-measure request;
//   SetFormulaMeasure     the window measures the catalogue's formulas name (...Measures.cpp);
//   SetMacros()           the template's evaluation, then the check of two type-37 workings that lie
//                         too close to each other (message 32076);
//   SetRefPointChangeParameter and the two drive variants
//                         the side changes (...RefPoints.cpp).
// The catalogue is read once a job: the working leaves its release to the access hub's clean-up.
//
// A value: a copy shares the bar, the host working, the helper and the catalogue (none owned).

#include "afx/String.h"
#include "eav/AttrList.h"
#include "pbz/PbzEnums.h"
#include "workings/fitting/TarmexFittingWorking.h"

class CPbzConnection;
class CPbzField;
class CPbzFittingPart;
class CPbzProfile;
class CPbzWorkPiece;
class CTarmexWindowsFittings;
class CTarmexWorkingHelper;

class CTarmexWindowsFittingWorking : public CTarmexFittingWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexWindowsFittingWorking)
public:
    // No bar, no catalogue, the three keys 0.
    CTarmexWindowsFittingWorking() = default;
    // The working on the bar pPiece (not owned); takes the catalogue from the access hub.
    explicit CTarmexWindowsFittingWorking(CPbzWorkPiece* pPiece);
    CTarmexWindowsFittingWorking(const CTarmexWindowsFittingWorking& other) = default;
    CTarmexWindowsFittingWorking& operator=(const CTarmexWindowsFittingWorking& other) = default;
    ~CTarmexWindowsFittingWorking() override = default;

    // A working type of the workshop's own, which the program does not name, is named in the job's
    // summary as its catalogue row names it (WorkingsTypes: the caption of its TextNumber, else its
    // Description). The dispatcher calls it as the working starts.
    static void NameOwnWorkingType(const CPbzWorking& working);

    // The helper of the working now being run, or null (not owned). The dispatcher sets it before Go.
    void SetWorkingHelper(CTarmexWorkingHelper* pHelper) { m_pWorkingHelper = pHelper; }
    CTarmexWorkingHelper* GetWorkingHelper() const { return m_pWorkingHelper; }

    // Template hooks ----------------------------------------------------------------------------------
    // The side changes of the working's macros; a helper's false vetoes every change.
    void SetRefPointChangeParameter() override;
    // Whether the working is machined, and the catalogue keys. False: no macros.
    bool SetWorkingConditions() override;
    // The window measures over which the catalogue's formulas are evaluated.
    void SetFormulaMeasure() override;
    // For a macro numbered 500 to 699: a comment macro whose description is the working type's caption
    // in the catalogue; otherwise (or without a caption) an empty macro.
    CTarmexMacro GetComment(CTarmexMacro macro) override;
    // The template's evaluation; then, for a flagged type-37 working, message 32076 when a type-37
    // working on the opposite long side lies less than 40 mm away.
    void SetMacros() override;
    using CTarmexWorking::SetMacros;
    // The catalogue lookup by article, working type (as the host working now has it) and the keys.
    void GetData() override;

    // The drive variants of the side changes: true when they decided, false when the general rules are
    // to apply.
    virtual bool SetRefPointChangeParameterForZendroKipp();
    virtual bool SetRefPointChangeParameterForRWAVantrixDriveKipp();

protected:
    void SetPrType(PBZ::EWindowsProfileType e) { m_ePrType = e; }
    PBZ::EWindowsProfileType GetPrType() const { return m_ePrType; }

    CTarmexWorkingHelper* m_pWorkingHelper = nullptr;      // the helper of the working being run; not owned
    CTarmexWindowsFittings* m_pWindowsFittings = nullptr;  // the catalogue, from the access hub; not owned
    PBZ::EWindowsProfileType m_ePrType = PBZ::eWindowsProfileTypeNone; // the catalogue's profile-type key
    long m_lSystemKey = 0;                                 // the catalogue's system key
    long m_lUseCaseKey = 0;                                // the catalogue's use-case key

private:
    // SetWorkingConditions in steps; each false ends it with false.
    bool SetConditionsByWorkingType(CPbzField& field, const CPbzFittingPart& part);
    bool SetProfileTypeKey(const CPbzProfile& vent, const CPbzFittingPart& part);
    bool SetConditionsAfterProfileType(CPbzField& field, CPbzFittingPart& part);
    bool CheckPosition(const CPbzField& field, const CPbzProfile* pVent) const;
    // Sets a flag in the host working's working info.
    void SetWorkingInfoFlag(const CString& strName, bool bValue);

    // The Vantrix line of the bar's fabrication data.
    long VantrixLine() const;
    // True for the Zendro drive fittings of the field ("Zendro, Typ 4" and "Typ 5").
    static bool IsZendro(const CPbzField& field);
    // The measure lists of an article (profile master).
    static CEavAttrList MeasureLists(const CString& strArticle);

    // The side changes in steps.
    void SetRefPointChangeByOpening(const CPbzField& field, long lOpeningType, long lPositionCode);
    void ChangeByPosition(long lPositionCode);
    void ToggleLeftRightIf(bool b);
    void ToggleStartEndIf(bool b);
};
