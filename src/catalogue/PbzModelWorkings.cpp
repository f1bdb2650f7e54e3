#include "catalogue/PbzModelWorkings.h"

#include "catalogue/PbzModelWorkingsSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexWindowsFittingsData.cpp";

CPbzModelWorkings* CPbzModelWorkings::s_pObject = nullptr;

CPbzModelWorkings::CPbzModelWorkings()
{
    ReadData();
}

CPbzModelWorkings::~CPbzModelWorkings()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzModelWorkings* CPbzModelWorkings::GetObjectW()
{
    return CatalogueGetObject(s_pObject, s_pszSource, __LINE__, [] { return new CPbzModelWorkings(); });
}

void CPbzModelWorkings::DeleteObject()
{
    CatalogueDeleteObject(s_pObject, s_pszSource, __LINE__);
}

void CPbzModelWorkings::ReadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CatalogueReadTable<CPbzModelWorkingsSet>([&](const CPbzModelWorkingsData& row) {
            m_indexModelWorkingType.Add({row.GetModelID(), row.GetWorkingTypeID()}, m_vctData.size());
            m_vctData.Add(row);
        });
    });
}

CTVector<CPbzModelWorkingsData> CPbzModelWorkings::GetData(const long& lModelID, const long& lWorkingTypeID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        return m_indexModelWorkingType.GetAll(m_vctData, {lModelID, lWorkingTypeID});
    });
}

CTVector<CPbzModelWorkingsData> CPbzModelWorkings::GetData(const long& lModelID, const long& lWorkingTypeID,
                                                           const long& lProfileType, const long& lSystemID,
                                                           const long& lUseCaseID) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CPbzModelWorkingsData> vctResult;
        for (size_t nRow : m_indexModelWorkingType.GetRows({lModelID, lWorkingTypeID})) {
            const CPbzModelWorkingsData& row = m_vctData[nRow];
            if (row.GetSystemID() == lSystemID &&
                (row.GetProfileType() == lProfileType || row.GetProfileType() == -1) &&
                (row.GetPbzUseCaseID() == lUseCaseID || row.GetPbzUseCaseID() == 0))
                vctResult.Add(row);
        }
        return vctResult;
    });
}
