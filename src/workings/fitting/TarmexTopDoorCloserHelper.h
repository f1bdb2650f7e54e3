#pragma once

// CTarmexTopDoorCloserHelper: the fitting helper of a door closer (door-fitting working types 21 and 56,
// every fitting-part code but 31415 and 31416). Init measures the closer's reference distances along
// the door bar (from the joints at its ends, the rebate-profile table and the hinge), the guide-rail
// lengths and three side flags. During the lookup SetExInfo keeps each row's distances in the host
// working's extra-info list; ChangeMeasures then finds the closer's main part (a part of the same
// fitting type on a horizontal bar, by its own nested lookup) and rewrites measures 1 to 6 of every
// macro from those distances. Working type 56 keeps its macros as found.

#include "afx/String.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <map>
#include <vector>

class CPbzConnection;
class CPbzFittingPart;
class CPbzProfile;

class CTarmexTopDoorCloserHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexTopDoorCloserHelper)
public:
    CTarmexTopDoorCloserHelper() = default;
    CTarmexTopDoorCloserHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexTopDoorCloserHelper() override = default;

    // "InstDist", "BasicDistance", "BasicDistance2", and where they apply "ActiveLeafWidth", "a", "B",
    // "SecondWelt" (mm); the side flags. False when the closer cannot be machined: a type-56 rebate
    // profile without working, a use-case-58 bar without visible width, a guide rail outside its width
    // bands, or a missing joint, joint bar, linked side or work piece (traced).
    bool Init() override;
    // Working type 56: the opening direction, the rebate profile and (not on use case 58) the profile.
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override;
    // Applies the side flags (left-right cleared where no main-part distance asks for it); false.
    bool SetRefPointChangeParameter() override;
    // Replaces the extra-info list with the row's "UseCaseDistance" (Distance), "RowDistance" (Mass4),
    // "MainPartDistance" (Mass2) and "RowShift" (Mass6) over "Dummy" = 100; a text that fails to
    // evaluate is traced and left out. The last row wins.
    void SetExInfo(CPbzWorkArticleData* pHit) override;
    // The measure rewrite; false drops the macros (use case 204, no overlap side, a distance check, or
    // the user declining to go on without main part).
    bool ChangeMeasures(CTVector<CTarmexMacro>& vctMacros) override;

private:
    // Guide-rail measure "B" (install type 30367): 34 for a clear width above 1350 mm, else 88. False
    // when a joint, its bar or the side linked to it is missing.
    bool GetGuideRailB(double dLengthOffset, double& dB) const;
    // Fills m_mapMeasureFormulas; false: drop the macros.
    bool SetNewMeasures();
    // The main part's distances, by its nested lookup; empty when no main part is found.
    CEavAttrList GetMainPartInfo();
    // Asks question 31945 about going on without main part; true for yes.
    bool AskWithoutMainPart() const;
    // Refuse for a working whose two joints do not both join a bar, naming each joint that is missing or
    // joins no bar; false.
    bool RefuseMissingJoints(const CPbzConnection* pFirst, const CPbzConnection* pSecond) const;
    // Refuse after the user declined to go on without main part, naming where the search for it stopped; false.
    bool RefuseWithoutMainPart() const;
    // Tells the job summary where the visible width a refused distance was weighed against came from (the
    // work side, the field's rebate profile and its row); false.
    bool ReportVisibleWidth() const;

    // How the last GetMainPartInfo went, for the words of a refusal.
    struct SMainPartSearch
    {
        bool bNoOuterFrame = false; // a door-leaf bar whose field has no outer frame of sub use case 2 or 5
        long lTargetUseCase = 0;    // the use case of the horizontal bar the main part is machined on
        // The fitting parts of the fitting type flagged "mainPart" that were met, each once (the search
        // looks at the field's parts twice: first those of the closer's own vent). A field has few.
        std::vector<const CPbzFittingPart*> vctFlaggedMainParts;
        long lLookups = 0;          // their workings on a horizontal bar of that use case looked up
    };
    // The formulas that shift measures 1 and 3 (bWithFirstAndThird) and zero measures 4 to 6 (5 only
    // when the row shift is not 0).
    void SetShiftFormulas(bool bWithFirstAndThird, double dRowShift);

    long m_lOpeningDirection = 0;        // the field's opening direction (text number)
    bool m_bChangeStartEndSide = false;  // toggle the fitting working's start-end side
    bool m_bChangeLeftRightSide = false; // toggle its left-right side
    bool m_bChangeFrontBackSide = false; // toggle its front-back side
    double m_dVisibleWidth = 0.0;        // visible width of the rebate profile on the work side, mm
    std::map<long, CString> m_mapMeasureFormulas; // measure index -> rewrite formula
    long m_lWorkSide = 0;                // the working info's "WorkSide", 0 when absent
    const CPbzProfile* m_pRebateProfile = nullptr; // the field's rebate profile the visible width is read from
    SMainPartSearch m_mainPartSearch;    // the last search for the main part
};
