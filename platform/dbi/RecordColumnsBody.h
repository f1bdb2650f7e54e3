/*
 * Turns one list of column descriptions into the work a database row needs: SELECT, find and
 * CREATE TABLE text, field exchange, defaults, copying, comparison, serialization and dumping. The
 * record constructor resolves column names to indexes into m_vctColumns, and later calls walk
 * those index lists instead of searching by name. Each column holds its member pointer in a
 * variant, so std::visit with if constexpr picks the branch for CString, long, double, bool or int
 * at compile time, with int treated as a yes/no flag. CDbiTableSet reaches the same description
 * through TRecord::GetColumns() and exchanges fields with its own row, m_data.
 */
#pragma once

// The bodies of the record templates of RecordColumns.h (CDbiColumn, CDbiRecordColumns, CDbiTableSet).
// Only a record's own source includes this header, where DBI_RECORD_TEMPLATES compiles them for that
// record once for the whole program; every other unit sees the declarations alone and calls them.

#include "dbi/RecordColumns.h"

#include <algorithm>
#include <type_traits>
#include <variant>
#include <vector>

// DBI_DEFINE_COLUMNS checks that this header is there.
#define DBI_RECORD_COLUMNS_BODY_ true

template <class TRecord>
CDbiValue CDbiColumn<TRecord>::GetValue(const TRecord& record) const
{
    // An int member leaves as a bool, so a stored -1 and a stored 1 give the same value; the other
    // types pass through unchanged.
    return std::visit([&](auto p) -> CDbiValue {
        using T = std::remove_cvref_t<decltype(record.*p)>;
        if constexpr (std::is_same_v<T, int>)
            return CDbiValue(record.*p != 0);
        else
            return CDbiValue(record.*p);
    }, m_pMember);
}

template <class TRecord>
void CDbiColumn<TRecord>::SetValue(TRecord& record, const CDbiValue& value) const
{
    // The member's type, not the value's, picks the conversion, so a number handed to a CString
    // member is read with AsText and a bool member takes any nonzero number as true.
    std::visit([&](auto p) {
        using T = std::remove_cvref_t<decltype(record.*p)>;
        if constexpr (std::is_same_v<T, CString>)
            record.*p = value.AsText();
        else if constexpr (std::is_same_v<T, long>)
            record.*p = value.AsLong();
        else if constexpr (std::is_same_v<T, double>)
            record.*p = value.AsDouble();
        else if constexpr (std::is_same_v<T, bool>)
            record.*p = value.AsLong() != 0;
        else
            record.*p = value.AsLong() != 0 ? -1 : 0; // an int flag stores yes as the delivered data does
    }, m_pMember);
}

template <class TRecord>
void CDbiColumn<TRecord>::CopyValue(TRecord& target, const TRecord& source) const
{
    // Copies the raw member without passing through CDbiValue, so an int flag holding 1 stays 1,
    // where SetValue would have written -1.
    std::visit([&](auto p) { target.*p = source.*p; }, m_pMember);
}

