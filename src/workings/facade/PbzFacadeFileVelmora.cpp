/*
 * Manages the shared cache of the maker's table in the same way as the customer's: GetObjectW
 * builds it once, and the base templates read and write it through the maker's recordset.
 */
#include "workings/facade/PbzFacadeFileVelmora.h"

#include "eav/CatchChain.h"
#include "workings/facade/PbzFacadeFileVelmoraData.h"

static const wchar_t* const s_pszSource = L".\\PbzFacadeFileVelmora.cpp";

CPbzFacadeFileVelmora* CPbzFacadeFileVelmora::s_pObject = nullptr;

CPbzFacadeFileVelmora::CPbzFacadeFileVelmora()
{
    // During construction a virtual call reaches this class's own LoadData; an override in a
    // further derived class would not run here.
    LoadData();
}

CPbzFacadeFileVelmora::~CPbzFacadeFileVelmora()
{
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzFacadeFileVelmora* CPbzFacadeFileVelmora::GetObjectW()
{
    if (s_pObject)
        return s_pObject;
    // A constructor that fails to read the table frees the object; nothing is kept.
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pObject = new CPbzFacadeFileVelmora(); });
}

void CPbzFacadeFileVelmora::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        // The local copy keeps the object reachable once the static pointer is cleared; with no
        // instance, deleting null does nothing.
        CPbzFacadeFileVelmora* pObject = s_pObject;
        s_pObject = nullptr;
        delete pObject;
    });
}

void CPbzFacadeFileVelmora::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { LoadTable<CPbzFacadeFileVelmoraSet>(); });
}

void CPbzFacadeFileVelmora::SaveData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { SaveTable<CPbzFacadeFileVelmoraSet>(); });
}
