#pragma once

// CTarmexInstallTypes: which installation types (text numbers) each door fitting type may have, from
// table "InstTypesOfFittingTypes" of the delivered rules ("PBZ"), in memory, read once. A row whose
// installation type is 0 or below names none and is not kept. Read only.
//
// A singleton (CPbzCatalogueCache): the access hub hands it out and its clean-up releases it; the host's
// fitting-type lists ask it through the hub. DeleteObject ends the instance whatever object it is
// called on (it is static). Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <utility>

class CTarmexInstallTypes : public CEavObject, public CPbzCatalogueCache<CTarmexInstallTypes>
{
public:
    // A copy holds the same pairs; it is not the instance.
    CTarmexInstallTypes(const CTarmexInstallTypes& other) = default;
    CTarmexInstallTypes& operator=(const CTarmexInstallTypes& other) = default;
    ~CTarmexInstallTypes() override = default;

    // The installation types of door fitting type lFittingTypeID, each once, in order of first
    // appearance; empty when it has none.
    CTVector<long> GetInstallTypes(long lFittingTypeID) const;

protected:
    // Reads the whole table.
    CTarmexInstallTypes();

private:
    friend class CPbzCatalogueCache<CTarmexInstallTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadData();

    CTVector<std::pair<long, long>> m_vctData; // (fitting type, installation type) in table order
    CCatalogueRowIndex<long> m_indexFittingType; // fitting type -> pairs
};
