/*
 * Places a door bolt and hands its position on. SetWorkArticleSearchInfo narrows the rule search,
 * SetExInfo derives the install distance from a rule row found, and ChangeMeasures writes the
 * distance into the macros. The last two share the working info's "InstallDistance" and the
 * fitting part's "BoltOffset". The first two act only on working type 15, while ChangeMeasures
 * does not ask for the type.
 */
#include "workings/fitting/TarmexBoltHelper.h"

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleData.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexDoorHelperTools.h"
#include "working/TarmexHostLookups.h"

static const wchar_t* const s_pszSource = L".\\TarmexBoltHelper.cpp";

void CTarmexBoltHelper::SetWorkArticleSearchInfo(CPbzWorkArticleData& key)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_pWorking->GetWorkingType() != 15)
            return;
        const CString strType = CTarmexDoorHelperTools::GetVentFrameDoorVentType(m_pWorking->GetFittingField());
        // Find gives the position of the match, 0 at the very start and -1 when absent, hence the
        // comparison with >= 0.
        key.SetProfileFaceFitted(strType.Find(L"aufschlagend") >= 0 ? 30407 : 30406);
    });
}

void CTarmexBoltHelper::SetExInfo(CPbzWorkArticleData* pHit)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (m_pWorking->GetWorkingType() != 15 || !pHit)
            return;
        CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        CEavAttrList measures;
        double dDistance = 0.0;
        CEavAttrList info = m_pWorking->GetWorkingInfo();
        if (info.Includes(L"InstallDistance")) {
            dDistance = info.GetDouble(L"InstallDistance");
            // Added only when the working has it, as a variable for the row's Mass1 formula
            // further down.
            measures.AddDouble(L"InstallDistance", dDistance);
        }
        if (pPart && pPart->GetFittingPartCode() == 30442) {
            const CString strType = CPbzTools::GetDoorVentType(m_pWorkPiece->GetArticle());
            info.AddDouble(L"VentOffset", strType.Find(L"Paneeltuerfluegel, nach aussen") >= 0 ? 35.0 : 50.0);
            // The info was fetched into a local list, so the new entry reaches the working only by
            // writing the list back.
            m_pWorking->SetWorkingInfo(info);
        }
        bool bDistance = true;
        // The two routes differ in unit and in effect. With the part's offset, 20 mm plus 15 mm
        // gives 35 mm. Without it, the formula's result replaces the distance and is in tenths, so
        // 350 gives 35 mm; the install distance then counts only as far as the formula uses it.
        if (pPart && pPart->GetInfo().Includes(L"BoltOffset")) {
            dDistance += pPart->GetInfo().GetDouble(L"BoltOffset");
        } else {
            const CPbzField* pField = pPart ? pPart->GetField() : nullptr;
            const CEavAttrList lock = pField ? pField->GetLockAttr(0.0) : CEavAttrList();
            if (lock.Includes(L"BoltOffset"))
                measures.AddDouble(L"BoltOffset", lock.GetDouble(L"BoltOffset"));
            double dMass1 = 0.0;
            bDistance = CTarmexDoorHelperTools::Evaluate(pHit->GetMass1(), measures, dMass1, s_pszSource, __LINE__);
            dDistance = dMass1 / 10.0;
        }
        // Starts from the list already there, so entries other helpers or steps put in it are
        // kept.
        CEavAttrList exInfo = GetExInfoAttr();
        if (bDistance)
            exInfo.AddDouble(L"InstallDistance", dDistance);
        exInfo.AddDouble(L"HandleOffsetYPassiveLeaf", pHit->GetHandleOffsetYPassiveLeaf());
        SetExInfoAttr(exInfo);
    });
}

bool CTarmexBoltHelper::ChangeMeasures(CTVector<CTarmexMacro>& vctMacros)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        if (!pPart || vctMacros.empty() || !pPart->GetInfo().Includes(L"BoltOffset"))
            return true;
        // A missing "InstallDistance" counts as 0, so the part's offset alone can position the
        // bolt.
        const double dValue = m_pWorking->GetWorkingInfo().GetDouble(L"InstallDistance", 0.0) + pPart->GetInfo().GetDouble(L"BoltOffset");
        if (dValue < 0.1)
            return true;
        // The fabrication data's flag is asked only where it decides: a fitting part that gives its distance
        // has the bolt moved whatever the flag says.
        if (!(pPart->HasDistance() && pPart->GetDistance() > 0.1) &&
            !CTarmexHostLookups::FabricationData(*m_pWorkPiece, L"the bolt's install distance is not asked for").IsBoltInstallDistanceQuery())
            return true;
        // Every macro gets the same position: 20 mm plus 15.5 mm is written as 355 tenths.
        for (CTarmexMacro& macro : vctMacros)
            CTarmexDoorHelperTools::SetMeasure(macro, 1, CTarmexDoorHelperTools::ToTenths(dValue));
        return true;
    });
}
