/*
 * Loads the whole table once on construction and answers lookups from memory. Each row goes into a
 * vector, and its position there is filed under its model and working type. Both lookups start
 * from that pair; the longer one then filters the candidates by system, profile type and use case.
 */
#include "catalogue/PbzModelWorkings.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzModelWorkingsSet.h"

const wchar_t* const CPbzModelWorkings::s_pszCatchSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzModelWorkings::CPbzModelWorkings()
{
    ReadData();
}

void CPbzModelWorkings::ReadData()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzModelWorkingsSet>([&](const CPbzModelWorkingsData& row) {
            // The size is read before the row is appended, so it equals the position the row is
            // about to take; the first row gets 0. Swapping these two lines would shift every
            // index entry by one.
            m_indexModelWorkingType.Add({row.GetModelID(), row.GetWorkingTypeID()}, m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CPbzModelWorkingsData> CPbzModelWorkings::GetData(const long& lModelID, const long& lWorkingTypeID) const
{
    return EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        return m_indexModelWorkingType.GetAll(m_vctData, {lModelID, lWorkingTypeID});
    });
}

CTVector<CPbzModelWorkingsData> CPbzModelWorkings::GetData(const long& lModelID, const long& lWorkingTypeID,
                                                           const long& lProfileType, const long& lSystemID,
                                                           const long& lUseCaseID) const
{
    return EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CTVector<CPbzModelWorkingsData> vctResult;
        for (size_t nRow : m_indexModelWorkingType.GetRows({lModelID, lWorkingTypeID})) {
            const CPbzModelWorkingsData& row = m_vctData[nRow];
            // System has no wildcard. Asked for system 3, profile type 7, use case 2, a row
            // holding 3, -1, 0 passes, while one holding 3, 5, 2 fails.
            if (row.GetSystemID() == lSystemID &&
                (row.GetProfileType() == lProfileType || row.GetProfileType() == -1) &&
                (row.GetPbzUseCaseID() == lUseCaseID || row.GetPbzUseCaseID() == 0))
                vctResult.Add(row);
        }
        return vctResult;
    });
}
