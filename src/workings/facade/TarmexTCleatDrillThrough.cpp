/*
 * Drills the T-cleat hole through a Korsa 50 Plus S bar by turning one joint into measures and key
 * names. SetFormulaMeasure has to run first: it reads the bar, the joint and the connected profile
 * into the members that the naming and the type filter depend on. SetNamesAndDatas then admits two
 * pairings of profiles and reports other joints. The remaining overrides hand the T-cleat type,
 * the measures and the macros to helpers the top drilling uses too.
 */
#include "workings/facade/TarmexTCleatDrillThrough.h"

#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/facade/TarmexTCleatFamily.h"
#include "workings/facade/TarmexWorkingMembers.h"

CTarmexTCleatDrillThrough::CTarmexTCleatDrillThrough(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

// Puts back the header's initial values, with a T-cleat type of -1 until SetFormulaMeasure has
// read the joint; the bar and the working are left as they are.
void CTarmexTCleatDrillThrough::Init()
{
    m_lTCleatType = -1;
    m_dTCleatMass1 = m_dTCleatMass2 = m_dDistance = m_dProfileDepth = 0.0;
    m_bRectangular = m_bMullion = m_bMiddleTransom = m_bDrainageL2 = false;
    m_bConnectedEndTransom = m_bConnectedMiddleTransom = m_bConnectedTransom = m_bConnectedDrainageL2 = false;
}

void CTarmexTCleatDrillThrough::SetFormulaMeasure(CEavCalcFormula& formula)
{
    CPbzWorkPiece* pPiece = GetWorkPiece();
    CPbzWorking* pWorking = GetWorking();
    const CPbzConnection& connection = *pWorking->GetConnection();
    const CString& strArticle = pPiece->GetArticle();
    const CString& strConnected = connection.GetConnectedProfile()->GetArticle();
    // The depth has to be read before measure 2, which is capped with it below.
    m_dProfileDepth = pPiece->GetDepth();
    m_lTCleatType = CTarmexTCleatFamily::GetTCleatType(pWorking, pPiece);
    m_dTCleatMass1 = CTarmexTCleatFamily::AddFirstMassAllowance(CTarmexWorkingMembers::GetTCleatMass1(pWorking, pPiece), GetSystemID(),
                                                                 static_cast<long>(pPiece->GetUseCase()));
    m_dTCleatMass2 = CTarmexTCleatFamily::CapAtDepth(CTarmexWorkingMembers::GetTCleatMass2(pWorking, pPiece), m_dProfileDepth);
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(connection.GetAngle());
    m_bMullion = CPbzTools::IsKorsa50sMullion(strArticle);
    m_bMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(strArticle);
    m_bDrainageL2 = CPbzTools::IsDrainageL2(strArticle);
    m_bConnectedEndTransom = CPbzTools::IsKorsa50sEndTransom(strConnected);
    m_bConnectedMiddleTransom = CPbzTools::IsKorsa50sMiddleTransom(strConnected);
    m_bConnectedTransom = CPbzTools::IsKorsa50sTransom(strConnected);
    m_bConnectedDrainageL2 = CPbzTools::IsDrainageL2(strConnected);
    m_dDistance = CTarmexTCleatFamily::ShiftForEndTransom(connection.GetPosition(), pPiece->GetLength(), strConnected);

    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"TCleatMass1", m_dTCleatMass1);
    measures.AddDouble(L"TCleatMass2", m_dTCleatMass2);
    formula.SetMeasureList(measures);
}

void CTarmexTCleatDrillThrough::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    if (m_bRectangular)
        SetName4(s_strRectangular);
    if (!CPbzTools::IsKorsa50PlusS(GetSystemID())) {
        ReportSystemFamily(GetSystemID(), L"Korsa50PlusS");
        return;
    }
    // Two middle transoms qualify only if the bar is on drainage level 2 and its partner is not.
    // With both on level 2 this is false, and the joint then passes only as a mullion bar at a
    // transom.
    const bool bMiddleTransoms = m_bMiddleTransom && m_bDrainageL2 && m_bConnectedMiddleTransom && !m_bConnectedDrainageL2;
    if (!bMiddleTransoms && !(m_bConnectedTransom && m_bMullion)) {
        const CPbzConnection& connection = *GetWorking()->GetConnection();
        ReportCondition(L"it drills where a Korsa 50 S mullion meets a Korsa 50 S transom, or a middle transom of "
                        L"drainage level 2 meets a middle transom of another level; the bar {p} is neither at the joint "
                        L"{0}",
                        {connection.GetID()}, 0.0, &piece);
        return;
    }
    // On a bar that fails the depth test name 1 stays unset, so the key lacks the drilling's word
    // although name 3 is still filled.
    if (IsDepthMachined())
        SetName1(s_strKeyWord);
    SetName3(GetNamesAndDatasAllTCleat());
}

bool CTarmexTCleatDrillThrough::FilterEntries()
{
    return CTarmexTCleatFamily::FilterTCleatType(*this, m_lTCleatType);
}

bool CTarmexTCleatDrillThrough::HasStringTCleat(const CString& strData) const
{
    return CTarmexTCleatFamily::HasStringTCleat(strData, m_lTCleatType);
}

// Judges a macro by its measures alone; the macro itself and its first measure string are not
// looked at.
bool CTarmexTCleatDrillThrough::AreMacroMassesOK(const CTarmexMacro&, const CString&, const std::map<long, long>& mapMasses)
{
    return CTarmexTCleatFamily::IsSecondMassPositive(mapMasses);
}

void CTarmexTCleatDrillThrough::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
}

// The 2 is the number of the measure that AreMacroMassesOK tests, so the two have to change
// together.
void CTarmexTCleatDrillThrough::ReportNoMacroTaken(long lDropped)
{
    ReportMeasureNotTaken(lDropped, 2);
}
