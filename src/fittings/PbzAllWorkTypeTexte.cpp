/*
 * Reads one table of text numbers into a shared object. The accessor constructs that object on
 * demand, and its constructor runs the read.
 */
#include "fittings/PbzAllWorkTypeTexte.h"

#include "eav/CatchChain.h"
#include "fittings/PbzAllWorkTypeTexteData.h"

static const wchar_t* const s_pszSource = L".\\PbzAllWorkTypeTexte.cpp";

CTPtr<CPbzAllWorkTypeTexte> CPbzAllWorkTypeTexte::s_pObject;

CTPtr<CPbzAllWorkTypeTexte> CPbzAllWorkTypeTexte::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // The static is set only once the constructor has returned, so a failed read leaves it
        // null for the next call.
        if (!s_pObject)
            s_pObject = CTPtr<CPbzAllWorkTypeTexte>(new CPbzAllWorkTypeTexte());
        return s_pObject;
    });
}

CPbzAllWorkTypeTexte::CPbzAllWorkTypeTexte()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ReadAllWorkTypeTexte(); });
}

void CPbzAllWorkTypeTexte::ReadAllWorkTypeTexte()
{
    CPbzAllWorkTypeTexteSet set;
    m_vctData.clear();
    set.Open(CString(), false);
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        m_vctData.push_back(set.m_data.GetTextNumber());
    set.Close();
}