// Three-way comparison that returns exactly -1, 0 or 1. IsLess depends on the sign, while IsEqual
// and IsAllEqual depend only on zero against nonzero.
template <class TRecord>
int CDbiColumn<TRecord>::CompareValue(const TRecord& a, const TRecord& b) const
{
    return std::visit([&](auto p) -> int {
        using T = std::remove_cvref_t<decltype(a.*p)>;
        if constexpr (std::is_same_v<T, CString>) {
            const int iCompare = (a.*p).Compare(b.*p);
            return iCompare < 0 ? -1 : (iCompare > 0 ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int>) {
            // Flags compare by truth, not by number: -1 against 1 gives 0, and 0 against -1 gives
            // -1, so no sorts before yes.
            return (a.*p != 0) == (b.*p != 0) ? 0 : ((a.*p != 0) ? 1 : -1);
        } else {
            return a.*p < b.*p ? -1 : (b.*p < a.*p ? 1 : 0);
        }
    }, m_pMember);
}

template <class TRecord>
CDbiRecordColumns<TRecord>::CDbiRecordColumns(const wchar_t* pszDatabase, const wchar_t* pszTable,
                                              std::initializer_list<CDbiColumn<TRecord>> lstColumns,
                                              std::initializer_list<const wchar_t*> lstOrder,
                                              std::initializer_list<const wchar_t*> lstFindKey)
    : m_strDatabase(pszDatabase ? pszDatabase : L""), m_strTable(pszTable ? pszTable : L""),
      m_vctColumns(lstColumns)
{
    // The key indexes must be collected before the two Resolve calls below, because an empty order
    // or find list falls back to m_vctKey. Resolve also searches m_vctColumns, which the
    // initializer list has already filled.
    for (size_t i = 0; i < m_vctColumns.size(); ++i) {
        if (m_vctColumns[i].IsKey())
            m_vctKey.push_back(i);
    }
    m_vctOrder = Resolve(lstOrder, nullptr);
    m_vctFindKey = Resolve(lstFindKey, &m_vctFindNames);

    m_strSelect = L"SELECT ";
    for (size_t i = 0; i < m_vctColumns.size(); ++i)
        m_strSelect += (i > 0 ? L", " : L"") + m_vctColumns[i].GetSqlName();
    m_strSelect += L" FROM " + m_strTable;

    // The find statement writes a key column in its column list as its WHERE clause writes it
    // (a column bracketed only in the find statement is bracketed in both places there).
    m_strFind = L"SELECT ";
    for (size_t i = 0; i < m_vctColumns.size(); ++i) {
        CString strName = m_vctColumns[i].IsBracketedInFind() ? L"[" + m_vctColumns[i].GetName() + L"]"
                                                              : m_vctColumns[i].GetSqlName();
        // m_vctFindKey and m_vctFindNames run in parallel, so position k gives both the column
        // index and its spelling. The spelling found here overrides the one chosen just above.
        for (size_t k = 0; k < m_vctFindKey.size(); ++k) {
            if (m_vctFindKey[k] == i)
                strName = m_vctFindNames[k];
        }
        m_strFind += (i > 0 ? L", " : L"") + strName;
    }
    m_strFind += L" FROM " + m_strTable + L" WHERE ";
    // Placeholders follow the order of m_vctFindKey, not the column order. With columns A, B, C
    // and find key C, A the text ends in "WHERE C = ? AND A = ?", and GetFindValues must supply C
    // first.
    for (size_t i = 0; i < m_vctFindKey.size(); ++i)
        m_strFind += (i > 0 ? L" AND " : L"") + m_vctFindNames[i] + L" = ?";
}

// Brackets are stripped from the name asked for, so "[Name]" and "Name" find the same column. The
// comparison is case-sensitive, the first match wins, and -1 means no column has the name.
template <class TRecord>
int CDbiRecordColumns<TRecord>::IndexOf(const CString& strName) const
{
    const CString strPlain = DbiColumns::StripBrackets(strName);
    for (size_t i = 0; i < m_vctColumns.size(); ++i) {
        if (m_vctColumns[i].GetName() == strPlain)
            return static_cast<int>(i);
    }
    return -1;
}

template <class TRecord>
CDbiParams CDbiRecordColumns<TRecord>::GetFindValues(const TRecord& record) const
{
    // Values are added in m_vctFindKey order, which is what ties each one to its question mark in
    // the find statement.
    CDbiParams params;
    for (size_t i : m_vctFindKey)
        params.Add(m_vctColumns[i].GetValue(record));
    return params;
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::SetFindValues(TRecord& record, const std::vector<CDbiValue>& vctValues) const
{
    // The count is checked before anything is stored, since the loop below uses the position in
    // vctValues as an index into m_vctFindKey.
    if (vctValues.size() != m_vctFindKey.size())
        DbiColumns::ThrowFindValues(m_strTable, m_vctFindKey.size(), vctValues.size());
    for (size_t i = 0; i < vctValues.size(); ++i) {
        const CDbiColumn<TRecord>& column = m_vctColumns[m_vctFindKey[i]];
        // Only text against non-text is told apart; a whole number for a double column passes and
        // is converted by SetValue. The check comes just before each store, so earlier values are
        // already in the record when a later one is refused.
        const bool bText = std::holds_alternative<CString>(vctValues[i].Get());
        if (bText != (column.GetType() == EDbiColumnType::eText))
            DbiColumns::ThrowFindValues(m_strTable, m_vctFindKey.size(), vctValues.size(), column.GetName());
        column.SetValue(record, vctValues[i]);
    }
}

template <class TRecord>
CString CDbiRecordColumns<TRecord>::GetCreateTableSql() const
{
    CString str = L"CREATE TABLE " + m_strTable + L" (";
    for (size_t i = 0; i < m_vctColumns.size(); ++i) {
        const CDbiColumn<TRecord>& column = m_vctColumns[i];
        // Every column is NOT NULL with a default, so an insert may leave columns out. The key is
        // not declared in this text.
        str += (i > 0 ? L",\n    " : L"\n    ") + column.GetSqlName() + L" " +
               DbiColumns::SqlTypeName(column.GetType()) + L" NOT NULL DEFAULT " +
               DbiColumns::SqlLiteral(column.GetDefault(), column.GetType());
    }
    return str + L"\n);";
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::Exchange(CDbiExchangeInfo* pInfo, TRecord& record) const
{
    // Walks the columns in the order in which the constructor wrote them into the SELECT list, so
    // reordering m_vctColumns changes both together.
    for (const CDbiColumn<TRecord>& column : m_vctColumns) {
        const wchar_t* pszName = column.GetName().GetString();
        std::visit([&](auto p) {
            using T = std::remove_cvref_t<decltype(record.*p)>;
            if constexpr (std::is_same_v<T, CString>)
                AFX_Text(pInfo, pszName, record.*p, true);
            else if constexpr (std::is_same_v<T, long>)
                AFX_Long(pInfo, pszName, record.*p, true);
            else if constexpr (std::is_same_v<T, double>)
                AFX_Double(pInfo, pszName, record.*p, true);
            else
                AFX_Bool(pInfo, pszName, record.*p, true);
        }, column.GetMember());
    }
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::Init(TRecord& record) const
{
    // Defaults go through SetValue, so a yes default lands in an int flag as -1.
    for (const CDbiColumn<TRecord>& column : m_vctColumns)
        column.SetValue(record, column.GetDefault());
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::Copy(TRecord& target, const TRecord& source) const
{
    for (const CDbiColumn<TRecord>& column : m_vctColumns)
        column.CopyValue(target, source);
}

template <class TRecord>
bool CDbiRecordColumns<TRecord>::IsAllEqual(const TRecord& a, const TRecord& b) const
{
    for (const CDbiColumn<TRecord>& column : m_vctColumns) {
        // Columns not marked for this comparison are skipped, so two rows may differ there and
        // still count as equal.
        if (column.IsAllEqualColumn() && column.CompareValue(a, b) != 0)
            return false;
    }
    return true;
}

template <class TRecord>
bool CDbiRecordColumns<TRecord>::IsEqual(const TRecord& a, const TRecord& b) const
{
    // Compares key columns only; rows with equal keys match whatever their other members hold.
    // With no key columns the result is true.
    for (size_t i : m_vctKey) {
        if (m_vctColumns[i].CompareValue(a, b) != 0)
            return false;
    }
    return true;
}

template <class TRecord>
bool CDbiRecordColumns<TRecord>::IsLess(const TRecord& a, const TRecord& b) const
{
    // The first order column that differs decides. For rows (1, 5) and (1, 7) the first column
    // ties and the second makes the first row less. A full tie returns false, as a strict ordering
    // for sorting requires.
    for (size_t i : m_vctOrder) {
        const int iCompare = m_vctColumns[i].CompareValue(a, b);
        if (iCompare != 0)
            return iCompare < 0;
    }
    return false;
}

// One routine serves both directions, with ser.IsLoading() telling them apart. When loading, it
// also counts the entries found, so that missing and surplus ones can be reported.
template <class TRecord>
void CDbiRecordColumns<TRecord>::Serialize(CEavSerialize& ser, TRecord& record) const
{
    size_t nRead = 0;
    for (const CDbiColumn<TRecord>& column : m_vctColumns) {
        const char* pszName = column.GetMemberName();
        const CDbiValue& def = column.GetSerialDefault();
        bool bRead = true;
        std::visit([&](auto p) {
            using T = std::remove_cvref_t<decltype(record.*p)>;
            if constexpr (std::is_same_v<T, CString>) {
                bRead = ser.SerializeString(pszName, record.*p, def.AsText());
            } else if constexpr (std::is_same_v<T, long>) {
                bRead = ser.SerializeLong(pszName, record.*p, def.AsLong());
            } else if constexpr (std::is_same_v<T, double>) {
                bRead = ser.SerializeDouble(pszName, record.*p, def.AsDouble());
            } else if constexpr (std::is_same_v<T, bool>) {
                bRead = ser.SerializeBool(pszName, record.*p, def.AsLong() != 0);
            } else {
                // The flag travels as a bool through a local copy. Only loading writes it back, as
                // -1 or 0, so saving leaves the member's own number untouched.
                bool bValue = record.*p != 0;
                bRead = ser.SerializeBool(pszName, bValue, def.AsLong() != 0);
                if (ser.IsLoading())
                    record.*p = bValue ? -1 : 0;
            }
        }, column.GetMember());
        if (!ser.IsLoading())
            continue;
        // A missing entry is reported only if its column has no serial default; otherwise the
        // default passed to the call above covers it.
        if (bRead)
            ++nRead;
        else if (!column.HasSerialDefault())
            ser.NotePassedOver(ser.DescribeEntry(pszName) + L": missing; the row cannot be restored without it");
    }
    // More entries than were read means at least one was not matched. With 10 entries and 9 read
    // the names are scanned; with equal counts the scan is skipped.
    if (ser.IsLoading() && ser.GetEntryCount() > nRead)
        NoteUnknownEntries(ser);
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::Transfer(CEavDataTransfer& transfer, const TRecord& record,
                                          const CString& strClassName) const
{
    transfer.BeginObject(strClassName);
    for (const CDbiColumn<TRecord>& column : m_vctColumns) {
        // Columns not marked for dumping are left out, but the object is still opened and closed
        // under the same class name.
        if (!column.IsDumped())
            continue;
        const CString& strName = column.GetWideMemberName();
        std::visit([&](auto p) {
            using T = std::remove_cvref_t<decltype(record.*p)>;
            if constexpr (std::is_same_v<T, CString>)
                transfer.TransferString(strName, record.*p, true);
            else if constexpr (std::is_same_v<T, long>)
                transfer.TransferLong(strName, record.*p, true);
            else if constexpr (std::is_same_v<T, double>)
                transfer.TransferDouble(strName, record.*p, true);
            else
                transfer.TransferBool(strName, record.*p != 0, true);
        }, column.GetMember());
    }
    transfer.EndObject(strClassName);
}

template <class TRecord>
void CDbiRecordColumns<TRecord>::NoteUnknownEntries(CEavSerialize& ser) const
{
    // Checks names rather than counts, so an entry that belongs to a column but was not read is
    // not reported here as unknown.
    for (const std::string& strEntry : ser.GetEntryNames()) {
        const bool bKnown =
            std::any_of(m_vctColumns.begin(), m_vctColumns.end(),
                        [&](const CDbiColumn<TRecord>& column) { return strEntry == column.GetMemberName(); });
        if (!bKnown)
            ser.NotePassedOver(ser.DescribeEntry(strEntry) + L": no member of the row has this name");
    }
}

// Turns names into column indexes in the order given, and an empty list stands for the key
// columns. When pWritten is passed, it receives one spelling per index, keeping the two lists
// parallel for the find statement.
template <class TRecord>
std::vector<size_t> CDbiRecordColumns<TRecord>::Resolve(std::initializer_list<const wchar_t*> lstNames,
                                                    std::vector<CString>* pWritten) const
{
    std::vector<size_t> vct;
    if (lstNames.size() == 0) {
        vct = m_vctKey;
        if (pWritten) {
            for (size_t i : vct)
                pWritten->push_back(m_vctColumns[i].GetSqlName());
        }
        return vct;
    }
    for (const wchar_t* pszName : lstNames) {
        const int iIndex = IndexOf(pszName);
        if (iIndex < 0)
            DbiColumns::ThrowUnknownColumn(m_strTable, pszName);
        vct.push_back(static_cast<size_t>(iIndex));
        if (pWritten) {
            const CString strName(pszName);
            // A name given with a bracket keeps that spelling: "[Name]" stays as written, while
            // "Name" takes the column's usual SQL name.
            pWritten->push_back(strName.Find(L'[') >= 0 ? strName : m_vctColumns[iIndex].GetSqlName());
        }
    }
    return vct;
}

template <class TRecord>
CString CDbiTableSet<TRecord>::GetDefaultSql() const
{
    return TRecord::GetColumns().GetSelectSql();
}

template <class TRecord>
CString CDbiTableSet<TRecord>::GetDefaultDatabase() const
{
    return TRecord::GetColumns().GetDatabaseName();
}

template <class TRecord>
int CDbiTableSet<TRecord>::GetFieldCount() const
{
    return TRecord::GetColumns().GetFieldCount();
}

template <class TRecord>
void CDbiTableSet<TRecord>::ExchangeRecord(CDbiExchangeInfo* pInfo)
{
    // The fields are exchanged with m_data, so that member holds the set's current row.
    TRecord::GetColumns().Exchange(pInfo, m_data);
}

// Only the find-key members of key are read; its other members do not affect the search. The
// result is that of MoveFirst on the executed find statement.
template <class TRecord>
bool CDbiTableSet<TRecord>::FindData(const TRecord& key)
{
    // The set is opened on demand, so a caller may search without calling Open first.
    if (!IsOpen())
        Open();
    const CDbiRecordColumns<TRecord>& columns = TRecord::GetColumns();
    ExecuteSQL(columns.GetFindSql(), columns.GetFindValues(key));
    return MoveFirst();
}
