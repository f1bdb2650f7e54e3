/*
 * Turns a corner working to the proper end and side of the bar from its working info and first
 * connection.
 */
#include "workings/fitting/TarmexClipCornerHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexClipCornerHelper.cpp";

bool CTarmexClipCornerHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CEavAttrList& info = m_pWorking->GetWorkingInfo();
        // The two tests are independent, so a bar can get both swaps; a missing "StartEndSide"
        // swaps nothing.
        if (info.Includes(L"StartEndSide") && info.GetLong(L"StartEndSide", 0) == 2)
            m_pAluWorking->SetChangeStartEndSide();
        const CPbzConnection* pFirst = m_pWorking->GetConnection();
        if (pFirst && pFirst->GetProfileSide() == PBZ::eSideLeft)
            m_pAluWorking->SetChangeLeftRightSide();
        return false;
    });
}
