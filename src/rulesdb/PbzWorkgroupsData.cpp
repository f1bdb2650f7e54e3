#include "rulesdb/PbzWorkgroupsData.h"

#include "eav/Convert.h"

CPbzWorkgroupsData::CPbzWorkgroupsData(const long& lGroupNumber, const long& lLineNumber)
{
    Init();
    m_lGroupNumber = lGroupNumber;
    m_lLineNumber = lLineNumber;
}

const CDbiRecordColumns<CPbzWorkgroupsData>& CPbzWorkgroupsData::GetColumns()
{
    using R = CPbzWorkgroupsData;
    static const CDbiRecordColumns<R> s_columns(
        L"Workgroups",
        {DBI_TEXT(R, Description), DBI_LONG(R, GroupNumber).Key(), DBI_LONG(R, LineNumber).Key(),
         DBI_LONG(R, MakroNumber), DBI_TEXT(R, Masse), DBI_LONG(R, QuantityMasses), DBI_TEXT(R, ReferencePoint),
         DBI_LONG(R, TableNumber)});
    return s_columns;
}

std::map<long, long> CPbzWorkgroupsData::GetMasses(long lQuantityMasses) const
{
    std::map<long, long> mapMasses;
    int iComma = m_strMasse.Find(L',');
    for (long lIndex = 1; iComma >= 0 && lIndex <= lQuantityMasses; ++lIndex) {
        const int iNext = m_strMasse.Find(L',', iComma + 1);
        const CString strItem =
            iNext < 0 ? m_strMasse.Mid(iComma + 1) : m_strMasse.Mid(iComma + 1, iNext - iComma - 1);
        mapMasses[lIndex] = UtilConvertToLong(strItem);
        iComma = iNext;
    }
    return mapMasses;
}
