/*
 * Checks whether a window frame's hinge holes can be machined and passes four-hinge cases on to
 * other working types. The hinge count comes from the fitting part and is brought to a number per
 * vent before it is judged, using the vent count of the opening type. Init may therefore change
 * the host working as well as accept or refuse it.
 */
#include "workings/fitting/TarmexWindowHingeHoleOnFrameHelper.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "host/Brantor2000App.h"
#include "host/ElmOpeningTypeManager.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorking.h"
#include "working/TarmexValueLists.h"
#include "workings/fitting/TarmexWindowOpening.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowHingeHoleOnFrameHelper.cpp";

bool CTarmexWindowHingeHoleOnFrameHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const long lOpeningType = GetWindowOpeningType(*m_pWorking);
        const long lVents = EavGetComApp()->GetOpeningTypeManager()->GetNumberOfVents(lOpeningType);
        if (m_lWindowWorkingType != 93 && m_lWindowWorkingType != 99)
            return true;
        if (!pPart || !pPart->GetInfo().Includes(L"Amount"))
            return Refuse(L"the frame hinge holes need the number of hinges (\"Amount\") in the information of {f}; it "
                          L"gives none");
        long lAmount = pPart->GetInfo().GetLong(L"Amount", 0);
        // Only the presence of "InstallVent" counts, not its value: with it, Amount is taken as
        // already meant for one vent.
        if (!pPart->GetInfo().Includes(L"InstallVent")) {
            // The part counts the hinges of all vents of the opening; an opening without vents has none
            // to share them out to.
            if (lVents == 0) {
                CEavTracer::GetObjectW().Trace(
                    CEavException::FormatText(L"CTarmexWindowHingeHoleOnFrameHelper::Init() - opening type %ld has no vents",
                                              lOpeningType),
                    s_pszSource, __LINE__);
                return Refuse(L"the window opening type {0} has no vents to share the hinges of {f} out to", {lOpeningType});
            }
            // Whole-number division that drops any remainder: 6 hinges on 2 vents give 3, and 8
            // give 4. The zero test above must stay in front of it.
            lAmount /= lVents;
        }
        // Tested after the sharing out, so an opening without vents may be refused for that reason
        // before this list is reached.
        if (!IsOneOf(lOpeningType, {100, 101, 152, 153, 170, 171, 200, 201, 203, 220}))
            return Refuse(L"the window opening type {0} takes no frame hinge holes (only 100, 101, 152, 153, 170, 171, 200, "
                          L"201, 203 and 220 do)",
                          {lOpeningType});
        if (lAmount == 3)
            return true;
        // Only 93 and 99 get this far, so the choice below needs no third case: 93 becomes 312 and
        // 99 becomes 313. The helper's own m_lWindowWorkingType keeps its old value.
        if (lAmount == 4) {
            // Four hinges are machined by the working types of their own.
            m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(m_lWindowWorkingType == 93 ? 312 : 313));
            return true;
        }
        return Refuse(L"the frame hinge holes are machined for 3 or 4 hinges a vent; {f} gives {0}", {lAmount});
    });
}
