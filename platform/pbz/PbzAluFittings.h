#pragma once

// The machining base library's fittings data: the fitting type of each fitting article the host's
// master data know, with the text number of that type. The host master data fill it (the optional
// "fittingType" and "fittingTextNo" of an article); an article it does not know has type 0.

#include "afx/String.h"

#include <map>
#include <utility>

class CPbzAluFittings
{
public:
    // The fitting type of the article (exact match), 0 when unknown; lTextNo gets the type's text
    // number, 0 when unknown.
    long GetFittingTypeID(const CString& strArticle, long& lTextNo) const;

    // Replaces all entries: article -> (fitting type, text number) (the host master data, and tests).
    void SetData(const std::map<CString, std::pair<long, long>>& mapData) { m_mapData = mapData; }

private:
    std::map<CString, std::pair<long, long>> m_mapData;
};
