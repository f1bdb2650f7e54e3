#include "worktypes/WorkType6AData.h"

const CDbiRecordColumns<CPbzWorkType6AData>& CPbzWorkType6AData::GetColumns()
{
    using R = CPbzWorkType6AData;
    static const CDbiRecordColumns<R> s_columns(L"WorkType6A", {
        DBI_TEXT(R, Article).Key(),
        DBI_DOUBLE(R, Macro).Key(),
        DBI_TEXT(R, Mass1),
        DBI_TEXT(R, Mass10),
        DBI_TEXT(R, Mass11),
        DBI_TEXT(R, Mass12),
        DBI_TEXT(R, Mass2).Key(),
        DBI_TEXT(R, Mass3),
        DBI_TEXT(R, Mass4),
        DBI_TEXT(R, Mass5),
        DBI_TEXT(R, Mass6),
        DBI_TEXT(R, Mass7),
        DBI_TEXT(R, Mass8),
        DBI_TEXT(R, Mass9),
        DBI_LONG(R, PBZUseCaseID).Key(),
        DBI_DOUBLE(R, Position).Key(),
        // Older backups have no such entry; their rows were meant for any profile face.
        DBI_LONG(R, ProfileFaceFitted).Key().SerialDefault(30404L),
        DBI_TEXT(R, ReferencPoint).Key(),
        DBI_DOUBLE(R, System).Key().Bracketed(),
        DBI_DOUBLE(R, TableNumber).Key(),
        DBI_LONG(R, WorkNumber).Key(),
    },
    {},
    {L"Article", L"Macro", L"Mass2", L"PBZUseCaseID", L"[Position]", L"ProfileFaceFitted", L"ReferencPoint",
     L"[System]", L"TableNumber", L"WorkNumber"});
    return s_columns;
}

CPbzWorkType6AData::CPbzWorkType6AData(const CString& strArticle, const double& dMacro, const CString& strMass2,
                                       const long& lPBZUseCaseID, const double& dPosition,
                                       const long& lProfileFaceFitted, const CString& strReferencPoint,
                                       const double& dSystem, const double& dTableNumber, const long& lWorkNumber)
    : CPbzWorkType6AData()
{
    m_strArticle = strArticle;
    m_dMacro = dMacro;
    m_strMass2 = strMass2;
    m_lPBZUseCaseID = lPBZUseCaseID;
    m_dPosition = dPosition;
    m_lProfileFaceFitted = lProfileFaceFitted;
    m_strReferencPoint = strReferencPoint;
    m_dSystem = dSystem;
    m_dTableNumber = dTableNumber;
    m_lWorkNumber = lWorkNumber;
}
