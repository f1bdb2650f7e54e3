#include "workings/fitting/TarmexFittingWorking.h"

#include "eav/Convert.h"
#include "pbz/PbzTools.h"

long CTarmexFittingWorking::GetOpeningTypeAsLong() const
{
    // A sliding opening has no opening type number of its own.
    if (CPbzTools::IsSlidingOpening(m_lOpeningKind))
        return -1;
    long lOpeningType = 0;
    UtilConvert(m_strOpeningType, lOpeningType);
    return lOpeningType;
}
