/*
 * Leaves the decision on machining to the rebate profile, narrows the rule key by bar and door
 * system, and mirrors the macros by bar kind and leaf.
 */
#include "workings/fitting/TarmexContactPlateHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexContactPlateHelper.cpp";

bool CTarmexContactPlateHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CTarmexDoorHelperTools::IsTakenByRebateProfile(m_pWorking, m_pWorkPiece); });
}

void CTarmexContactPlateHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    const long lUseCase = m_pWorkPiece->GetUseCase();
    // Vent bars and use case 58 keep the use case already in the key.
    if (!CPbzTools::IsVent(lUseCase) && lUseCase != 58)
        key.SetPBZUseCaseID(2);
    // A substring search, so inward and outward types that contain the word both give 30407; a
    // type without it gives 30406.
    if (m_pWorkPiece->GetSystem() == 85)
        key.SetProfileFaceFitted(CTarmexDoorHelperTools::GetVentFrameDoorVentType(pField).Find(L"aufschlagend") >= 0 ? 30407 : 30406);
    // A working without a field searches with system 0.
    key.SetSystem(pField ? pField->GetDoorSystem(false) : 0);
}

bool CTarmexContactPlateHelper::SetRefPointChangeParameter()
{
    if (!m_pAluWorking)
        return true;
    if (CPbzTools::IsVent(m_pWorkPiece->GetUseCase()))
        m_pAluWorking->SetChangeLeftRightSide();
    if (m_pWorking->GetLeafFlag())
        m_pAluWorking->SetChangeLeftRightSide();
    return true;
}
