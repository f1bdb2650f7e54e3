/*
 * Sets the parts of the rule key that this working decides: type, use case and opening code are
 * constants and only the system is read from the bar, so bars of one system share them.
 */
#include "workings/general/TarmexPressureCompensationWorking.h"

#include "eav/CatchChain.h"
#include "pbz/PbzWorkPiece.h"

static const wchar_t* const s_pszSource = L".\\TarmexPressureCompensationWorking.cpp";

CTarmexPressureCompensationWorking::CTarmexPressureCompensationWorking(CPbzWorkPiece* pPiece)
    : CTarmexGeneralWorking(pPiece)
{
}

bool CTarmexPressureCompensationWorking::SetWorkingConditions()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SetType(0);
        SetUseCaseID(8);
        long lSystem = GetWorkPiece()->GetSystem();
        SetSystem(lSystem, false);
        SetExtraName(L"OpeningCode", 1);
        SetExtraValue(L"1", 1);
        return true;
    });
}
