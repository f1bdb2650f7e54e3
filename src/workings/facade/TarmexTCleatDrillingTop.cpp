#include "workings/facade/TarmexTCleatDrillingTop.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexFacadeTool.h"
#include "workings/facade/TarmexTCleatFamily.h"

#include <cmath>

namespace {

constexpr long s_lCornerMullionUseCase = 44;
constexpr long s_lSidedProfileType = 84;
// The machine that drills Korsa 50 Plus S profiles of any depth, and the depth below which any does.
constexpr long s_lDeepMachine = 30343;
constexpr double s_dMaxStandardDepth = 250.0;

long UseCase(const CPbzProfile& profile)
{
    return static_cast<long>(profile.GetUseCase());
}

} // namespace

CTarmexTCleatDrillingTop::CTarmexTCleatDrillingTop(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexTCleatDrillingTop::Init()
{
    m_dDistance = 0.0;
    m_bConnectedDrainageL2 = m_bSplitMullion = m_bRectangular = m_bRising = false;
    m_dM2Angle = m_dDistanceV = 0.0;
}

void CTarmexTCleatDrillingTop::GetSlope(long lSystem, double dAngle, double& rdDistanceV, double& rdM2Angle)
{
    if (CTarmexTCleatFamily::IsRectangular(dAngle))
        return;
    if (CPbzTools::IsKorsa50Plus(lSystem))
        rdDistanceV = 18.8 / std::tan(dAngle);
    else if (CPbzTools::IsKorsa60Plus(lSystem))
        rdDistanceV = 23.8 / std::tan(dAngle);
    rdM2Angle = CTarmexTCleatFamily::GetRightAngleDeviation(dAngle);
}

void CTarmexTCleatDrillingTop::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const double dAngle = connection.GetAngle();
    m_dDistance = connection.GetPosition();
    m_bRectangular = CTarmexTCleatFamily::IsRectangular(dAngle);
    m_bRising = CTarmexTCleatFamily::IsRising(dAngle);
    GetSlope(GetSystemID(), dAngle, m_dDistanceV, m_dM2Angle);
    const long lProfileType = GetWorkPiece()->GetProfileType();
    m_bSplitMullion = lProfileType == 126 || lProfileType == 127;
    m_bConnectedDrainageL2 = CPbzTools::IsDrainageL2(connection.GetConnectedProfile()->GetArticle());

    CEavAttrList measures;
    measures.AddDouble(L"Distance", m_dDistance);
    measures.AddDouble(L"DistanceV", m_dDistanceV);
    measures.AddDouble(L"M2Angle", m_dM2Angle);
    formula.SetMeasureList(measures);
}

void CTarmexTCleatDrillingTop::SetNamesAndDatas()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    if (!CTarmexTCleatFamily::IsDistanceInRange(m_dDistance, piece.GetLength()))
        return;
    const long lSystem = GetSystemID();
    if (lSystem == 9 || lSystem == 232) {
        SetName1(s_strTCleatDrillTop);
        if (m_bRectangular)
            SetName3(s_strRectangular);
        if (lSystem == 232 && piece.GetArticle().Left(1) == L"0")
            SetName5(L"V8");
    } else if (CPbzTools::IsKorsaPlus(lSystem)) {
        SetNamesKorsa();
        return;
    }
    if (CPbzTools::IsNerva60V(lSystem)) {
        if (UseCase(piece) == 40)
            SetName1(s_strTCleatDrillTop);
        if (m_bRectangular)
            SetName3(s_strRectangular);
    } else if (lSystem != 9 && lSystem != 232) {
        ReportSystemFamily(lSystem, L"KorsaPlus or Nerva60V");
    }
}

