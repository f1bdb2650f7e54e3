#include "workings/facade/TarmexNotchFacadeTop.h"

#include "eav/AttrList.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

CTarmexNotchFacadeTop::CTarmexNotchFacadeTop(CPbzWorkPiece* pPiece, CPbzWorking* pWorking)
{
    Init();
    m_pWorkPiece = pPiece;
    m_pWorking = pWorking;
}

void CTarmexNotchFacadeTop::Init()
{
    m_dNotchM1 = m_dNotchM2 = 0.0;
    m_angles = {};
}

void CTarmexNotchFacadeTop::SetFormulaMeasure(CEavCalcFormula& formula)
{
    const CPbzWorkPiece& piece = *GetWorkPiece();
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const long lUseCase = static_cast<long>(piece.GetUseCase());
    const long lConnUseCase = static_cast<long>(conn.GetConnectedProfile()->GetUseCase());
    m_angles = FacadeNotch::Classify(conn.GetAngle(), conn.GetAlpha());
    // Values of a first pass stay when the retry under another system finds no use cases of its own.
    if (GetSystemID() == 51) {
        if (lUseCase == 42 && (lConnUseCase == 40 || lConnUseCase == 44)) {
            m_dNotchM1 = 6.0;
            m_dNotchM2 = 12.0;
        }
    } else if (GetSystemID() == 42) {
        if ((lUseCase == 399 || lUseCase == 397) &&
            (lConnUseCase == 399 || lConnUseCase == 397 || lConnUseCase == 400 || lConnUseCase == 396)) {
            m_dNotchM1 = 20.5;
            m_dNotchM2 = 11.3;
        }
    }
    CEavAttrList list;
    list.AddDouble(L"NotchM1", m_dNotchM1);
    list.AddDouble(L"NotchM2", m_dNotchM2);
    formula.SetMeasureList(list);
}

void CTarmexNotchFacadeTop::SetNamesAndDatas()
{
    if (GetSystemID() != 51 && GetSystemID() != 42) {
        ReportCondition(L"it works only on the systems 42 and 51");
        return;
    }
    if (m_dNotchM1 <= 0.1)
        return;
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    if (GetSystemID() == 51) {
        const FacadeNotch::SAdaptAnglesRight right = FacadeNotch::AreAdaptAnglesRight(*GetWorkPiece(), conn);
        if (!m_angles.bAlpha || (m_angles.bPositiveAlpha && right.bFirst && right.bSecond))
            SetName1(s_strNotchTop);
    } else if (GetSystemID() == 42) {
        if (!CPbzTools::IsMemberUF_SG(GetWorkPiece()->GetArticle()) &&
            !CPbzTools::IsMemberUF_SG(conn.GetConnectedProfile()->GetArticle()))
            SetName1(s_strNotchTop);
    }
    if (m_angles.bRectangular)
        SetName3(s_strRectangular);
}

void CTarmexNotchFacadeTop::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    AdjustReferencePoint(vctMacros, true, false, m_angles.bRectangular ? L"RA" : L"A", L"");
}
