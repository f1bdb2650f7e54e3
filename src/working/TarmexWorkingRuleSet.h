#pragma once

// CTarmexWorkingRuleSet<TRecord>: the recordset of a working rule table (GeneralWorking, JointWorking;
// logical database "GeneralWorking") that also holds the table's rule rows in memory, indexed by the
// columns the rule filter compares, so that every rule lookup of a job costs one hash probe, whatever
// the size of the table and however many bars the job has.
//
// The rule filter of a working compares, for equality, the record's find-by-key columns (its
// declaration lists them in the filter's order, WorkID first). From that one list come:
// - GetFilterText: the filter as SQL with placeholders, "WorkID=? AND Type=? AND ...";
// - GetFilterValues: the values of a key record for those placeholders;
// - GetFilterDisplayText: the filter with the values written in, numbers in decimal and texts as they
//   are between single quotes ("WorkID=101 AND ... AND Name1='Dummy' ..."), for traces;
// - FindRules: the rows that filter selects, in "CurrentNr" order (a table read in parts: in table
//   order), answered from memory.
//
// The first FindRules reads the whole table, sorted by "CurrentNr", with one statement (the access hub
// opens its recordset on the whole table; one that holds a filter is opened on the whole table again)
// and indexes the rows. Numbers compare as numbers and texts exactly (case and blanks count), as SQLite compares
// the bound values, and rows with equal keys keep their order, so the answer is the rows, and the
// order, that the filter would select.
//
// A table read in parts (the facade rules, by working type) names a part column, one of the filter
// columns: the first FindRules of a value of that column reads that value's rows with one bound
// statement ("WorkID=?") and indexes them; the rows come in table order unless a sort is set.
//
// The rows stay until the recordset is deleted (the access hub deletes its shared one at its clean-up),
// so a change to the table during a job is seen by the next job. Not copyable. Host thread only.

#include "dbi/DbiParams.h"
#include "dbi/RecordColumns.h"
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

template <class TRecord>
class CTarmexWorkingRuleSet : public CDbiTableSet<TRecord>
{
public:
    using Rows = std::vector<TRecord>;

    // A recordset of the record's table, its rows sorted by "CurrentNr".
    CTarmexWorkingRuleSet() { this->SetSortExpr(L"CurrentNr", false); }
    // A recordset whose rows are read one part at a time, by the values of the filter column
    // pszPartColumn, in table order.
    explicit CTarmexWorkingRuleSet(const wchar_t* pszPartColumn) : m_iPartColumn(TRecord::GetColumns().IndexOf(pszPartColumn))
    {
        if (m_iPartColumn < 0)
            DbiColumns::ThrowUnknownColumn(TRecord::GetColumns().GetTableName(), pszPartColumn);
    }

    // "WorkID=? AND Type=? AND ...": the filter columns, each compared with a placeholder. Made once:
    // every working of a job asks for it.
    static const CString& GetFilterText()
    {
        static const CString s_strFilter = [] {
            const auto& columns = TRecord::GetColumns();
            CString str;
            for (size_t i : columns.GetFindKeyColumns())
                str += (str.IsEmpty() ? L"" : L" AND ") + columns.GetColumns()[i].GetName() + L"=?";
            return str;
        }();
        return s_strFilter;
    }

    // The values of key's filter columns, in the order of GetFilterText's placeholders.
    static CDbiParams GetFilterValues(const TRecord& key) { return TRecord::GetColumns().GetFindValues(key); }

    // The filter with key's values written in: "WorkID=101 AND Type=0 AND ... AND Name1='Dummy' AND ...".
    static CString GetFilterDisplayText(const TRecord& key)
    {
        const auto& columns = TRecord::GetColumns();
        CString str;
        for (size_t i : columns.GetFindKeyColumns()) {
            const auto& column = columns.GetColumns()[i];
            const CDbiValue value = column.GetValue(key);
            const CString strValue = column.GetType() == EDbiColumnType::eText ? L"'" + value.AsText() + L"'"
                                                                                 : value.AsText();
            str += (str.IsEmpty() ? L"" : L" AND ") + column.GetName() + L"=" + strValue;
        }
        return str;
    }

    // What tells key from another key without its text: a hash of its filter values (the summary counts
    // the distinct keys a working type missed by it).
    static size_t GetKeyID(const TRecord& key) { return SKeyHash()(GetFilterValues(key).GetValues()); }

    // The rows whose filter columns equal key's, in the order read; empty when there is none. The
    // reference stays valid until the recordset is deleted. Database errors of the first call throw and
    // leave nothing indexed, so the next call tries again.
    const Rows& FindRules(const TRecord& key)
    {
        if (m_iPartColumn >= 0)
            IndexPart(TRecord::GetColumns().GetColumns()[static_cast<size_t>(m_iPartColumn)].GetValue(key));
        else if (!m_bIndexed)
            IndexRows();
        auto it = m_mapRules.find(GetFilterValues(key).GetValues());
        static const Rows s_empty;
        return it == m_mapRules.end() ? s_empty : it->second;
    }

private:
    using Key = std::vector<CDbiValue>;

    struct SKeyHash
    {
        size_t operator()(const Key& key) const noexcept
        {
            size_t nHash = key.size();
            for (const CDbiValue& value : key) {
                const size_t nValue = std::visit(
                    [](const auto& v) -> size_t {
                        using T = std::remove_cvref_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, std::monostate>)
                            return 0;
                        else
                            return std::hash<T>()(v);
                    },
                    value.Get());
                nHash = nHash * 1000003u ^ nValue;
            }
            return nHash;
        }
    };

    // Indexes the rows of the whole table, read anew unless the recordset holds them already.
    void IndexRows()
    {
        if (!this->IsOpen() || !this->GetFilterExpr().IsEmpty()) {
            this->ClearFilterExpr(false);
            this->Open();
        }
        std::unordered_map<Key, Rows, SKeyHash> mapRules;
        for (bool bRow = this->MoveFirst(); bRow; bRow = this->MoveNext())
            mapRules[GetFilterValues(this->m_data).GetValues()].push_back(this->m_data);
        m_mapRules = std::move(mapRules);
        m_bIndexed = true;
    }

    // Indexes the rows whose part column holds value, unless they are indexed already. A failed read
    // indexes nothing of the part, so the next call tries again.
    void IndexPart(const CDbiValue& value)
    {
        Key part{value};
        if (m_setParts.count(part) != 0)
            return;
        if (!this->IsOpen())
            this->Open();
        const auto& column = TRecord::GetColumns().GetColumns()[static_cast<size_t>(m_iPartColumn)];
        this->SetFilterExpr(column.GetSqlName() + L"=?", CDbiParams{value}, true);
        std::unordered_map<Key, Rows, SKeyHash> mapRules;
        for (bool bRow = this->MoveFirst(); bRow; bRow = this->MoveNext())
            mapRules[GetFilterValues(this->m_data).GetValues()].push_back(this->m_data);
        // Every row of the part has the part's value, so no key of it is in the index yet.
        for (auto& [keyRows, rows] : mapRules)
            m_mapRules.emplace(keyRows, std::move(rows));
        m_setParts.insert(std::move(part));
    }

    bool m_bIndexed = false;
    int m_iPartColumn = -1; // the part column, or -1: the whole table at once
    std::unordered_map<Key, Rows, SKeyHash> m_mapRules; // filter values -> rows in the order read
    std::unordered_set<Key, SKeyHash> m_setParts; // the part-column values read
};
