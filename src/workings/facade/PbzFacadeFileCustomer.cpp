/*
 * Manages the shared cache of the customer's table: built on demand, dropped by DeleteObject, with
 * loading and saving done by the base templates over the customer recordset.
 */
#include "workings/facade/PbzFacadeFileCustomer.h"

#include "eav/CatchChain.h"
#include "workings/facade/PbzFacadeFileCustomerData.h"

static const wchar_t* const s_pszSource = L".\\PbzFacadeFileCustomer.cpp";

CPbzFacadeFileCustomer* CPbzFacadeFileCustomer::s_pObject = nullptr;

CPbzFacadeFileCustomer::CPbzFacadeFileCustomer()
{
    LoadData();
}

CPbzFacadeFileCustomer::~CPbzFacadeFileCustomer()
{
    // Copies are ordinary objects, so destroying one must not clear the pointer to the shared
    // instance.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CPbzFacadeFileCustomer* CPbzFacadeFileCustomer::GetObjectW()
{
    if (s_pObject)
        return s_pObject;
    // A constructor that fails to read the table frees the object; nothing is kept.
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pObject = new CPbzFacadeFileCustomer(); });
}

void CPbzFacadeFileCustomer::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        CPbzFacadeFileCustomer* pObject = s_pObject;
        // Cleared before the delete, so s_pObject does not point to an object whose destructor is
        // running.
        s_pObject = nullptr;
        delete pObject;
    });
}

void CPbzFacadeFileCustomer::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { LoadTable<CPbzFacadeFileCustomerSet>(); });
}

void CPbzFacadeFileCustomer::SaveData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { SaveTable<CPbzFacadeFileCustomerSet>(); });
}
