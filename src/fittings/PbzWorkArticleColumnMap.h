#pragma once

// CPbzWorkArticleColumnMap: how the columns of one work type's row record go into the work-article
// record and back. Resolved once from the record's column declaration: every column goes to the
// work-article member of its name, unless the work type's particulars rename it, leave it out or give
// it a value conversion; the Type column goes to the fitting-type text numbers. After that a
// conversion is one pass over typed member pairs: no column is looked up by name per row.

#include "dbi/DbiParams.h"
#include "dbi/RecordColumns.h"
#include "eav/EavException.h"
#include "fittings/PbzWorkArticleData.h"

#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// Where SetData takes the two fitting-type text numbers of a work type from.
enum class EPbzFittingTypeSource
{
    eFromType,          // both from the Type column
    eFixedFittingType,  // FittingTypeTextNo the fixed number, FittingSubTypeTextNo from Type
    eFixedBoth,         // both the fixed number (the table has no Type column)
    eNotSet,            // neither is set (the table has no Type column)
};

// What a work type does beyond carrying each column into the member of its name. Built as one
// expression: SPbzWorkTypeParticulars(6, eFromType).NotCarried(L"Description").ZeroStandsFor(...).
struct SPbzWorkTypeParticulars
{
    SPbzWorkTypeParticulars(long lType, EPbzFittingTypeSource eSource, long lFixed = 0)
        : lWorkType(lType), eFittingType(eSource), lFixedTextNo(lFixed)
    {
    }
    // A column that no member carries.
    SPbzWorkTypeParticulars NotCarried(const wchar_t* pszColumn) const
    {
        SPbzWorkTypeParticulars p(*this);
        p.vctNotCarried.push_back(pszColumn);
        return p;
    }
    // A column carried by a member of another name.
    SPbzWorkTypeParticulars Renamed(const wchar_t* pszColumn, const wchar_t* pszMember) const
    {
        SPbzWorkTypeParticulars p(*this);
        p.vctRenamed.emplace_back(pszColumn, pszMember);
        return p;
    }
    // A member whose 0 stands for dValue, read and written.
    SPbzWorkTypeParticulars ZeroStandsFor(const wchar_t* pszMember, double dValue) const
    {
        SPbzWorkTypeParticulars p(*this);
        p.vctZeroStandsFor.emplace_back(pszMember, dValue);
        return p;
    }
    // GetData leaves the Type column as the target holds it.
    SPbzWorkTypeParticulars WritesNoType() const
    {
        SPbzWorkTypeParticulars p(*this);
        p.bWritesType = false;
        return p;
    }

    long lWorkType;
    EPbzFittingTypeSource eFittingType;
    long lFixedTextNo;           // the fixed fitting-type text number
    bool bWritesType = true;     // GetData writes FittingSubTypeTextNo into Type
    std::vector<const wchar_t*> vctNotCarried;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> vctRenamed;  // column -> member
    std::vector<std::pair<const wchar_t*, double>> vctZeroStandsFor;    // member -> value of its 0
};

namespace PbzWorkArticleColumns {
// The particulars of a work type; CEavException for a number that is no work type of the door fittings.
const SPbzWorkTypeParticulars& GetParticulars(long lWorkType);
// The member of the work-article record a column goes to: renamed by the particulars, else the
// column's own name. Null when the particulars leave the column out; CEavException when the record
// has no such member (a column the declaration of the work type does not account for).
const CPbzWorkArticleData::SMember* FindMember(const SPbzWorkTypeParticulars& particulars, const CString& strColumn,
                                               const CString& strStem);
// The work-article member of a name. REQUIRES: the record has it.
const CPbzWorkArticleData::SMember& GetMember(const wchar_t* pszName);
// The value 0 stands for in a member of the work type, or null when 0 is 0.
const double* FindZeroStandsFor(const SPbzWorkTypeParticulars& particulars, const wchar_t* pszMember);
// CEavException: the declaration of a work type's record does not fit its particulars.
[[noreturn]] void ThrowMismatch(long lWorkType, const CString& strColumn, const wchar_t* pszProblem);
} // namespace PbzWorkArticleColumns

template <class TRecord>
class CPbzWorkArticleColumnMap
{
public:
    // Resolves the map of the work type over TRecord's declaration. A declaration that does not fit the
    // particulars (an unknown column, a Type column where the text numbers are fixed) throws.
    explicit CPbzWorkArticleColumnMap(long lWorkType);

    // Article, then WorkTypeID and the fitting-type text numbers, then every other carried column.
    void SetData(CPbzWorkArticleData& article, const TRecord& row) const;
    // Article, then Type, then every other carried column; a column no member carries keeps its value.
    void GetData(const CPbzWorkArticleData& article, TRecord& row) const;

