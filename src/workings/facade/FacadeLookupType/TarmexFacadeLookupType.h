#pragma once

// CTarmexFacadeLookupType: the process-wide map from a host use case to the facade lookup type under
// which the facade rules know it. When the add-in setting "YelmPreview" is 1, several use cases share
// one set of facade rules: the rule key's profile type is the use case's lookup type (table
// "FacadeLookupType" of "GeneralWorking"); a use case without a row is its own lookup type.
//
// Loaded once, at the first GetObjectW; a change of the setting or the table is seen after Init runs
// again (the library's next load, or a test). Host thread only.

#include "eav/EavObject.h"

#include <map>

class CTarmexFacadeLookupType : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFacadeLookupType)
public:
    // The one instance, built and loaded on the first call.
    static CTarmexFacadeLookupType& GetObjectW();

    // Empties the map, then, when "YelmPreview" reads 1, loads every row of the table (a later row of
    // a use case replaces an earlier one). A failed settings read counts as 0 (traced); a failed
    // statement loads nothing. Never throws.
    void Init();

    // The lookup type of a use case; the use case itself when the map has no entry for it.
    long GetLookupType(long lUseCase);

    // The add-in setting "YelmPreview" under "<company>\PbzAddin", read now; 0 when it cannot be read,
    // which is traced as "error GetValueAsLong YelmPreview" with pszSource (the reader's source file).
    static long ReadYelmPreview(const wchar_t* pszSource, long lLine);

    // A copy holds its own map; its positions point into that map.
    CTarmexFacadeLookupType(const CTarmexFacadeLookupType& other);
    CTarmexFacadeLookupType& operator=(const CTarmexFacadeLookupType& other);
    ~CTarmexFacadeLookupType() override = default;

private:
    CTarmexFacadeLookupType();

    std::map<long, long> m_mapLookup;              // use case -> lookup type
    std::map<long, long>::iterator m_itLastFound;  // the last lookup's entry, or the end
    std::map<long, long>::iterator m_itEnd;        // the map's end, taken when it was loaded
};
