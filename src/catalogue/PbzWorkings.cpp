/*
 * Groups the table's rows by ID while reading, so one map lookup yields a working's full macro
 * list.
 */
#include "catalogue/PbzWorkings.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzWorkingsSet.h"

const wchar_t* const CPbzWorkings::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzWorkings::CPbzWorkings()
{
    ReadData();
}

void CPbzWorkings::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzWorkingsSet>([&](const CPbzWorkingsData& row) { m_mapData[row.GetID()].Add(row); });
    });
}

CTVector<CPbzWorkingsData> CPbzWorkings::GetData(long lID)
{
    // The subscript inserts on a miss, which is why this method cannot be const.
    return m_mapData[lID];
}
