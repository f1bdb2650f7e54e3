/*
 * Ties the columns of table WorkType25 to its record class with two separate key lists, one to
 * identify a record and one to seek it, and instantiates the switching recordset.
 */
#include "worktypes/WorkType25Data.h"

#include "dbi/RecordColumnsBody.h"
#include "worktypes/WorkType25Set.h"

// The first list identifies a record, the second seeks it. Two rows alike but for Macro 1 and
// Macro 2 are different records by the first list, yet both match the same seek, which has Mass1
// in place of Macro and Mass2.
DBI_DEFINE_COLUMNS(CPbzWorkType25Data, L"PBZ", L"WorkType25", PBZ_WORKTYPE25_COLUMNS,
                   {L"Article", L"Macro", L"Mass2", L"OpeningDirection", L"ReferencPoint", L"System",
                    L"TableNumber", L"PanelVent", L"HD_Profile", L"ProfileFaceFitted", L"InstallationType"},
                   // The backup import seeks a row by its first measure, whatever its macro and second one.
                   {L"Article", L"Mass1", L"OpeningDirection", L"InstallationType", L"ProfileFaceFitted",
                    L"PanelVent", L"HD_Profile", L"ReferencPoint", L"[System]", L"TableNumber"})
DBI_RECORD_TEMPLATES(CPbzWorkType25Data)

CPbzWorkType25Data::CPbzWorkType25Data(const CString& strArticle, const long& lMacro, const CString& strMass2,
                                       const long& lOpeningDirection, const long& lInstallationType,
                                       const long& lProfileFaceFitted, const long& lPanelVent,
                                       const long& lHDProfile, const CString& strReferencPoint,
                                       const long& lSystem, const long& lTableNumber)
    : CPbzWorkType25Data()
{
    m_strArticle = strArticle;
    m_lMacro = lMacro;
    // Mass1 is no parameter and stays at its default, so a caller who wants to seek by the second
    // list must set it separately.
    m_strMass2 = strMass2;
    m_lOpeningDirection = lOpeningDirection;
    m_lInstallationType = lInstallationType;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_lPanelVent = lPanelVent;
    m_lHDProfile = lHDProfile;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}

// The work type's switching recordset, compiled once for the whole program.
template class CPbzAdaptWorkTypeSet<CPbzWorkType25Set>;