void CTarmexTCleatDrillingTop::SetNamesKorsa()
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& connection = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *connection.GetConnectedProfile();
    const long lSystem = GetSystemID();
    const long lConnectedType = connected.GetProfileType();
    if (lConnectedType == 6)
        return;
    const double dAlpha = CTarmexTCleatFamily::GetPartnerAlpha(connection);
    const bool bAlpha = CTarmexTCleatFamily::HasAlpha(dAlpha);
    bool bDrill = false;
    if (CTarmexTCleatFamily::IsPositiveAlpha(dAlpha)) {
        bDrill = (CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa60Plus(lSystem)) && !m_bConnectedDrainageL2;
    } else if (bAlpha) {
        bDrill = !m_bConnectedDrainageL2 && !HasLinkedUseCase(connection, 167);
    } else if (CPbzTools::IsKorsa50PlusS(lSystem)) {
        const CPbzCreator* pCreator = piece.GetCreator();
        const long lMachineType = pCreator ? pCreator->GetMachineType() : 0;
        bDrill = !m_bConnectedDrainageL2 && (lMachineType == s_lDeepMachine || piece.GetDepth() < s_dMaxStandardDepth);
    } else if (CPbzTools::IsKorsa50Plus(lSystem)) {
        bDrill = !m_bConnectedDrainageL2 && lConnectedType != 449 && lConnectedType != 450 && lConnectedType != 451 &&
                 lConnectedType != 531 && lConnectedType != 1154;
    } else {
        bDrill = !(m_bConnectedDrainageL2 && piece.GetProfileType() == 6) && lConnectedType != 449 && lConnectedType != 450 &&
                 lConnectedType != 451;
    }
    if (bDrill)
        SetName1(s_strTCleatDrillTop);

    const bool bKorsa50 = CPbzTools::IsKorsa50Plus(lSystem) || CPbzTools::IsKorsa50PlusS(lSystem);
    if (UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == s_lSidedProfileType) {
        SetName2(CEavException::FormatText(L"PrType%ld", s_lSidedProfileType));
        const CString strSide = CTarmexTCleatFamily::GetSideWord(connection, m_bRectangular, m_bRising, true);
        if (!strSide.IsEmpty())
            SetName4(strSide);
    } else if (m_bSplitMullion && bKorsa50) {
        SetName2(piece.GetProfileType() == 126 ? L"SplitMullionWithBar" : L"SplitMullionWithoutBar");
    } else if (CPbzTools::IsKorsa50PlusS(lSystem) && CPbzTools::IsKorsa50sMiddleTransom(piece.GetArticle())) {
        SetName2(L"Korsa50sMiddleTransom");
    } else {
        SetName2(L"Mullion");
    }
    SetName3(m_bRectangular ? CString(s_strRectangular) : CString(L"variable"));
    if (lConnectedType == 530) {
        SetName4(CEavException::FormatText(L"ConnPrType%ld", lConnectedType));
        SetName5(CEavException::FormatText(L"ConnPrRot%ld", static_cast<long>(connected.GetProfileRotation())));
    }
}

void CTarmexTCleatDrillingTop::ChangeReferencePointKorsa(CTarmexFacade& facade, const CPbzWorkPiece& piece, long lSystem,
                                                         bool bOnBottom, CTVector<CTarmexMacro>& vctMacros)
{
    if (CPbzTools::IsKorsaPlus(lSystem)) {
        const bool bSided = UseCase(piece) == s_lCornerMullionUseCase && piece.GetProfileType() == s_lSidedProfileType;
        if (!bSided || bOnBottom)
            CTarmexTCleatFamily::MarkUnchanged(vctMacros);
        if (bSided && bOnBottom)
            return;
    }
    CTarmexTCleatFamily::MirrorAtSide4(facade, vctMacros);
}

void CTarmexTCleatDrillingTop::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const long lSystem = GetSystemID();
    if (lSystem == 232 && UseCase(piece) == 398 && piece.GetProfileType() == 763) {
        CTarmexTCleatFamily::MarkUnchanged(vctMacros);
        CTarmexTCleatFamily::MirrorAtSide4(*this, vctMacros);
        return;
    }
    ChangeReferencePointKorsa(*this, piece, lSystem, GetWorking()->GetConnection()->GetProfileSide() == PBZ::eSideBottom, vctMacros);
}
