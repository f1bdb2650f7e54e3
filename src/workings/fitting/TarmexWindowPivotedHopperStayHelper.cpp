#include "workings/fitting/TarmexWindowPivotedHopperStayHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowPivotedHopperStayHelper.cpp";

bool CTarmexWindowPivotedHopperStayHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const CPbzProfile* pVentFrame = pField ? pField->GetVentFrame() : nullptr;
        if (!pVentFrame)
            return false;
        const long lSystem = pVentFrame->GetSystem();
        if (lSystem != 17 && lSystem != 18)
            return false;
        if (m_lWindowWorkingType == 86)
            return true;
        return m_lWindowWorkingType == 92 && pPart->GetArticle() == L"844019";
    });
}
