/*
 * Loads a rule table into memory once, when the object is constructed, and answers from those rows
 * afterwards. Read fills the row vector and an index from key to row position. Find is the shared
 * way in: GetData and HasWorking call it directly, and the measure getters go through GetMeasure,
 * handing it the column to read. GetObjectW must come before the queries, because it builds the
 * instance and so triggers the read.
 */
#include "rulesdb/TarmexRebateProfileData.h"

#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "pbz/PbzTools.h"
#include "rulesdb/RebateProfileSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexRebateProfileData.cpp";

CTarmexRebateProfileData* CTarmexRebateProfileData::s_pObject = nullptr;

CTarmexRebateProfileData::CTarmexRebateProfileData()
{
    Read();
}

CTarmexRebateProfileData::~CTarmexRebateProfileData()
{
    // Copies are allowed, so only the shared instance may clear the pointer; without the test,
    // destroying a copy would make GetObjectW build a second instance.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexRebateProfileData* CTarmexRebateProfileData::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The pointer is assigned only after the constructor has read the table, so an exception
        // during the read leaves it null.
        if (!s_pObject)
            s_pObject = new CTarmexRebateProfileData();
        return s_pObject;
    });
}

void CTarmexRebateProfileData::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        delete s_pObject; // the destructor clears s_pObject
        s_pObject = nullptr;
    });
}

void CTarmexRebateProfileData::Read()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CRebateProfileSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext()) {
            // try_emplace ignores a key it already holds, so the first row wins. The size is taken
            // before the row is added and therefore is that row's position: rows A/1, A/1, B/2
            // give index entries 0 and 2.
            m_mapFirstOfKey.try_emplace(std::make_pair(set.m_data.GetArticle(), set.m_data.GetOpeningDirection()),
                                        m_vctData.size());
            m_vctData.Add(set.m_data);
        }
        set.Close();
    });
}

const CRebateProfileData* CTarmexRebateProfileData::Find(const CString& strArticle, long lOpeningDirection) const
{
    auto it = m_mapFirstOfKey.find(std::make_pair(strArticle, ToString(lOpeningDirection)));
    // The result points into m_vctData, so it holds only while the vector is unchanged and the
    // object lives.
    return it == m_mapFirstOfKey.end() ? nullptr : &m_vctData[it->second];
}

CRebateProfileData CTarmexRebateProfileData::GetData(CString strArticle, long lOpeningDirection) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CRebateProfileData* pRow = Find(strArticle, lOpeningDirection);
        return pRow ? *pRow : CRebateProfileData();
    });
}

double CTarmexRebateProfileData::GetMeasure(const CString& strArticle, long lOpeningDirection,
                                            CString (CRebateProfileData::*pfnColumn)() const) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CRebateProfileData* pRow = Find(strArticle, lOpeningDirection);
        return pRow ? UtilConvertToDouble((pRow->*pfnColumn)()) : 0.0;
    });
}

double CTarmexRebateProfileData::GetBackWidthVisible(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetBackWidthVisible);
}

double CTarmexRebateProfileData::GetFrontWidthVisible(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetFrontWidthVisible);
}

double CTarmexRebateProfileData::GetLengthOffset(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetLengthOffset);
}

double CTarmexRebateProfileData::GetWeltOuter(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetWeltOuter);
}

double CTarmexRebateProfileData::GetPBZWorkDistance(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetPBZWorkDistance);
}

double CTarmexRebateProfileData::GetPBZDepth(CString strArticle, long lOpeningDirection) const
{
    return GetMeasure(strArticle, lOpeningDirection, &CRebateProfileData::GetPBZDepth);
}

bool CTarmexRebateProfileData::HasWorking(CString strArticle, long lOpeningDirection,
                                          PamUseCase::EUseCase eUseCase) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CRebateProfileData* pRow = Find(strArticle, lOpeningDirection);
        // A missing row counts as 0 and fails both tests below. A row with Working 1 gives true
        // for use case 58 but false for an ordinary use case; Working 2 gives true for both.
        const long lWorking = pRow ? pRow->GetWorking() : 0;
        // Use case 58 and the double vents take a machining whenever the row asks for one at all.
        if (eUseCase == 58 || CPbzTools::IsDoubleVentProfile(eUseCase))
            return lWorking > 0;
        return lWorking == 2;
    });
}
