#include "worktypes/WorkType8Data.h"

const CDbiRecordColumns<CPbzWorkType8Data>& CPbzWorkType8Data::GetColumns()
{
    using R = CPbzWorkType8Data;
    static const CDbiRecordColumns<R> s_columns(L"WorkType8", {
        DBI_TEXT(R, Article).Key(),
        DBI_LONG(R, InstallationType).Key(),
        DBI_LONG(R, Macro).Key(),
        DBI_TEXT(R, Mass1).Key(),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2).Key(),
        DBI_TEXT(R, Mass3).Key(),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_LONG(R, ProfileFaceFitted).Key(),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_LONG(R, System).Key().Bracketed(),
        DBI_LONG(R, TableNumber).Key(),
    });
    return s_columns;
}

CPbzWorkType8Data::CPbzWorkType8Data(const CString& strArticle, const long& lInstallationType, const long& lMacro,
                                     const CString& strMass1, const CString& strMass2, const CString& strMass3,
                                     const long& lProfileFaceFitted, const CString& strReferencPoint,
                                     const long& lSystem, const long& lTableNumber)
    : CPbzWorkType8Data()
{
    m_strArticle = strArticle;
    m_lInstallationType = lInstallationType;
    m_lMacro = lMacro;
    m_strMass1 = strMass1;
    m_strMass2 = strMass2;
    m_strMass3 = strMass3;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_lSystem = lSystem;
    m_lTableNumber = lTableNumber;
}
