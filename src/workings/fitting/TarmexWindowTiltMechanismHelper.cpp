#include "workings/fitting/TarmexWindowTiltMechanismHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowTiltMechanismHelper.cpp";

bool CTarmexWindowTiltMechanismHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        const long lUseCase = m_pWorking->GetPbzUseCase();
        if (lOpeningType == 200 || lOpeningType == 201)
            return lUseCase == 9 || lUseCase == 18;
        if (lOpeningType == 203)
            return lUseCase == 18;
        return false;
    });
}
