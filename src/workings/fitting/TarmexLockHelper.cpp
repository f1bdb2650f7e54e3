/*
 * Prepares the lock pocket's rule lookup and passes its result on. Init corrects the install
 * distance of an emergency lock, the search hook adds the lock's position to the key, and
 * SetExInfo turns the hit's formula into a distance for later workings. SetRefPointChangeParameter
 * and SetMacros handle locks measured from the other end of the bar and depend on the same test
 * giving the same answer in both.
 */
#include "workings/fitting/TarmexLockHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexLockHelper.cpp";

using Tools = CTarmexDoorHelperTools;

namespace {

constexpr long s_lCodeLock = 31058;
constexpr long s_lCodeEmergencyLock = 32107;
constexpr long s_lLockFittingType = 4;
constexpr long s_lLockWorkingType = 6;

} // namespace

// The flag is asked first, so the number counts only for a part that has one. Lock number 1 is not
// a numbered lock here.
bool CTarmexLockHelper::IsNumberedLock(const CPbzFittingPart& part)
{
    return part.HasLockNumber() && part.GetLockNumber() > 1;
}

bool CTarmexLockHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        Tools::AddEmergencyLockOffset(m_pWorking, m_pWorking->GetFittingPart());
        return true;
    });
}

void CTarmexLockHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!pPart)
            return;
        const long lCode = pPart->GetFittingPartCode();
        if (lCode != s_lCodeLock && lCode != s_lCodeEmergencyLock && !IsNumberedLock(*pPart))
            return;
        const long lInstallType = pPart->GetInstallType();
        // Another install type leaves the key's position alone: a lock with 31092 is keyed by
        // position, one with 30353 is not.
        if (lInstallType == 31092 || lInstallType == 31093 || lInstallType == 32109 || lInstallType == 32111)
            key.SetPosition(lInstallType);
    });
}

// The distance fed to the formula comes from the field's lock attributes if they name one, else
// from the lock's pocket working. Each early return leaves the existing extra-info list as it was.
void CTarmexLockHelper::SetExInfo(CPbzWorkArticleData* pHit)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        if (!pField || pPart->GetFittingPartCode() != s_lCodeLock)
            return;
        CEavAttrList measures;
        const CEavAttrList lockAttributes = pField->GetLockAttr(pPart);
        if (lockAttributes.Includes(L"InstallDistance")) {
            measures.AddDouble(L"InstallDistance", lockAttributes.GetDouble(L"InstallDistance"));
        } else {
            // Else the install distance that the lock's own pocket working carries.
            const CPbzFittingPart* pLock = nullptr;
            // A part with a lock number is the lock itself. Otherwise the first fitting of type 4
            // whose article equals the field's lock is taken, and without a match nothing is
            // passed on.
            if (pPart->HasLockNumber()) {
                pLock = pPart;
            } else {
                const CString strLock = pField->GetLock();
                for (const CPbzFittingPart* pCandidate : pField->GetFittings(s_lLockFittingType, CString(), CString())) {
                    if (pCandidate->GetArticle() == strLock) {
                        pLock = pCandidate;
                        break;
                    }
                }
            }
            if (!pLock)
                return;
            const CPbzWorking* pPocket = Tools::GetFirstWorking(pLock, s_lLockWorkingType);
            if (!pPocket)
                return;
            // If the pocket names no distance either, the formula is still tried, with Dummy as
            // its only measure.
            if (pPocket->GetWorkingInfo().Includes(L"InstallDistance"))
                measures.AddDouble(L"InstallDistance", pPocket->GetWorkingInfo().GetDouble(L"InstallDistance"));
        }
        measures.AddDouble(L"Dummy", 100.0);
        // A broken rule row costs the later workings this distance, not the job.
        double dValue = 0.0;
        if (!Tools::Evaluate(pHit->GetMass1(), measures, dValue, s_pszSource, __LINE__))
            return;
        CEavAttrList exInfo;
        // The formula's result is in tenths of a millimetre: 10500 is passed on as 1050.
        exInfo.AddDouble(L"InstallDistance", dValue / 10.0);
        SetExInfoAttr(exInfo);
    });
}

bool CTarmexLockHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        // The condition must stay the same as in SetMacros. If only one of them changed, the
        // start-end side would be toggled without the macros being mirrored, or the other way
        // round.
        if (pPart && Tools::IsMeasuredFromOtherEnd(pPart, m_pWorking->GetWorkingInfo(),
                                                   CPbzTools::GetOpeningDirection(pPart->GetField(), true)))
            m_pAluWorking->SetChangeStartEndSide();
        return true;
    });
}

void CTarmexLockHelper::SetMacros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        // Mirroring needs the full bar length: a position 900 mm along a bar of 2100 mm becomes
        // 1200 mm.
        if (pPart && Tools::IsMeasuredFromOtherEnd(pPart, m_pWorking->GetWorkingInfo(),
                                                   CPbzTools::GetOpeningDirection(pPart->GetField(), true)))
            Tools::MirrorMeasure1(m_pAluWorking->GetMacros(), m_pWorkPiece->GetLength());
    });
}

bool CTarmexLockHelper::IsFittingWorkingForPassiveLeaf()
{
    const CPbzField* pField = m_pWorking->GetFittingField();
    // A cleared leaf flag alone is not enough, since the door's opening type must also be one with
    // an active and a passive leaf. Without a field the answer is false.
    return pField && CPbzTools::IsAST_Door(pField->GetOpeningTypeAsLong()) && !m_pWorking->GetLeafFlag();
}
