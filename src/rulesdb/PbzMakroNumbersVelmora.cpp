/*
 * Hands out one shared, counted catalogue of the maker's macros and names the recordset type with
 * which the base class's templates read and rewrite the table. The first acquisition creates and
 * loads the object, later ones share it, and the last release destroys it.
 */
#include "rulesdb/PbzMakroNumbersVelmora.h"

#include "eav/CatchChain.h"
#include "rulesdb/CountedSingleton.h"
#include "rulesdb/PbzMakroNumbersVelmoraSet.h"

#include <memory>

static const wchar_t* const s_pszSource = L".\\PbzMakroNumbersVelmora.cpp";

CPbzMakroNumbersVelmora* CPbzMakroNumbersVelmora::s_pObject = nullptr;
long CPbzMakroNumbersVelmora::s_lCount = 0;

CPbzMakroNumbersVelmora::~CPbzMakroNumbersVelmora()
{
    // An ordinary copy must not reset the pointer and count when it is destroyed while the shared
    // object lives on.
    if (s_pObject == this) {
        s_pObject = nullptr;
        s_lCount = 0;
    }
}

CPbzMakroNumbersVelmora* CPbzMakroNumbersVelmora::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return AcquireCountedSingleton(s_pObject, s_lCount, [] {
            auto pNew = std::unique_ptr<CPbzMakroNumbersVelmora>(new CPbzMakroNumbersVelmora());
            // Loading comes before release, so a failure here destroys the half-filled object and
            // no one receives it.
            pNew->LoadData();
            return pNew.release();
        });
    });
}

void CPbzMakroNumbersVelmora::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] { ReleaseCountedSingleton(s_pObject, s_lCount); });
}

void CPbzMakroNumbersVelmora::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { LoadTable<CPbzMakroNumbersVelmoraSet>(); });
}

void CPbzMakroNumbersVelmora::SaveData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { SaveTable<CPbzMakroNumbersVelmoraSet>(); });
}
