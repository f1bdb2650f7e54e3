/*
 * Keeps the one shared facade record, built on first request, and picks the drainage set for a use
 * case.
 */
#include "pbz/PbzMDFAluFacade.h"

CPbzMDFAluFacade* CPbzMDFAluFacade::GetObjectW()
{
    static CPbzMDFAluFacade s_facade;
    return &s_facade;
}

void CPbzMDFAluFacade::GetDrainageParameter(long& lMinLength, long& lMiddleSlotLength, long& lMaxSpacing,
                                            PamUseCase::EUseCase eUseCase) const
{
    auto it = m_mapDrainageByUseCase.find(eUseCase);
    // A use case's entry replaces the general set whole: a 0 in it is answered as 0, not filled
    // from m_Drainage.
    const SDrainage& drainage = it == m_mapDrainageByUseCase.end() ? m_Drainage : it->second;
    lMinLength = drainage.lMinLength;
    lMiddleSlotLength = drainage.lMiddleSlotLength;
    lMaxSpacing = drainage.lMaxSpacing;
}
