/*
 * Decides whether a pivot-window connector suits the joint it sits at, and mirrors it on vertical
 * windows. Init gathers the joint, the opening type and the bar's location code and compares them
 * with the accepted combinations. SetRefPointChangeParameter asks for the opening type again, so
 * it needs nothing kept from Init.
 */
#include "workings/fitting/TarmexConnectorForPivotWindowHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexPivotWindowJoint.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexConnectorForPivotWindowHelper.cpp";

bool CTarmexConnectorForPivotWindowHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        STarmexPivotWindowJoint joint;
        if (!FindPivotWindowJoint(*m_pWorking, *m_pWorkPiece, true, joint))
            return false;
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        const long UB = joint.lBarUseCase;
        const long UC = joint.lJoinedUseCase;
        const long L = m_pWorkPiece->GetPositionCode() & 0xF;
        const bool bType303 = m_pWorking->GetWorkingType() == 303;
        const bool bHorizontalJoint = CPbzTools::IsHorizontalPivotWindow(lOpeningType) && UB == 18 && UC == 12;
        // On side 6 a horizontal joint needs location code 3 for type 303 and 1 for another type.
        // On side 4 a vertical pair 13 and 9 passes at whatever location, while a horizontal joint
        // passes just for type 303 at location 3.
        const bool bTaken = joint.bFromSide6 ? bHorizontalJoint && L == (bType303 ? 3 : 1)
                                             : (CPbzTools::IsVerticalPivotWindow(lOpeningType) && UB == 13 && UC == 9) ||
                                                   (bHorizontalJoint && bType303 && L == 3);
        if (bTaken)
            return true;
        // The refusal names the combinations the connector takes at this joint; made once, as the job
        // summary keeps a condition's words by their pointer.
        static const CString s_strRefused = L"the pivot window's opening type {0}, the bar's PBZ use case {1}, the joined "
                                            L"profile's {2} and the bar's location code {3} are not a combination the "
                                            L"pivot-window connector takes ";
        static const CString s_astrRefusals[] = {
            s_strRefused + L"(on side 6 it takes a horizontal pivot window with the bar's PBZ use case 18, the joined "
                           L"profile's 12 and location code 3)",
            s_strRefused + L"(on side 6 it takes a horizontal pivot window with the bar's PBZ use case 18, the joined "
                           L"profile's 12 and location code 1)",
            s_strRefused + L"(on side 4 it takes a vertical pivot window with the bar's PBZ use case 13 and the joined "
                           L"profile's 9, or a horizontal one with 18, 12 and location code 3)",
            s_strRefused + L"(on side 4 it takes a vertical pivot window with the bar's PBZ use case 13 and the joined "
                           L"profile's 9)",
        };
        // The index follows the order of the array: side 6 starts at 0, the other side at 2, and a
        // type other than 303 adds 1. Side 4 with type 303 gives 2, the third text, so reordering
        // the array would tell the wrong rule.
        const wchar_t* pszRefusal = s_astrRefusals[(joint.bFromSide6 ? 0 : 2) + (bType303 ? 0 : 1)].GetString();
        // The values fill {0} to {3} of the text in this order.
        return Refuse(pszRefusal, {lOpeningType, UB, UC, L});
    });
}

bool CTarmexConnectorForPivotWindowHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (CPbzTools::IsVerticalPivotWindow(GetWindowOpeningType(*m_pWorking)))
            m_pAluWorking->SetChangeLeftRightSide();
        return false;
    });
}
