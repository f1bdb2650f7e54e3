/*
 * Chooses the rule key and the side turns of a weather bar. The key needs two sources to agree,
 * the installation type stated by the fitting part and the vent's place worked out from its rail;
 * if they do not, it falls back to 30404. The side turns do not use the key: they follow the bar's
 * rotation and the bar joined at its first connection.
 */
#include "workings/fitting/TarmexWeatherBarHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexValueLists.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "working/TarmexHostLookups.h"
#include "working/TarmexOpeningTypeWords.h"

static const wchar_t* const s_pszSource = L".\\TarmexWeatherBarHelper.cpp";

// Each exit that finds no place answers 30407, so a caller compares the result and needs no
// separate error path.
long CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(const CPbzWorkPiece& piece, const CPbzProfile* pProfile)
{
    const CPbzField* pField = pProfile ? pProfile->GetField() : nullptr;
    if (!pField)
        return 30407;
    const CString& strType = pField->GetOpeningType();
    // Use case 300 passes with any profile type; other use cases need one of the three listed
    // types.
    if (!IsOneOf(pProfile->GetProfileType(), {903, 921, 1023}) && pProfile->GetUseCase() != 300)
        return 30407;
    if (!CTarmexOpeningTypeWords::HasWordsToCompare(
            piece, *pField,
            L"the sliding vent's place (its weather bar and centre gasket fittings) compares the words \"3F\", \"3E\", "
            L"\"3E.2\", \"3E/1\", \"3E/1.2\", \"2A\", \"2A.2\", \"2A/1\", \"2A/1.2\", \"2B\", \"2D\" and \"2D/1\""))
        return 30407;
    const bool bThreeRails = CTarmexDoorHelperTools::IsOneOfTexts(strType, {L"3F", L"3E", L"3E.2", L"3E/1", L"3E/1.2"});
    if (!bThreeRails && !CTarmexDoorHelperTools::IsOneOfTexts(strType, {L"2A", L"2A.2", L"2A/1", L"2A/1.2", L"2B", L"2D", L"2D/1"}))
        return 30407;
    // The rail is asked only where the place reads it.
    const long lRail = CTarmexHostLookups::VentRailNo(
        piece, pProfile->GetSystem(), pField, pProfile->GetSideIndicator(),
        TARMEX_VENT_RAIL_MISSED(L"its weather bar and centre gasket fittings take the vent's place as any (installation "
                                L"type 30407)"));
    // The same rail number means different places: rail 2 is 30351 for a word such as "3E" but
    // 30373 for "2A", so the two mappings must stay apart.
    if (bThreeRails)
        return lRail == 3 ? 30373 : lRail == 2 ? 30351 : lRail == 1 ? 30374 : 30407;
    return lRail == 1 ? 30374 : lRail == 2 ? 30373 : 30407;
}

void CTarmexWeatherBarHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!pPart || pPart->GetFittingPartCode() != 31662)
            return;
        const CEavAttrList& info = pPart->GetInfo();
        const CString strArticle = m_pWorkPiece->GetArticle();
        long lGiven = 30407;
        // This flag decides two things: whether the stated installation type is read without
        // further conditions, and whether the article itself becomes the profile key at the end.
        const bool bOwn = CTarmexDoorHelperTools::IsOneOfTexts(strArticle, {L"864290", L"864317", L"864751", L"864782", L"864303", L"864766", L"829068"});
        if (bOwn) {
            if (info.Includes(L"InstallationType"))
                lGiven = info.GetLong(L"InstallationType");
        } else {
            const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
            // An unlisted article has its stated type read only if its measures say it is not
            // standard and the bar has profile type 900. Otherwise lGiven stays 30407, which
            // matches neither pair below and so ends in 30404.
            if (measures.Includes(L"bIsStandard") && !measures.GetBool(L"bIsStandard") && m_pWorkPiece->GetProfileType() == 900 &&
                info.Includes(L"InstallationType"))
                lGiven = info.GetLong(L"InstallationType");
        }
        long lInstallationType = 30404;
        // Profile type 921 keeps 30404 without asking for the place, although the place function
        // would accept that type. A bar of profile type 900 gets a place only with use case 300.
        if (m_pWorkPiece->GetProfileType() != 921) {
            const long lLocation = GetSlidingOpeningVentLocation(*m_pWorkPiece, m_pWorkPiece);
            // Example: opening "2A" on rail 1 gives place 30374, so a stated 30353 is keyed as
            // 30353, while a stated 30352 is keyed as 30404. Place 30351 has no pair here and also
            // ends in 30404.
            if (lLocation == 30374 && lGiven == 30353)
                lInstallationType = 30353;
            else if (lLocation == 30373 && lGiven == 30352)
                lInstallationType = 30352;
        }
        key.SetInstallationType(lInstallationType);
        // The text 30404 is a shared profile key for all unlisted articles; it is set whatever
        // installation type was chosen above.
        key.SetProfile(bOwn ? strArticle : CString(L"30404"));
    });
}

bool CTarmexWeatherBarHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!m_pAluWorking)
            return true;
        const long lRotation = m_pWorkPiece->GetProfileRotation();
        // Rotation 7 turns both sides, 2 only front-back and 5 only left-right. This case returns
        // before the joints are looked at, so a bar without a first connection is still turned.
        if (m_pWorkPiece->GetUseCase() == 300 && m_pWorkPiece->GetSystem() == 228) {
            if (lRotation == 2 || lRotation == 7)
                m_pAluWorking->SetChangeFrontBackSide();
            if (lRotation == 7 || lRotation == 5)
                m_pAluWorking->SetChangeLeftRightSide();
            return true;
        }
        const CPbzConnection* pFirst = m_pWorking->GetConnection();
        const CPbzProfile* pJoined = pFirst ? pFirst->GetConnectedProfile() : nullptr;
        if (!pJoined)
            return true;
        const long lSide = pFirst->GetProfileSide();
        // Against a bar of use case 201 the joint side and the rotation must match as a pair: side
        // 4 with rotation 5 turns nothing. Side 2 causes the start-end turn only for other use
        // cases.
        if (pJoined->GetUseCase() == 201) {
            if ((lSide == 4 && lRotation == 2) || (lSide == 6 && lRotation == 7))
                m_pAluWorking->SetChangeFrontBackSide();
        } else if (lSide == 2) {
            m_pAluWorking->SetChangeStartEndSide();
        }
        return true;
    });
}
