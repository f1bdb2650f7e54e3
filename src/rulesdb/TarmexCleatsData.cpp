/*
 * Loads the cleat table once into a single shared instance and groups its rows by article, so that
 * GetData answers from memory with a copy of the article's list.
 */
#include "rulesdb/TarmexCleatsData.h"

#include "eav/CatchChain.h"
#include "rulesdb/PbzCleatsSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexCleatsData.cpp";

CTarmexCleatsData* CTarmexCleatsData::s_pObject = nullptr;

CTarmexCleatsData::CTarmexCleatsData()
{
    Read();
}

CTarmexCleatsData::~CTarmexCleatsData()
{
    // Copies are allowed, and destroying one must not clear the pointer to the shared instance.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexCleatsData* CTarmexCleatsData::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The pointer is set after the constructor returns, so a failed read leaves it null.
        if (!s_pObject)
            s_pObject = new CTarmexCleatsData();
        return s_pObject;
    });
}

void CTarmexCleatsData::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        delete s_pObject; // the destructor clears s_pObject
        s_pObject = nullptr;
    });
}

void CTarmexCleatsData::Read()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        CPbzCleatsSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext()) {
            m_vctData.Add(set.m_data);
            // The first row of an article creates its list; later rows extend the same one.
            m_mapArticles[set.m_data.GetArticle()].AddString(set.m_data.GetParameter(), set.m_data.GetValue());
        }
        set.Close();
    });
}

CEavAttrList CTarmexCleatsData::GetData(CString strArticle) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        auto it = m_mapArticles.find(strArticle);
        return it == m_mapArticles.end() ? CEavAttrList() : it->second;
    });
}
