/*
 * Loads the T-cleat types once and answers lookups from two maps built in the same pass.
 * GetObjectW creates the one instance, whose constructor runs LoadData; DeleteObject and the
 * destructor both clear the static pointer.
 */
#include "workings/facade/PbzTCleatFacadeFile.h"

#include "eav/CatchChain.h"
#include "eav/Texts.h"

static const wchar_t* const s_pszSource = L".\\PbzTCleatFacadeFile.cpp";

CPbzTCleatFacadeFile* CPbzTCleatFacadeFile::s_pObject = nullptr;

CPbzTCleatFacadeFile::CPbzTCleatFacadeFile()
{
    LoadData();
}

CPbzTCleatFacadeFile::~CPbzTCleatFacadeFile()
{
    // A copy can be destroyed while the instance lives on, so the pointer is cleared only by the
    // object it points to.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzTCleatFacadeFile* CPbzTCleatFacadeFile::GetObjectW()
{
    if (s_pObject)
        return s_pObject;
    // A constructor that fails to read the table frees the object; nothing is kept.
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pObject = new CPbzTCleatFacadeFile(); });
}

void CPbzTCleatFacadeFile::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        CPbzTCleatFacadeFile* pObject = s_pObject;
        // Cleared before the delete, so s_pObject never points to an object under destruction;
        // with no instance, the delete of null does nothing.
        s_pObject = nullptr;
        delete pObject;
    });
}

long CPbzTCleatFacadeFile::GetCurrentTCleatNr(CString strText) const
{
    const auto it = m_mapNrOfText.find(strText);
    return it == m_mapNrOfText.end() ? -1 : it->second;
}

CString CPbzTCleatFacadeFile::GetCurrentTCleatString(long lTVTypeNr) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const auto it = m_mapTextOfNr.find(lTVTypeNr);
        return it == m_mapTextOfNr.end() ? DbiGetText(3569) : it->second;
    });
}

void CPbzTCleatFacadeFile::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        m_vctData.clear();
        m_vctTexts.clear();
        m_mapNrOfText.clear();
        m_mapTextOfNr.clear();
        CPbzTCleatFacadeFileSet set;
        for (set.Open(CString(), false); !set.IsEOF(); set.MoveNext())
            m_vctData.Add(set.m_data);
        set.Close();
        // The texts are the host's and do not change while the library runs; each is read once here.
        for (const CPbzTCleatFacadeFileData& row : m_vctData) {
            const CString strText = DbiGetText(row.GetTVTextNr());
            // emplace keeps an existing entry and returns false in second. With rows (text X, type
            // 5) and (text X, type 7), X stays mapped to 5 and is listed once, yet both 5 and 7
            // get the text X below.
            if (m_mapNrOfText.emplace(strText, row.GetTVTypeNr()).second)
                m_vctTexts.Add(strText);
            m_mapTextOfNr.emplace(row.GetTVTypeNr(), strText);
        }
    });
}
