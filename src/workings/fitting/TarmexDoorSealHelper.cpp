#include "workings/fitting/TarmexDoorSealHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexDoorSealHelper.cpp";

using Tools = CTarmexDoorHelperTools;

bool CTarmexDoorSealHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        const long lType = m_pWorking->GetWorkingType();
        const long lUseCase = m_pWorkPiece->GetUseCase();
        const long lSystem = m_pWorkPiece->GetSystem();
        if (IsOneOf(m_pWorkPiece->GetProfileType(), {131, 207, 208}) ||
            (lCode == 30337 && pField && pField->HasFitting2(2, 30336)))
            return false;
        CEavAttrList measures;
        if (lType == 26) {
            if (lCode == 31557) {
                if (!IsThresholdJointFree())
                    return false;
            } else if (pPart && pPart->GetFittingType() == 48 && lUseCase != 58 && pField &&
                       pField->GetRebateProfile2(m_pWorkPiece, true)) {
                return false;
            }
            if (lUseCase == 58 && (lSystem == 100 || lSystem == 123) && m_pWorking->GetPbzUseCase() != 6)
                return false;
            measures.AddDouble(L"OKFF_Dist", m_pWorking->GetWorkingInfo().GetDouble(L"OKFF_Distance", 0.0));
        }
        if (lCode != 30337) {
            const bool bOffsetFitting = pField && (pField->HasFitting4(L"806352") || pField->HasFitting4(L"873356"));
            measures.AddDouble(L"InstOffset", bOffsetFitting ? 13.5 : 0.0);
            if (lUseCase == 31 && (m_pWorkPiece->GetPositionCode() & 0xF00) == 0x100 && pField && pField->HasDoubleVentProfile() &&
                lType == 2)
                return false;
        }
        if (CPbzTools::IsDoubleVentProfile(lUseCase) && CPbzTools::IsInwardOpening(pField, true)) {
            const bool bOvin = CPbzTools::IsOvin_System(lSystem);
            if (lType == 4 && !bOvin)
                return true;
            if (!IsOneOf(lSystem, {68, 168, 226, 227}) && !bOvin)
                return false;
        }
        SetFormulaMeasure(measures);
        return true;
    });
}

bool CTarmexDoorSealHelper::IsThresholdJointFree() const
{
    const CPbzField* pField = m_pWorking->GetFittingPart()->GetField();
    const CPbzProfile* pThreshold = pField ? pField->GetThresHold() : nullptr;
    const CPbzConnectionSide* pSide = pThreshold ? pThreshold->GetConnectionSide(PBZ::eSideLeft) : nullptr;
    const CPbzConnection* pFirst = pSide ? pSide->GetFirstConnection() : nullptr;
    if (!pFirst)
        return false;
    const auto IsThisBar = [&](const CPbzConnection* pConnection) {
        return pConnection->GetConnectedProfile() && pConnection->GetConnectedProfile()->GetID() == m_pWorkPiece->GetID();
    };
    if (IsThisBar(pFirst))
        return pFirst->GetConnectionType() == 3;
    const CPbzConnection* pNext = pSide->GetNextConnection(pFirst);
    if (!pNext)
        return false;
    if (!pNext->GetConnectedProfile() || IsThisBar(pNext))
        return true;
    return pNext->GetConnectionType() == 3;
}

void CTarmexDoorSealHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const long lCode = pPart ? pPart->GetFittingPartCode() : 0;
        const long lType = m_pWorking->GetWorkingType();
        const CString strArticle = m_pWorkPiece->GetArticle();
        if (m_pWorkPiece->GetSystem() == 86) {
            if (key.GetPBZUseCaseID() == 10 && lType == 3 && lCode == 30337) {
                if (CPbzTools::IsDoorInwardProfile(strArticle))
                    key.SetOpeningDirection(30400);
                else if (CPbzTools::IsDoorOutwardProfile(strArticle))
                    key.SetOpeningDirection(30398);
            }
        } else if (lType == 26 && lCode == 31557) {
            if (!CPbzTools::IsDoorOuterFrameProfile(strArticle) && m_pWorkPiece->GetUseCase() != 58)
                key.SetOpeningDirection(30398);
            else
                key.SetOpeningDirection(CPbzTools::IsOutwardOpening(pPart->GetField(), m_pWorking->GetLeafFlag()) ? 30398 : 30400);
        }
    });
}

bool CTarmexDoorSealHelper::SetRefPointChangeParameter()
{
    if (!m_pAluWorking)
        return true;
    const long lHostUseCase = m_pWorking->GetPbzUseCase();
    if ((m_pWorkPiece->GetPositionCode() & 0x20) == 0 && lHostUseCase != 2 && lHostUseCase != 6)
        m_pAluWorking->SetChangeLeftRightSide();
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    if (m_pWorking->GetWorkingType() == 2 && (!pPart || pPart->GetFittingType() != 48) && m_pWorkPiece->GetProfileType() == 70)
        m_pAluWorking->SetChangeFrontBackSide();
    return true;
}
