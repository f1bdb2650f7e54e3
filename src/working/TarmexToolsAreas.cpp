// CTarmexTools: the working areas of a bar (the stretches its fittings occupy).

#include "working/TarmexTools.h"

#include "eav/CatchChain.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\TarmexToolsAreas.cpp";

CTarmexWorkingArea CTarmexTools::GetWorkingArea(CPbzWorking* pWorking)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTarmexWorkingArea area(pWorking);
        if (!pWorking)
            return area;
        const CEavAttrList& info = pWorking->GetWorkingInfo();
        if (!info.Includes(L"InstallDistance"))
            return area;
        const double dInstallDistance = info.GetDouble(L"InstallDistance", 0.0);
        // The fitting workings below always carry their fitting part; one without counts as sub type 0.
        const CPbzFittingPart* pFitting = pWorking->GetFittingPart();
        const long lSubType = pFitting ? pFitting->GetSubType() : 0;
        auto set = [&](double dPosX, double dBefore, double dAfter) {
            area.SetPosX(dPosX);
            area.SetAreaX1(dBefore);
            area.SetAreaX2(dAfter);
        };
        switch (static_cast<long>(pWorking->GetWorkingType())) {
        case 20: // security bolt
            if (lSubType != 30712)
                set(dInstallDistance, 35.0, 35.0);
            break;
        case 1: // hinge drilling on the outer frame
            if (lSubType == 30301)
                set(dInstallDistance, 80.0, -25.0);
            else if (lSubType == 31526)
                set(dInstallDistance, 100.0, 100.0);
            else
                set(dInstallDistance, 80.0, 80.0);
            break;
        case 24: // roller hinge drilling on the outer frame
            if (lSubType == 31526)
                set(dInstallDistance, 100.0, 100.0);
            else if (lSubType == 30310 || lSubType == 32097)
                set(dInstallDistance, 132.0, 100.0);
            else
                set(dInstallDistance, 130.0, 90.0);
            break;
        case 19: // door contact bridge: its area lies 500 mm beyond the install distance
            set(dInstallDistance + 500.0, 36.0, 36.0);
            break;
        default:
            break;
        }
        return area;
    });
}

CTVector<CTarmexWorkingArea> CTarmexTools::GetWorkingAreas(CPbzWorkPiece* pPiece)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CTarmexWorkingArea> vctAreas;
        if (!pPiece)
            return vctAreas;
        for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
            CTarmexWorkingArea area = GetWorkingArea(pWorking);
            if (!area.IsEmpty())
                vctAreas.push_back(std::move(area));
        }
        // Along the bar by where each area starts; areas that start together keep the workings' order.
        std::stable_sort(vctAreas.begin(), vctAreas.end(),
                         [](const CTarmexWorkingArea& a, const CTarmexWorkingArea& b) {
                             return a.GetStartX() < b.GetStartX();
                         });
        // An area that starts before the current one ends is swallowed by it; areas that only touch stay.
        CTVector<CTarmexWorkingArea> vctMerged;
        for (CTarmexWorkingArea& area : vctAreas) {
            if (!vctMerged.empty() && area.GetStartX() < vctMerged.back().GetEndX()) {
                CTarmexWorkingArea& current = vctMerged.back();
                if (area.GetEndX() > current.GetEndX())
                    current.SetAreaX2(area.GetEndX() - current.GetPosX());
            } else {
                vctMerged.push_back(std::move(area));
            }
        }
        return vctMerged;
    });
}
