#include "workings/fitting/TarmexFittingWorking.h"

#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"

long CTarmexFittingWorking::GetOpeningTypeAsLong() const
{
    // A sliding opening has no opening type number of its own.
    if (CPbzTools::IsSlidingOpening(m_lOpeningKind))
        return -1;
    return m_lOpeningTypeNr;
}

void CTarmexFittingWorking::TakeOpeningData(const CPbzField& field)
{
    m_lOpeningCode = field.GetOpeningCode();
    m_strOpeningType = field.GetOpeningType();
    m_lOpeningTypeNr = field.GetOpeningTypeAsLong();
    m_lOpeningKind = field.GetOpeningKind();
}
