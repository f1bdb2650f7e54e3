/*
 * Builds the key and the angle measures of a brow notch from the bar and the profile it meets.
 * SetFormulaMeasure gathers all facts about both into members, and SetNamesAndDatas decides from
 * these members and the system alone which names to set. Name1 is what lets the base class look a
 * key up, so the later names have no effect without it.
 */
#include "workings/facade/TarmexBrowNotchFacade.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

CTarmexBrowNotchFacade::CTarmexBrowNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexBrowNotchFacade::Init()
{
    m_dDepth = 0.0;
    m_bDrainageL2 = m_bMiddleTransom = m_bConnMullion = m_bConnMiddleTransom = m_bConnDrainageL2 = false;
    m_lConnProfileType = 0;
    m_dConnIMeasure = 0.0;
    m_angles = {};
}

void CTarmexBrowNotchFacade::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    // The joint and its connected profile are used without a null test: ReadRules in the base
    // class gives up earlier when the joint or the profile is lacking.
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    m_dDepth = piece.GetDepth();
    m_bDrainageL2 = CPbzTools::IsDrainageL2(piece.GetArticle());
    m_bMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(piece.GetArticle());
    m_bConnMullion = CPbzTools::IsKorsa50sMullion(connected.GetArticle());
    m_bConnMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(connected.GetArticle());
    m_bConnDrainageL2 = CPbzTools::IsDrainageL2(connected.GetArticle());
    m_lConnProfileType = connected.GetProfileType();
    m_dConnIMeasure = CPbzTools::GetIMeasure(connected.GetArticle());
    // Classified once and kept, so that the measures given to the formula and the angle names of
    // the key agree.
    m_angles = FacadeNotch::Classify(conn.GetAngle(), conn.GetAlpha());

    formula.SetMeasureList(FacadeNotch::AngleMeasures(m_angles, m_dDepth));
}

void CTarmexBrowNotchFacade::SetNamesAndDatas()
{
    const long lSystem = GetSystemID();
    const bool bKorsa50PlusS = CPbzTools::IsKorsa50PlusS(lSystem);
    // System 127 is accepted beside the Korsa50PlusS family, but only for the mullion case below.
    if (!bKorsa50PlusS && lSystem != 127)
        ReportSystemFamily(lSystem, L"Korsa50PlusS");
    if (bKorsa50PlusS && m_bMiddleTransom && !m_bDrainageL2 && m_bConnMiddleTransom && m_bConnDrainageL2) {
        SetName1(s_strBrowNotching);
        SetName2(L"Korsa50sMiddleTr");
        SetName3(L"ConnKorsa50sMiddleTrL2");
    } else if (m_bConnMullion && m_dDepth > 6.5 && (bKorsa50PlusS || lSystem == 127)) {
        // The depth must be above 6.5: a bar of exactly 6.5 mm gets no notch here and falls to the
        // report.
        SetName1(s_strBrowNotching);
        if (m_bDrainageL2)
            SetName2(L"DrainageL2");
        // These are type numbers of the joined profile; the 127 here has nothing to do with the
        // system 127 tested above.
        if (m_lConnProfileType == 126 || m_lConnProfileType == 127)
            SetName3(L"ConnSplitMullion");
    } else if (bKorsa50PlusS || lSystem == 127) {
        // Only an accepted system gets here, as any other has already been reported as a wrong
        // family.
        const CPbzConnection& connection = *GetWorking()->GetConnection();
        ReportCondition(L"it notches a bar deeper than 6.5 mm where it meets a Korsa 50 S mullion, or on Korsa 50 Plus "
                        L"S a middle transom not of drainage level 2 where it meets one of level 2; the bar is {v} mm "
                        L"deep and meets the profile {p} at the joint {0}",
                        {connection.GetID()}, m_dDepth, connection.GetConnectedProfile());
    }
    // An exact comparison: a measure of 8.5 leaves Name4 untouched.
    if (m_dConnIMeasure == 8.0)
        SetName4(L"ConnIMeasure8");
    SetName5(FacadeNotch::AngleWord(m_angles));
    if (m_angles.bAlpha)
        SetName6(L"Corner");
}

void CTarmexBrowNotchFacade::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    AdjustReferencePoint(vctMacros, true, false, L"A", L"");
}
