/*
 * Sets the two notch measures and the key for the notch at the top of a facade bar on systems 42
 * and 51. SetFormulaMeasure picks fixed values from the use cases of the bar and the joined
 * profile and stores them with the classified angles. SetNamesAndDatas then checks the first value
 * and the conditions of the system before it sets Name1, and ChangeReferencePoint uses the stored
 * angles, so both depend on SetFormulaMeasure having run.
 */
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
        // A bar of use case 42 that meets a profile of use case 40 gets 6.0 and 12.0; if it meets
        // one of use case 41, the members keep what they held, which is 0 after Init.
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
    const CPbzConnection& conn = *GetWorking()->GetConnection();
    const CPbzProfile& connected = *conn.GetConnectedProfile();
    // The stored value is tested, not the use cases, so a value kept from an earlier pass gets
    // through as well. The use cases are read here only for the message.
    if (m_dNotchM1 <= 0.1) {
        const long lUseCase = static_cast<long>(GetWorkPiece()->GetUseCase());
        const long lConnUseCase = static_cast<long>(connected.GetUseCase());
        if (GetSystemID() == 51)
            ReportCondition(L"on system 51 it notches only a bar of use case 42 where it meets a profile of use case 40 or 44; "
                            L"the bar is of use case {0} and the profile {p} it meets at the joint {1} of use case {2}",
                            {lUseCase, conn.GetID(), lConnUseCase}, 0.0, &connected);
        else
            ReportCondition(L"on system 42 it notches only a bar of use case 397 or 399 where it meets a profile of use case "
                            L"396, 397, 399 or 400; the bar is of use case {0} and the profile {p} it meets at the joint {1} "
                            L"of use case {2}",
                            {lUseCase, conn.GetID(), lConnUseCase}, 0.0, &connected);
        return;
    }
    if (GetSystemID() == 51) {
        const FacadeNotch::SAdaptAnglesRight right = FacadeNotch::AreAdaptAnglesRight(*GetWorkPiece(), conn);
        // A joint without alpha needs no check of the cut angles; one inclined upwards needs both
        // to be right angles, and one inclined downwards is refused whatever they are.
        if (!m_angles.bAlpha || (m_angles.bPositiveAlpha && right.bFirst && right.bSecond))
            SetName1(s_strNotchTop);
        else if (!m_angles.bPositiveAlpha)
            ReportCondition(L"on system 51 it notches only a joint without \"alpha\" or inclined upwards; the joint {0}'s "
                            L"\"alpha\" is {v} rad",
                            {conn.GetID()}, conn.GetAlpha());
        else
            ReportCondition(L"on system 51 it notches a joint with \"alpha\" only at an end of the bar whose two cut angles "
                            L"there (1 and 2 at the start, 3 and 4 at the end) are right angles; at the joint {0} they are not",
                            {conn.GetID()});
    } else if (GetSystemID() == 42) {
        const bool bBarMember = CPbzTools::IsMemberUF_SG(GetWorkPiece()->GetArticle());
        // Neither side may belong to the family. If both do, the message names the bar.
        if (!bBarMember && !CPbzTools::IsMemberUF_SG(connected.GetArticle()))
            SetName1(s_strNotchTop);
        else
            ReportCondition(L"on system 42 it notches no bar where the bar or the profile it meets is of the UF/SG family; "
                            L"{p} is",
                            {}, 0.0, bBarMember ? GetWorkPiece() : &connected);
    }
    // Name3 depends on the angle alone and is set even where Name1 was refused above.
    if (m_angles.bRectangular)
        SetName3(s_strRectangular);
}

void CTarmexNotchFacadeTop::ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros)
{
    AdjustReferencePoint(vctMacros, true, false, m_angles.bRectangular ? L"RA" : L"A", L"");
}
