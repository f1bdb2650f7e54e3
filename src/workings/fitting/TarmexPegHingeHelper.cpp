/*
 * Adjusts the fitting working of a peg hinge in two places: its start-end side and its list of
 * macros. The host working and the bar are only read to decide; the changes go to the fitting
 * working.
 */
#include "workings/fitting/TarmexPegHingeHelper.h"

#include "eav/CatchChain.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexWorking.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexPegHingeHelper.cpp";

bool CTarmexPegHingeHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (m_pWorkPiece->GetUseCase() == 8 && pPart && pPart->GetPlacementNumber() == 2)
            m_pAluWorking->SetChangeStartEndSide();
        return true;
    });
}

void CTarmexPegHingeHelper::SetMacros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CString& strArticle = m_pWorkPiece->GetArticle();
        // The reference matters: the erase below must reach the working's own list, not a copy.
        CTVector<CTarmexMacro>& vctMacros = m_pAluWorking->GetMacros();
        const auto IsDropped = [&](const CTarmexMacro& macro) {
            const long lMacroNr = macro.GetMakroNr();
            if (strArticle == L"815530")
                return lMacroNr == 105;
            if (strArticle == L"865920")
                return lMacroNr == 712 || lMacroNr == 192;
            return false;
        };
        // The search stops at the first match, so a list holding 712 and then 192 loses only 712.
        // For other articles nothing matches and the result is end(), which must not be erased.
        auto it = std::find_if(vctMacros.begin(), vctMacros.end(), IsDropped);
        if (it != vctMacros.end())
            vctMacros.erase(it);
    });
}
