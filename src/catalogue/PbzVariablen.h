#pragma once

// CPbzVariablen: the rows of table "Variablen" (window-fittings catalogue) in memory, read once. It
// answers nothing: the host creates it, and nothing in the system reads the table.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzVariablenData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzVariablen : public CEavObject, public CPbzCatalogueCache<CPbzVariablen>
{
public:
    // A copy holds the same rows; it is not the instance.
    CPbzVariablen(const CPbzVariablen& other) = default;
    CPbzVariablen& operator=(const CPbzVariablen& other) = default;
    ~CPbzVariablen() override = default;

protected:
    // Reads the whole table.
    CPbzVariablen();

private:
    friend class CPbzCatalogueCache<CPbzVariablen>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    CTVector<CPbzVariablenData> m_vctData; // the rows in table order
};
