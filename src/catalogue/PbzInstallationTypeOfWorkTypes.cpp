/*
 * Keeps pairs of work type and installation type and answers lookups in both directions. The
 * constructor fills the pair vector and two indexes of row numbers into it. List queries collect
 * the installation types and then drop repeats, while single-value queries take the first matching
 * row.
 */
#include "catalogue/PbzInstallationTypeOfWorkTypes.h"

#include "catalogue/CatalogueRows.h"
#include "catalogue/PbzInstallationTypeOfWorkTypesSet.h"

const wchar_t* const CPbzInstallationTypeOfWorkTypes::s_pszCatchSource = L".\\PbzInstallationTypeOfWorkTypes.cpp";

CPbzInstallationTypeOfWorkTypes::CPbzInstallationTypeOfWorkTypes()
{
    ReadPbzInstallationTypeOfWorkTypes();
}

void CPbzInstallationTypeOfWorkTypes::ReadPbzInstallationTypeOfWorkTypes()
{
    EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CatalogueReadTable<CPbzInstallationTypeOfWorkTypesSet>([&](const CPbzInstallationTypeOfWorkTypesData& row) {
            m_indexWorkType.Add(row.GetWorkType(), m_vctData.size());
            m_indexInstallType.Add(row.GetInstallationTypeTextNumber(), m_vctData.size());
            // The pair holds the work type first, although the table's first column is the
            // installation type; the lookups below rely on this order.
            m_vctData.Add({row.GetWorkType(), row.GetInstallationTypeTextNumber()});
        });
    });
}

CTVector<long> CPbzInstallationTypeOfWorkTypes::GetPbzInstallationTypeOfWorkTypes(long lWorkType) const
{
    return EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CTVector<long> vctNumbers;
        for (size_t nRow : m_indexWorkType.GetRows(lWorkType))
            vctNumbers.Add(m_vctData[nRow].second);
        // One installation type can stand under several work types: rows (1, 10), (2, 10), (1, 20)
        // give 10, 20 for work type 1.
        return CatalogueDistinct(vctNumbers);
    });
}

CTVector<long> CPbzInstallationTypeOfWorkTypes::GetAllPbzInstallationTypeOfWorkTypes() const
{
    return EavCatchChain(s_pszCatchSource, __LINE__, [&] {
        CTVector<long> vctNumbers;
        vctNumbers.reserve(m_vctData.size());
        for (const std::pair<long, long>& pair : m_vctData)
            vctNumbers.Add(pair.second);
        return CatalogueDistinct(vctNumbers);
    });
}

long CPbzInstallationTypeOfWorkTypes::GetTextNumber(long lWorkType) const
{
    const std::vector<size_t>& vctRows = m_indexWorkType.GetRows(lWorkType);
    // A result of 0 can also come from a stored 0, since such rows are kept.
    return vctRows.empty() ? 0 : m_vctData[vctRows.front()].second;
}

long CPbzInstallationTypeOfWorkTypes::GetID(long lTextNumber) const
{
    const std::vector<size_t>& vctRows = m_indexInstallType.GetRows(lTextNumber);
    return vctRows.empty() ? 0 : m_vctData[vctRows.front()].first;
}
