#pragma once

// CPbzWorkingsTypes: the rows of table "WorkingsTypes" (window-fittings catalogue) in memory, read once:
// all working types, a working type by ID and by caption. A caption is the host's text of a row's
// TextNumber and matches exactly, letter case included; Description and WorkingType are never compared.
// Read only.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzWorkingsTypesData.h"
#include "eav/EavObject.h"

class CPbzWorkingsTypes : public CEavObject, public CPbzCatalogueCache<CPbzWorkingsTypes>
{
public:
    // A copy holds the same rows; it is not the instance.
    CPbzWorkingsTypes(const CPbzWorkingsTypes& other) = default;
    CPbzWorkingsTypes& operator=(const CPbzWorkingsTypes& other) = default;
    ~CPbzWorkingsTypes() override = default;

    // A copy of every row, in table order.
    CTVector<CPbzWorkingsTypesData> GetData() const { return m_vctData; }
    // The first row whose ID is lID; a default record (ID 0) when none is.
    CPbzWorkingsTypesData GetData(long lID) const;
    // The first row whose caption is strCaption; a default record (ID 0) when none is.
    CPbzWorkingsTypesData GetData(CString strCaption) const;

protected:
    // Reads the whole table.
    CPbzWorkingsTypes();

private:
    friend class CPbzCatalogueCache<CPbzWorkingsTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    CTVector<CPbzWorkingsTypesData> m_vctData; // the rows in table order
    CCatalogueRowIndex<long> m_indexID;        // ID -> rows
};
