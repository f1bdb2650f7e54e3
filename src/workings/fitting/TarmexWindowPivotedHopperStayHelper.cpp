/*
 * Admits the hopper stay by the vent frame's system and then by working type and article; each
 * unmet condition ends in Refuse.
 */
#include "workings/fitting/TarmexWindowPivotedHopperStayHelper.h"

#include "eav/CatchChain.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorking.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowPivotedHopperStayHelper.cpp";

bool CTarmexWindowPivotedHopperStayHelper::Init()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CPbzFittingPart* pPart = m_pWorking->GetFittingPart();
        const CPbzField* pField = m_pWorking->GetFittingField();
        // A missing field and a field without a vent frame both end as null here, so one test
        // covers the two.
        const CPbzProfile* pVentFrame = pField ? pField->GetVentFrame() : nullptr;
        if (!pVentFrame)
            return Refuse(L"the hopper stay needs the vent frame of the field of {f}; there is none");
        const long lSystem = pVentFrame->GetSystem();
        if (lSystem != 17 && lSystem != 18)
            return Refuse(L"the hopper stay is machined in the vent-frame systems 17 and 18; the vent frame's system is {0}",
                          {lSystem});
        if (m_lWindowWorkingType == 86)
            return true;
        // Type 86 has already returned true whatever the article; with type 92 the article
        // decides, and another article falls through to the refusal.
        if (m_lWindowWorkingType == 92 && pPart->GetArticle() == L"844019")
            return true;
        return Refuse(L"the hopper stay of working type {0} is machined for working type 86, or 92 with article 844019; the "
                      L"fitting is {f}",
                      {m_lWindowWorkingType});
    });
}
