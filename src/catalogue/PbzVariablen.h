#pragma once

// CPbzVariablen: the rows of table "Variablen" (window-fittings catalogue) in memory, read once. It
// answers nothing: the host creates it, and nothing in the system reads the table.
//
// A singleton (CatalogueCache.h): GetObjectW creates and reads it, DeleteObject ends it; the window-
// fittings model releases it with the other catalogue caches. Host thread only.

#include "catalogue/CatalogueCache.h"
#include "catalogue/PbzVariablenData.h"
#include "eav/EavObject.h"

class CPbzVariablen : public CEavObject
{
public:
    // The instance, read from the table on the first call. A failed read passes its exception on and
    // keeps no instance.
    static CPbzVariablen* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();

    // A copy holds the same rows; it is not the instance.
    CPbzVariablen(const CPbzVariablen& other) = default;
    CPbzVariablen& operator=(const CPbzVariablen& other) = default;
    ~CPbzVariablen() override;

protected:
    // Reads the whole table.
    CPbzVariablen();

private:
    static CPbzVariablen* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CPbzVariablenData> m_vctData; // the rows in table order
};
