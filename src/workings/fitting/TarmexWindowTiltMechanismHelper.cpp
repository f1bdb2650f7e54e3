#include "workings/fitting/TarmexWindowTiltMechanismHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowTiltMechanismHelper.cpp";

bool CTarmexWindowTiltMechanismHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = pPart ? pPart->GetField() : nullptr;
        const long lOpeningType = pField ? pField->GetOpeningTypeAsLong() : 0;
        const long lUseCase = m_pWorking->GetPbzUseCase();
        if (lOpeningType == 200 || lOpeningType == 201)
            return lUseCase == 9 || lUseCase == 18;
        if (lOpeningType == 203)
            return lUseCase == 18;
        return false;
    });
}
