#pragma once

// CDbiExchangeInfo and the typed binders: how a recordset's ExchangeRecord ties the columns of its
// SELECT statement, in SELECT order, to the members of its bound record.
//
//   void CPbzWorkType2Set::ExchangeRecord(CDbiExchangeInfo* pInfo)
//   {
//       AFX_Text(pInfo, L"Article", m_data.m_strArticle, true);
//       AFX_Long(pInfo, L"BottomRailDoor", m_data.m_lBottomRailDoor, true);
//       ...
//   }
//
// The same ExchangeRecord serves three purposes, chosen by the base class: reading the current row into
// the members, writing the members as the values of an INSERT or UPDATE, and listing the bound column
// names. A binder call therefore must happen for every column on every call, in the same order.
// The column name is given without the brackets of the SQL text ("System", not "[System]").
// The last argument (true) is kept for the callers' sake; a binder always binds.

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "dbi/DbiRowStore.h"

#include <vector>

class CDbiExchangeInfo
{
public:
    enum EOperation
    {
        eListColumns, // collect the column names
        eRead,        // current row -> members
        eWrite,       // members -> values of a write
    };

    // An exchange that lists the columns.
    CDbiExchangeInfo() = default;
    // An exchange that reads row nRow of store (one cell per bound column, in binding order) into the
    // members.
    CDbiExchangeInfo(const CDbiRowStore& store, size_t nRow) : m_eOperation(eRead), m_pStore(&store), m_nRow(nRow) {}
    // An exchange that collects the members' values for a write.
    static CDbiExchangeInfo ForWrite();

    EOperation GetOperation() const { return m_eOperation; }
    // Column names seen so far, in binding order (recorded by a listing exchange only: reading and
    // writing run per row and need only the count).
    const std::vector<CString>& GetColumns() const { return m_vctColumns; }
    // Values collected by a write exchange, in binding order.
    const CDbiParams& GetValues() const { return m_values; }
    // The number of binder calls so far.
    int GetFieldIndex() const { return m_nFields; }

    // For the binders: registers the next column and answers the cell it reads (eRead; valid until the
    // next call), or null. Throws CEavException when a read runs past the row (binding and statement
    // disagree).
    const CDbiRowStore::SCell* NextColumn(const wchar_t* pszColumn);
    // For the binders: records the value of the current column (eWrite).
    void PutValue(const CDbiValue& value) { m_values.Add(value); }

private:
    EOperation m_eOperation = eListColumns;
    const CDbiRowStore* m_pStore = nullptr;
    size_t m_nRow = 0;
    CDbiRowStore::SCell m_cell{}; // the cell NextColumn answered last
    std::vector<CString> m_vctColumns;
    int m_nFields = 0;
    CDbiParams m_values;
};

// Text column <-> CString. NULL reads as empty text.
void AFX_Text(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, CString& strValue, bool bBind = true);
// Whole-number column <-> long (or int). NULL reads as 0.
void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool bBind = true);
void AFX_Long(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, int& iValue, bool bBind = true);
// Real column <-> double. NULL reads as 0.0.
void AFX_Double(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, double& dValue, bool bBind = true);
// Yes/no column. Into an integer flag the stored value is read unchanged (the delivered data holds -1
// for yes; any value other than 0 means yes). Into a bool, any value other than 0 reads as true. Either
// is written as 0 or -1, the stored yes, whatever non-zero number a flag holds. NULL reads as no.
void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, int& iValue, bool bBind = true);
void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, long& lValue, bool bBind = true);
void AFX_Bool(CDbiExchangeInfo* pInfo, const wchar_t* pszColumn, bool& bValue, bool bBind = true);
