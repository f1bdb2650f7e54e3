/*
 * Fits the centre gasket working of a sliding system to the joints of its bar. The rule lookup is
 * opened wide by the search key, and SetExInfo keeps the installation type and opening direction
 * of the rows it is given in two parallel vectors. SetMacros later pairs those vectors by index
 * with the macros made from the same rows and writes a new macro list, one entry per row and
 * suitable joint. The rows must therefore reach SetExInfo before SetMacros runs; with empty
 * vectors the existing macros stay.
 */
#include "workings/fitting/TarmexCentreGasketForSlidingSystemsHelper.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzConnectionSide.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexWorking.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "workings/fitting/TarmexWeatherBarHelper.h"

static const wchar_t* const s_pszSource = L".\\TarmexCentreGasketForSlidingSystemsHelper.cpp";

bool CTarmexCentreGasketForSlidingSystemsHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_pWorkPiece->GetSystem() == 238 && m_pWorkPiece->GetUseCase() == 197)
            return Refuse(L"a bar of use case 197 in system 238 carries no centre gasket");
        return CTarmexWorkingHelper::Init();
    });
}

void CTarmexCentreGasketForSlidingSystemsHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
    // A part of another code leaves the key as the caller filled it.
    if (!pPart || pPart->GetFittingPartCode() != 31706)
        return;
    key.SetArticle(pPart->GetArticle());
    key.SetSystem(m_pWorkPiece->GetSystem());
    key.SetPBZUseCaseID(m_pWorking->GetPbzUseCase());
    // With 30404 in these three fields the search takes rows of differing direction, profile and
    // installation type, so the choice per joint falls to SetMacros.
    key.SetOpeningDirection(30404);
    key.SetProfile(L"30404");
    key.SetInstallationType(30404);
}

void CTarmexCentreGasketForSlidingSystemsHelper::SetExInfo(CPbzWorkArticleData* pHit)
{
    if (!pHit)
        return;
    // Both vectors grow in the same call, so one index names the same row in each.
    m_vctInstallationTypes.push_back(pHit->GetInstallationType());
    m_vctOpeningDirections.push_back(pHit->GetOpeningDirection());
}

bool CTarmexCentreGasketForSlidingSystemsHelper::SetRefPointChangeParameter()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_pWorkPiece->GetSystem() == 238 || !m_pAluWorking)
            return true;
        // An article without this measure reads as 0 and gets no swap.
        if (CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle()).GetLong(L"lSlideTypOuterFrame", 0) == 3)
            m_pAluWorking->SetChangeFrontBackSide();
        return true;
    });
}

void CTarmexCentreGasketForSlidingSystemsHelper::SetMacros()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!m_pAluWorking || !pPart || pPart->GetFittingPartCode() != 31706)
            return;
        const long lSlideType =
            CPamComponentLoader::GetObjectW()->GetAllMeasureLists(m_pWorkPiece->GetArticle()).GetLong(L"lSlideTypOuterFrame", 0);
        const long lUseCase = m_pWorkPiece->GetUseCase();
        if (lUseCase != 196 && lUseCase != 197)
            return;
        const CPbzConnectionSide* pSide = m_pWorkPiece->GetConnectionSide(lUseCase == 196 ? PBZ::eSideLeft : PBZ::eSideRight);
        if (!pSide || !pSide->GetFirstConnection() || m_vctInstallationTypes.empty() || m_vctOpeningDirections.empty())
            return;
        const CTVector<CPbzConnection*>& vctJoints = pSide->GetConnections();
        // The loop below dereferences the connected profile of each joint without a test, so the
        // whole list is checked here, before anything has been changed.
        for (const CPbzConnection* pJoint : vctJoints) {
            if (!pJoint || !pJoint->GetConnectedProfile())
                return;
        }
        CTVector<CTarmexMacro>& vctMacros = m_pAluWorking->GetMacros();
        // Each row pairs with the macro made from it; when a row made none, the pairs would shift.
        if (vctMacros.size() < m_vctInstallationTypes.size()) {
            CEavTracer::GetObjectW().Trace(L"CTarmexCentreGasketForSlidingSystemsHelper::SetMacros : fewer macros than rows, macros kept",
                                           s_pszSource, __LINE__);
            return;
        }
        // Results gather in a list of their own because the old macros serve as templates until
        // the last row is done. If no joint qualifies, the working ends up with an empty list.
        CTVector<CTarmexMacro> vctNew;
        for (size_t i = 0; i < m_vctInstallationTypes.size(); ++i) {
            const long lInstall = m_vctInstallationTypes[i];
            const long lDirection = i < m_vctOpeningDirections.size() ? m_vctOpeningDirections[i] : 30404;
            for (size_t j = 0; j < vctJoints.size(); ++j) {
                const CPbzProfile* pNextFrame = nullptr;
                long lNextLocation = 30407;
                // A joint counts when its own low position digit is 3 and the next joint's is 1.
                // With digits 3, 1, 3 the first joint counts, the second has the wrong digit and
                // the last has no successor.
                if (j + 1 < vctJoints.size() && (vctJoints[j + 1]->GetConnectedProfile()->GetPositionCode() & 0xF) == 1) {
                    pNextFrame = vctJoints[j + 1]->GetConnectedProfile();
                    lNextLocation = CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(*m_pWorkPiece, pNextFrame);
                }
                const CPbzProfile* pJoined = vctJoints[j]->GetConnectedProfile();
                if ((pJoined->GetPositionCode() & 0xF) != 3 || !pNextFrame)
                    continue;
                const long lLocation = CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(*m_pWorkPiece, pJoined);
                if (lLocation == lNextLocation)
                    continue;
                const bool bSide = lLocation == 30373 || lLocation == 30374;
                // A row of 30404 suits each joint that got this far. At location 30373 with slide
                // type 3, a row needs installation type 30373 and a direction other than 31711;
                // with slide type 2 a row of 30373 is enough.
                const bool bMakes = lInstall == 30404 || (lLocation == 30351 && lInstall == lNextLocation && lDirection != 31711) ||
                                    (!bSide && lLocation != 30351) || (bSide && lSlideType == 2 && lInstall == 30373) ||
                                    (bSide && lSlideType == 3 && lInstall == lLocation && lDirection != 31711) ||
                                    (bSide && lSlideType != 2 && lSlideType != 3);
                if (!bMakes)
                    continue;
                const CTarmexMacro& templ = vctMacros[i];
                CTarmexMacro macro;
                macro.SetMakroNr(templ.GetMakroNr());
                macro.SetTableNr(templ.GetTableNr());
                macro.SetReferencePoint(templ.GetReferencePoint());
                std::map<long, long> mapMasses = templ.GetMasses();
                // Mass 1 becomes the joint's position; the other masses keep the template's
                // values.
                mapMasses[1] = CTarmexDoorHelperTools::ToTenths(vctJoints[j]->GetPosition());
                macro.SetMasses(mapMasses);
                vctNew.push_back(macro);
            }
        }
        m_pAluWorking->SetMacros(vctNew);
    });
}