    // The columns SetData reads (as bound), in the order of the map; Type once.
    std::vector<CString> GetCarriedColumns() const;

private:
    // One column and its member, with the types of both sides. A double column in a long member is cut
    // toward zero on the way in and written as the exact whole number on the way out.
    template <class TColumn, class TMember>
    struct SPair
    {
        TColumn TRecord::*pColumn;
        TMember CPbzWorkArticleData::*pMember;
        bool bZeroStandsFor; // 0 in the column or the member stands for zeroValue, both ways
        TMember zeroValue;
    };
    using Pair = std::variant<SPair<CString, CString>, SPair<long, long>, SPair<double, double>, SPair<double, long>>;
    struct SEntry
    {
        CString strColumn;
        Pair pair;
        bool bIn;  // SetData reads it
        bool bOut; // GetData writes it
    };

    static CString StemOf(const CDbiColumn<TRecord>& column)
    {
        // The member is "m_" + type prefix + stem: a column held under another name (HD_Profile in
        // m_lHDProfile) is carried under the member's name.
        const CString strMember = column.GetWideMemberName();
        const int iPrefix = column.GetType() == EDbiColumnType::eText ? 5 : 3;
        return strMember.Mid(iPrefix);
    }

    template <class TColumn, class TMember>
    static Pair MakePair(TColumn TRecord::*pColumn, TMember CPbzWorkArticleData::*pMember, const double* pZero)
    {
        return SPair<TColumn, TMember>{pColumn, pMember, pZero != nullptr,
                                       pZero ? static_cast<TMember>(*pZero) : TMember()};
    }

    void Add(std::vector<SEntry>& vct, const CDbiColumn<TRecord>& column, const CPbzWorkArticleData::SMember& member,
             bool bIn, bool bOut) const
    {
        Add(vct, column, member, bIn, bOut, vct.end());
    }
    void Add(std::vector<SEntry>& vct, const CDbiColumn<TRecord>& column, const CPbzWorkArticleData::SMember& member,
             bool bIn, bool bOut, typename std::vector<SEntry>::iterator itWhere) const
    {
        const double* pZero = PbzWorkArticleColumns::FindZeroStandsFor(m_particulars, member.pszName);
        Pair pair = std::visit(
            [&](auto pColumn, auto pMember) -> Pair {
                using TColumn = std::remove_cvref_t<decltype(std::declval<TRecord&>().*pColumn)>;
                using TMember = std::remove_cvref_t<decltype(std::declval<CPbzWorkArticleData&>().*pMember)>;
                if constexpr (std::is_same_v<TColumn, TMember> && !std::is_same_v<TMember, CString>) {
                    return MakePair(pColumn, pMember, pZero);
                } else if constexpr (std::is_same_v<TColumn, TMember>) {
                    if (pZero)
                        PbzWorkArticleColumns::ThrowMismatch(m_particulars.lWorkType, column.GetName(),
                                                             L"a text with a value for 0");
                    return MakePair(pColumn, pMember, nullptr);
                } else if constexpr (std::is_same_v<TColumn, double> && std::is_same_v<TMember, long>) {
                    return MakePair(pColumn, pMember, pZero);
                } else {
                    PbzWorkArticleColumns::ThrowMismatch(m_particulars.lWorkType, column.GetName(),
                                                         L"a column whose type its member cannot hold");
                }
            },
            column.GetMember(), member.pMember);
        vct.insert(itWhere, SEntry{column.GetName(), pair, bIn, bOut});
    }

    static void In(const SEntry& entry, CPbzWorkArticleData& article, const TRecord& row)
    {
        if (!entry.bIn)
            return;
        std::visit(
            [&](const auto& pair) {
                using TMember = std::remove_cvref_t<decltype(pair.zeroValue)>;
                using TColumn = std::remove_cvref_t<decltype(row.*(pair.pColumn))>;
                if constexpr (std::is_same_v<TMember, CString>) {
                    article.*(pair.pMember) = row.*(pair.pColumn); // reuses the member's buffer
                } else {
                    TMember value;
                    if constexpr (std::is_same_v<TMember, long> && std::is_same_v<TColumn, double>)
                        value = CDbiValue::DoubleToLong(row.*(pair.pColumn));
                    else
                        value = row.*(pair.pColumn);
                    if (pair.bZeroStandsFor && value == 0)
                        value = pair.zeroValue;
                    article.*(pair.pMember) = value;
                }
            },
            entry.pair);
    }

    static void Out(const SEntry& entry, const CPbzWorkArticleData& article, TRecord& row)
    {
        if (!entry.bOut)
            return;
        std::visit(
            [&](const auto& pair) {
                using TMember = std::remove_cvref_t<decltype(pair.zeroValue)>;
                using TColumn = std::remove_cvref_t<decltype(row.*(pair.pColumn))>;
                if constexpr (std::is_same_v<TMember, CString>) {
                    row.*(pair.pColumn) = article.*(pair.pMember);
                } else {
                    TMember value = article.*(pair.pMember);
                    if (pair.bZeroStandsFor && value == 0)
                        value = pair.zeroValue;
                    row.*(pair.pColumn) = static_cast<TColumn>(value);
                }
            },
            entry.pair);
    }

    const SPbzWorkTypeParticulars& m_particulars;
    std::vector<SEntry> m_vctEntries; // Article first, then Type's, then the others in declaration order
};
