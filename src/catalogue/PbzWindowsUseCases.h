#pragma once

// CPbzWindowsUseCases: the rows of table "PbzUseCases" (window-fittings catalogue; not the door-fitting
// rules' "PbzUseCase") in memory, read once: all use cases, the use case of a caption and the caption of
// a use case. A caption is the host's text of a row's TextNumber and matches exactly, letter case
// included. Read only; only the host asks it.
//
// A singleton (CPbzCatalogueCache); the window-fittings model releases it with the other catalogue
// caches. Host thread only.

#include "catalogue/PbzCatalogueCache.h"
#include "catalogue/PbzWindowsUseCasesData.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"

class CPbzWindowsUseCases : public CEavObject, public CPbzCatalogueCache<CPbzWindowsUseCases>
{
public:
    // A copy holds the same rows; it is not the instance.
    CPbzWindowsUseCases(const CPbzWindowsUseCases& other) = default;
    CPbzWindowsUseCases& operator=(const CPbzWindowsUseCases& other) = default;
    ~CPbzWindowsUseCases() override = default;

    // A copy of every row, in table order.
    CTVector<CPbzWindowsUseCasesData> GetData() const { return m_vctData; }
    // The ID of the first use case of the instance (created when needed) whose caption is strCaption; 0
    // when none is.
    static long GetUseCase(const CString& strCaption);
    // The caption of the first use case of the instance (created when needed) whose ID is lID; empty when
    // none is.
    static CString GetUseCase(const long& lID);

protected:
    // Reads the whole table.
    CPbzWindowsUseCases();

private:
    friend class CPbzCatalogueCache<CPbzWindowsUseCases>;
    static const wchar_t* const s_pszCatchSource; // the source the catch chains name

    CTVector<CPbzWindowsUseCasesData> m_vctData; // the rows in table order
};
