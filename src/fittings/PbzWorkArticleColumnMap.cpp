#include "fittings/PbzWorkArticleColumnMap.h"

#include <algorithm>
#include <cwchar>

namespace PbzWorkArticleColumns {

namespace {

using E = EPbzFittingTypeSource;

// The work types of the door fittings, one line each: where the fitting-type text numbers come from,
// and what a table does beyond carrying each column into the member of its name.
// - 1, 23, 24, 25, 52 and 100 keep a fitting type of their own and take Type as the sub-type only.
// - 52 reads Type but never writes it back: the rules editor cannot change a row's sub-type there.
// - Work type 6 stores "any" and the usual bolt offset as 0 in old rows; both read and write them as
//   30404 and 450, so a rule never asks for a face-fitted value of 0 or a bolt offset of 0.
// - The text columns Description (6), Info (17) and Type2 (24, 25), and the rebate profile of 100,
//   belong to the rules editor's display; no search or save goes through them.
const std::vector<SPbzWorkTypeParticulars>& Table()
{
    using P = SPbzWorkTypeParticulars;
    static const std::vector<SPbzWorkTypeParticulars> s_vct = {
        P(1, E::eFixedFittingType, 30632),
        P(2, E::eFromType),
        P(3, E::eFromType),
        P(4, E::eFromType),
        P(5, E::eFromType),
        P(6, E::eFromType).NotCarried(L"Description").ZeroStandsFor(L"ProfileFaceFitted", 30404.0).ZeroStandsFor(L"BoltOffset", 450.0),
        P(7, E::eFromType),
        P(8, E::eFixedBoth, 30438),
        P(9, E::eFixedBoth, 30439),
        P(10, E::eFixedBoth, 30440),
        P(11, E::eFromType),
        P(12, E::eFixedBoth, 30447),
        P(13, E::eFixedBoth, 30444),
        P(14, E::eFromType),
        P(15, E::eFromType),
        P(16, E::eFixedBoth, 30332),
        P(17, E::eFromType).NotCarried(L"Info"),
        P(18, E::eFromType),
        P(19, E::eFixedBoth, 30445),
        P(20, E::eFromType),
        P(21, E::eFromType),
        P(22, E::eFromType),
        P(23, E::eFixedFittingType, 30632),
        P(24, E::eFixedFittingType, 30502).NotCarried(L"Type2"),
        P(25, E::eFixedFittingType, 30502).NotCarried(L"Type2"),
        P(26, E::eFromType),
        P(49, E::eFixedBoth, 30755),
        P(50, E::eFixedBoth, 30758),
        P(51, E::eFromType),
        P(52, E::eFixedFittingType, 30734).WritesNoType(),
        P(53, E::eFromType),
        P(56, E::eFromType),
        P(75, E::eNotSet),
        P(84, E::eFixedBoth, 31662).Renamed(L"InstallType", L"InstallationType"),
        P(100, E::eFixedFittingType, 31509).NotCarried(L"RebateProfile"),
        P(306, E::eFixedBoth, 31706).Renamed(L"InstallType", L"InstallationType"),
    };
    return s_vct;
}

} // namespace

const SPbzWorkTypeParticulars& GetParticulars(long lWorkType)
{
    const std::vector<SPbzWorkTypeParticulars>& vct = Table();
    const auto it = std::find_if(vct.begin(), vct.end(),
                                 [&](const SPbzWorkTypeParticulars& p) { return p.lWorkType == lWorkType; });
    if (it == vct.end())
        throw CEavException(CEavException::FormatText(L"Work type %ld is no work type of the door fittings", lWorkType));
    return *it;
}

const CPbzWorkArticleData::SMember& GetMember(const wchar_t* pszName)
{
    for (const CPbzWorkArticleData::SMember& member : CPbzWorkArticleData::GetMembers()) {
        if (std::wcscmp(member.pszName, pszName) == 0)
            return member;
    }
    throw CEavException(CEavException::FormatText(L"CPbzWorkArticleData has no member %s", pszName));
}

const CPbzWorkArticleData::SMember* FindMember(const SPbzWorkTypeParticulars& particulars, const CString& strColumn,
                                               const CString& strStem)
{
    for (const wchar_t* pszColumn : particulars.vctNotCarried) {
        if (strStem == pszColumn)
            return nullptr;
    }
    CString strMember = strStem;
    for (const auto& [pszColumn, pszMember] : particulars.vctRenamed) {
        if (strStem == pszColumn)
            strMember = pszMember;
    }
    for (const CPbzWorkArticleData::SMember& member : CPbzWorkArticleData::GetMembers()) {
        if (strMember == member.pszName)
            return &member;
    }
    ThrowMismatch(particulars.lWorkType, strColumn, L"a column that no member of the work article carries");
}

const double* FindZeroStandsFor(const SPbzWorkTypeParticulars& particulars, const wchar_t* pszMember)
{
    for (const auto& [pszName, dValue] : particulars.vctZeroStandsFor) {
        if (std::wcscmp(pszName, pszMember) == 0)
            return &dValue;
    }
    return nullptr;
}

void ThrowMismatch(long lWorkType, const CString& strColumn, const wchar_t* pszProblem)
{
    throw CEavException(CEavException::FormatText(L"Work article of work type %ld, column %s: %s", lWorkType,
                                                  strColumn.GetString(), pszProblem));
}

} // namespace PbzWorkArticleColumns
