#include "workings/facade/TarmexKorsa50sNotchFacadeBottom.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

CTarmexKorsa50sNotchFacadeBottom::CTarmexKorsa50sNotchFacadeBottom(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    // Resets the measures only; bar and working are set separately afterwards.
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexKorsa50sNotchFacadeBottom::Init()
{
    m_dConnDepth = m_dDepth = m_dConnIMeasure = 0.0;
    m_bConnOpticalSmall = m_bDrainageL2 = false;
    m_angles = {};
}

void CTarmexKorsa50sNotchFacadeBottom::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    m_dConnDepth = connected.GetDepth();
    m_dDepth = piece.GetDepth();
    m_bConnOpticalSmall = FacadeNotch::IsKorsa50sOpticalSmallMullion(connected.GetArticle());
    m_bDrainageL2 = CPbzTools::IsDrainageL2(piece.GetArticle());
    m_dConnIMeasure = CPbzTools::GetIMeasure(connected.GetArticle());
    m_angles = FacadeNotch::Classify(conn.GetAngle(), conn.GetAlpha());

    // Needs the angles and the bar's depth stored above, so it comes last.
    formula.SetMeasureList(FacadeNotch::AngleMeasures(m_angles, m_dDepth));
}

void CTarmexKorsa50sNotchFacadeBottom::SetNamesAndDatas()
{
    const long lSystem = GetSystemID();
    const double s = m_dDepth;
    const double c = m_dConnDepth;
    const bool bKorsa50PlusS = CPbzTools::IsKorsa50PlusS(lSystem);
    // System 127 is handled along with the family although the family test may not accept it. A
    // wrong system is reported here alone, since the conditions below repeat the system test and
    // stay silent.
    if (!bKorsa50PlusS && lSystem != 127)
        ReportSystemFamily(lSystem, L"Korsa50PlusS");
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    if ((bKorsa50PlusS || lSystem == 127) && !m_bConnOpticalSmall)
        ReportCondition(L"it notches only where the bar meets a Korsa 50 S optically small mullion; the profile {p} it "
                        L"meets at the joint {0} is none",
                        {connection.GetID()}, 0.0, &connected);
    if (m_bConnOpticalSmall && (bKorsa50PlusS || lSystem == 127)) {
        // A level-2 bar sits at most 1.5 mm shallower than the mullion; any other bar at most 6.5 deeper.
        if (m_bDrainageL2) {
            // Both limits are excluded. At a mullion 150 mm deep a bar of 149 is notched, while
            // 148.5 and 150 are refused.
            if (s > c - 1.5 && c > s)
                SetName1(bKorsa50PlusS ? L"Korsa50sDrLevel2_5Notch" : L"Korsa50sNotch");
            else
                ReportCondition(L"a bar of drainage level 2 is notched only where the mullion {p} it meets at the joint "
                                L"{0} is deeper than the bar by less than 1.5 mm; the mullion's depth less the bar's is "
                                L"{v} mm",
                                {connection.GetID()}, c - s, &connected);
        } else if (s > c && c + 6.5 > s) {
            // Again without the limits: at a mullion of 150 mm a bar of 156 is notched, while 150
            // and 156.5 are refused.
            SetName1(L"Korsa50sNotch");
        } else {
            ReportCondition(L"it notches only where the bar is deeper than the mullion {p} it meets at the joint {0} by "
                            L"less than 6.5 mm; the bar's depth less the mullion's is {v} mm",
                            {connection.GetID()}, s - c, &connected);
        }
    }
    if (m_dConnIMeasure == 8.0)
        SetName4(L"ConnIMeasure8");
    SetName5(FacadeNotch::AngleWord(m_angles));
    if (m_angles.bAlpha)
        SetName6(L"Corner");
}

void CTarmexKorsa50sNotchFacadeBottom::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    // At a right angle the exchange covers R/L too; at a slope it is limited to A/E.
    AdjustReferencePoint(vctMacros, true, false, m_angles.bRectangular ? L"RA" : L"A", L"");
}
