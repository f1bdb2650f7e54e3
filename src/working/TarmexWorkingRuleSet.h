#pragma once

// CTarmexWorkingRuleSet<TRecord>: the recordset of a working rule table (GeneralWorking, JointWorking;
// logical database "GeneralWorking") that also holds the table's rule rows in memory, so that a job reads
// each working type's rows once and every later rule lookup costs one hash probe, whatever the size of
// the table and however many bars the job has.
//
// The rule filter of a working compares, for equality, the record's find-by-key columns (its
// declaration lists them in the filter's order, WorkID first). From that one list come:
// - GetFilterText: the filter as SQL with placeholders, "WorkID=? AND Type=? AND ...";
// - GetFilterValues: the values of a key record for those placeholders;
// - GetFilterDisplayText: the filter with the values written in, numbers in decimal and texts as they
//   are between single quotes ("WorkID=101 AND ... AND Name1='Dummy' ..."), for traces;
// - FindRules: the rows that filter selects, in "CurrentNr" order, answered from memory.
//
// FindRules reads the rows of a working type on the first request for it: one query with the bound
// filter "WorkID=?", sorted by "CurrentNr". It then indexes them by all filter columns; rows with equal
// keys keep the order the query gave. Numbers compare as numbers and texts exactly (case and blanks
// count), as SQLite compares the bound values, so the answer is the rows, and the order, that the full
// filter would select. The filter "WorkID=?" stays on the recordset afterwards.
//
// The rows stay until the recordset is deleted (the access hub deletes its shared one at its clean-up),
// so a change to the table during a job is seen by the next job. Not copyable. Host thread only.

#include "dbi/DbiParams.h"
#include "dbi/RecordColumns.h"
#include "eav/Convert.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

template <class TRecord>
class CTarmexWorkingRuleSet : public CDbiTableSet<TRecord>
{
public:
    using Rows = std::vector<TRecord>;

    // A recordset on the logical database "GeneralWorking", its rows sorted by "CurrentNr".
    CTarmexWorkingRuleSet() : CDbiTableSet<TRecord>(L"GeneralWorking") { this->SetSortExpr(L"CurrentNr", false); }

    // "WorkID=? AND Type=? AND ...": the filter columns, each compared with a placeholder.
    static CString GetFilterText()
    {
        const auto& columns = TRecord::GetColumns();
        CString str;
        for (size_t i : columns.GetFindKeyColumns())
            str += (str.IsEmpty() ? L"" : L" AND ") + columns.GetColumns()[i].GetName() + L"=?";
        return str;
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

    // The rows whose filter columns equal key's, in "CurrentNr" order; empty when there is none. The
    // first request for key's working type reads that type's rows (one query); database errors throw
    // and leave the type unread, so the next request tries again. The reference stays valid until the
    // recordset is deleted.
    const Rows& FindRules(const TRecord& key)
    {
        const long lWorkID = WorkIDOf(key);
        if (!m_setReadWorkIDs.contains(lWorkID))
            ReadWorkType(lWorkID);
        auto it = m_mapRules.find(GetFilterValues(key).GetValues());
        static const Rows s_empty;
        return it == m_mapRules.end() ? s_empty : it->second;
    }

    // The number of working types read so far.
    size_t GetReadWorkTypeCount() const { return m_setReadWorkIDs.size(); }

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

    static long WorkIDOf(const TRecord& record)
    {
        const auto& columns = TRecord::GetColumns();
        return columns.GetColumns()[columns.GetFindKeyColumns().front()].GetValue(record).AsLong();
    }

    void ReadWorkType(long lWorkID)
    {
        const auto& columns = TRecord::GetColumns();
        const CString strWorkID = columns.GetColumns()[columns.GetFindKeyColumns().front()].GetName();
        if (this->IsOpen()) {
            this->SetFilterExpr(strWorkID + L"=?", CDbiParams{lWorkID}, true);
        } else {
            this->SetFilterExpr(strWorkID + L"=?", CDbiParams{lWorkID}, false);
            this->Open();
        }
        std::unordered_map<Key, Rows, SKeyHash> mapRead;
        for (bool bRow = this->MoveFirst(); bRow; bRow = this->MoveNext())
            mapRead[GetFilterValues(this->m_data).GetValues()].push_back(this->m_data);
        // Only a complete read is kept.
        for (auto& entry : mapRead)
            m_mapRules.insert_or_assign(entry.first, std::move(entry.second));
        m_setReadWorkIDs.insert(lWorkID);
    }

    std::unordered_set<long> m_setReadWorkIDs;     // working types whose rows are held
    std::unordered_map<Key, Rows, SKeyHash> m_mapRules; // filter values -> rows in "CurrentNr" order
};
