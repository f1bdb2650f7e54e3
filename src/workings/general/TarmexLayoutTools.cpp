#include "workings/general/TarmexLayoutTools.h"

#include "eav/AttrList.h"
#include "pam/PamComponentLoader.h"

#include <cmath>

long CTarmexLayoutTools::GetIntervalCount(double dLength, double dMaxSpacing)
{
    long n = 2;
    if (!std::isfinite(dLength))
        return n; // a broken stretch must not spin the count forever
    while (dMaxSpacing > 0.0 && dLength / static_cast<double>(n) > dMaxSpacing)
        ++n;
    return n;
}

double CTarmexLayoutTools::GetOffsetX(const CString& strArticle)
{
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
    return measures.Includes(L"dOffsetX") ? measures.GetDouble(L"dOffsetX", 0.0) : 0.0;
}
