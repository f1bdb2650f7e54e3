/*
 * Hands out one shared, counted catalogue of the user's macros and supplies the recordset type for
 * the base class's load and save templates. The static pointer and the count belong together:
 * acquiring and releasing work on both, and the destructor resets both when the shared object
 * goes.
 */
#include "rulesdb/PbzMakroNumbersCustomer.h"

#include "eav/CatchChain.h"
#include "rulesdb/CountedSingleton.h"
#include "rulesdb/PbzMakroNumbersCustomerSet.h"

#include <memory>

static const wchar_t* const s_pszSource = L".\\PbzMakroNumbersCustomer.cpp";

CPbzMakroNumbersCustomer* CPbzMakroNumbersCustomer::s_pObject = nullptr;
long CPbzMakroNumbersCustomer::s_lCount = 0;

CPbzMakroNumbersCustomer::~CPbzMakroNumbersCustomer()
{
    // Copies run this destructor too; only the shared object may reset the pointer and count.
    if (s_pObject == this) {
        s_pObject = nullptr;
        s_lCount = 0;
    }
}

CPbzMakroNumbersCustomer* CPbzMakroNumbersCustomer::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return AcquireCountedSingleton(s_pObject, s_lCount, [] {
            // Owned here until loading has succeeded, so an exception from LoadData frees the new
            // object.
            auto pNew = std::unique_ptr<CPbzMakroNumbersCustomer>(new CPbzMakroNumbersCustomer());
            pNew->LoadData();
            return pNew.release();
        });
    });
}

void CPbzMakroNumbersCustomer::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] { ReleaseCountedSingleton(s_pObject, s_lCount); });
}

void CPbzMakroNumbersCustomer::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { LoadTable<CPbzMakroNumbersCustomerSet>(); });
}

void CPbzMakroNumbersCustomer::SaveData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { SaveTable<CPbzMakroNumbersCustomerSet>(); });
}
