/*
 * Checks the field's opening type against the working's own PBZ use case; the accepted pairs come
 * first, and what is left is sorted only to choose the refusal text.
 */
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
        if ((lOpeningType == 200 || lOpeningType == 201) && (lUseCase == 9 || lUseCase == 18))
            return true;
        if (lOpeningType == 203 && lUseCase == 18)
            return true;
        // Use case 9 on opening 203 lands here: 203 takes 18 alone, while 200 and 201 take 9 as
        // well.
        if (lOpeningType == 203)
            return Refuse(L"the tilt mechanism of window opening type 203 needs the working's PBZ use case 18; it is {0}", {lUseCase});
        if (lOpeningType == 200 || lOpeningType == 201)
            return Refuse(L"the tilt mechanism of window opening type {0} needs the working's PBZ use case 9 or 18; it is {1}",
                          {lOpeningType, lUseCase});
        // A working without a field arrives here too, with opening type 0.
        return Refuse(L"the window opening type {0} takes no tilt mechanism (only 200, 201 and 203 do)", {lOpeningType});
    });
}
