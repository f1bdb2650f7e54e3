/*
 * Answers a fitting article's type and text number from one map lookup, writing lTextNo either
 * way.
 */
#include "pbz/PbzAluFittings.h"

long CPbzAluFittings::GetFittingTypeID(const CString& strArticle, long& lTextNo) const
{
    const auto it = m_mapData.find(strArticle);
    if (it == m_mapData.end()) {
        lTextNo = 0;
        return 0;
    }
    lTextNo = it->second.second;
    return it->second.first;
}
