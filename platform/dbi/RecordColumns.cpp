/*
 * Supplies the parts of the column declarations that do not depend on the record class: SQL names,
 * types and literals, the zero values, and the exceptions for wrong declarations and wrong find
 * values. The functions keep no state.
 */
#include "dbi/RecordColumns.h"

#include "eav/Convert.h"

namespace DbiColumns {

CString StripBrackets(const CString& strName)
{
    // The length check stops a lone "[" from reaching Mid with a negative count. "[System]" has 8
    // characters, so 6 are taken from position 1; "[]" gives an empty name.
    if (strName.GetLength() >= 2 && strName.GetAt(0) == L'[' && strName.GetAt(strName.GetLength() - 1) == L']')
        return strName.Mid(1, strName.GetLength() - 2);
    return strName;
}

const wchar_t* SqlTypeName(EDbiColumnType eType)
{
    switch (eType) {
    case EDbiColumnType::eText:
        return L"TEXT";
    case EDbiColumnType::eDouble:
        return L"REAL";
    case EDbiColumnType::eLong:
    case EDbiColumnType::eBool:
        break;
    }
    return L"INTEGER";
}

CString SqlLiteral(const CDbiValue& value, EDbiColumnType eType)
{
    switch (eType) {
    case EDbiColumnType::eText: {
        CString str = value.AsText();
        // Inside an SQL literal a quote is written twice, otherwise it would end the text: O'Neil
        // becomes 'O''Neil'.
        str.Replace(L"'", L"''");
        return L"'" + str + L"'";
    }
    case EDbiColumnType::eDouble:
        return ToString(value.AsDouble());
    case EDbiColumnType::eLong:
    case EDbiColumnType::eBool:
        break;
    }
    return ToString(value.AsLong());
}

// Each column starts with this value as both its default and its serial default, so a column
// declared without options still has a value of its own kind for Init and the schema.
CDbiValue ZeroValue(EDbiColumnType eType)
{
    switch (eType) {
    case EDbiColumnType::eText:
        return CDbiValue(CString());
    case EDbiColumnType::eDouble:
        return CDbiValue(0.0);
    case EDbiColumnType::eBool:
        return CDbiValue(false);
    case EDbiColumnType::eLong:
        break;
    }
    return CDbiValue(0L);
}

void ThrowUnknownColumn(const CString& strTable, const CString& strColumn)
{
    throw CEavException(CEavException::FormatText(L"Record declaration of table '%s' names the undeclared column '%s'",
                                                  strTable.GetString(), strColumn.GetString()),
                        L"RecordColumns", __LINE__);
}

void ThrowFindValues(const CString& strTable, size_t nExpected, size_t nGiven, const CString& strColumn)
{
    // An empty strColumn selects the message about the count, so a complaint about one value's
    // kind must name its column. The casts fit the sizes to %ld.
    const CString strText =
        strColumn.IsEmpty()
            ? CEavException::FormatText(L"Find by key of table '%s' takes %ld values, not %ld", strTable.GetString(),
                                        static_cast<long>(nExpected), static_cast<long>(nGiven))
            : CEavException::FormatText(L"Find by key of table '%s' is given a value of the wrong kind for '%s'",
                                        strTable.GetString(), strColumn.GetString());
    throw CEavException(strText, L"RecordColumns", __LINE__);
}

} // namespace DbiColumns
