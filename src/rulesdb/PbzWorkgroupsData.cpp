/*
 * Constructs a workgroup line from its two key numbers, ties the class to its table and cuts the
 * measures text into numbered values.
 */
#include "rulesdb/PbzWorkgroupsData.h"

#include "dbi/RecordColumnsBody.h"
#include "eav/Convert.h"

CPbzWorkgroupsData::CPbzWorkgroupsData(const long& lGroupNumber, const long& lLineNumber)
{
    // Init comes first because it would reset the two numbers set below.
    Init();
    m_lGroupNumber = lGroupNumber;
    m_lLineNumber = lLineNumber;
}

DBI_DEFINE_COLUMNS(CPbzWorkgroupsData, L"pbzuser1", L"Workgroups", PBZ_WORKGROUPS_COLUMNS)
DBI_RECORD_TEMPLATES(CPbzWorkgroupsData)

std::map<long, long> CPbzWorkgroupsData::GetMasses(long lQuantityMasses) const
{
    std::map<long, long> mapMasses;
    int iComma = m_strMasse.Find(L',');
    for (long lIndex = 1; iComma >= 0 && lIndex <= lQuantityMasses; ++lIndex) {
        const int iNext = m_strMasse.Find(L',', iComma + 1);
        // For ",100,250" the first pass has iComma 0 and iNext 4, so Mid(1, 3) gives "100".
        const CString strItem =
            iNext < 0 ? m_strMasse.Mid(iComma + 1) : m_strMasse.Mid(iComma + 1, iNext - iComma - 1);
        mapMasses[lIndex] = UtilConvertToLong(strItem);
        iComma = iNext;
    }
    return mapMasses;
}
