#pragma once

// CPbzInstallationTypeOfWorkTypes: which installation types (text numbers) belong to each door-fitting
// work type, from table "InstallationTypeOfWorkTypes" of the delivered rules ("PBZ"), in memory, read
// once. Every row is kept, rows holding 0 included. Read only.
//
// A singleton for the host: GetObjectW creates it on the first call, and nothing in the system releases
// it, so it keeps the rows read then while the library is loaded. A default-constructed object is an
// ordinary loaded copy, not the instance. Host thread only.

#include "catalogue/CatalogueRowIndex.h"
#include "catalogue/PbzCatalogueCache.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

#include <utility>

class CPbzInstallationTypeOfWorkTypes : public CEavObject, public CPbzCatalogueCache<CPbzInstallationTypeOfWorkTypes>
{
public:
    // Reads the whole table.
    CPbzInstallationTypeOfWorkTypes();
    // A copy holds the same pairs; it is not the instance.
    CPbzInstallationTypeOfWorkTypes(const CPbzInstallationTypeOfWorkTypes& other) = default;
    CPbzInstallationTypeOfWorkTypes& operator=(const CPbzInstallationTypeOfWorkTypes& other) = default;
    ~CPbzInstallationTypeOfWorkTypes() override = default;

    // The installation types of work type lWorkType, each once, in order of first appearance.
    CTVector<long> GetPbzInstallationTypeOfWorkTypes(long lWorkType) const;
    // The installation types of every work type, each once, in order of first appearance.
    CTVector<long> GetAllPbzInstallationTypeOfWorkTypes() const;
    // The installation type of the first row of work type lWorkType; 0 when it has none.
    long GetTextNumber(long lWorkType) const;
    // The work type of the first row holding installation type lTextNumber; 0 when none does.
    long GetID(long lTextNumber) const;

private:
    friend class CPbzCatalogueCache<CPbzInstallationTypeOfWorkTypes>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    void ReadPbzInstallationTypeOfWorkTypes();

    CTVector<std::pair<long, long>> m_vctData;      // (work type, installation type) in table order
    CCatalogueRowIndex<long> m_indexWorkType;       // work type -> pairs
    CCatalogueRowIndex<long> m_indexInstallType;    // installation type -> pairs
};
