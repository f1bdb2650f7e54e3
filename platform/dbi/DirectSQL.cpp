/*
 * Runs single SQL statements on a shared connection and holds the whole result in memory. Execute
 * replaces the previous result, Fetch moves m_lRow through the rows, and the typed getters read
 * the current row through Cell, which checks both indexes. ConnectToDbiDB and ExecuteSQL follow
 * the object's suppression flag, while Execute follows its own argument.
 */
#include "dbi/DirectSQL.h"

#include "dbi/DbiConnection.h"
#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\DirectSQL.cpp";

CDirectSQL::CDirectSQL() = default;
CDirectSQL::~CDirectSQL() = default;

void CDirectSQL::Connect(const CString& strDatabase)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Connect %s", strDatabase); },
                  [&] {
                      // Runs first, so if the lookup fails the object is left unconnected and
                      // without old rows, not still tied to the previous database.
                      Disconnect();
                      m_pConnection = CDbiConnection::Get(strDatabase);
                  });
}

bool CDirectSQL::ConnectToDbiDB(const CString& strDatabase, bool bReadOnly)
{
    m_strLastError.Empty();
    try {
        Connect(strDatabase);
    } catch (CEavException& e) {
        // A user abort is passed on even when errors are suppressed, so that a script does not
        // take it for a failed connection and carry on.
        if (!m_bSuppressErrors || dynamic_cast<CEavUserAbortException*>(&e))
            throw;
        m_strLastError = e.GetText();
        return false;
    }
    // Must come after Connect, whose Disconnect resets the flag to false.
    m_bReadOnly = bReadOnly;
    return true;
}

bool CDirectSQL::ExecuteSQL(const CString& strSQL)
{
    return Execute(strSQL, CDbiParams(), m_bSuppressErrors);
}

void CDirectSQL::Disconnect()
{
    m_bReadOnly = false;
    m_pConnection.reset();
    m_vctColumns.clear();
    m_vctRows.clear();
    m_lRow = -1;
    m_lChanged = 0;
}

bool CDirectSQL::Execute(const CString& strSQL, const CDbiParams& params, bool bSuppressErrors)
{
    // The old result goes before anything can fail, so after a suppressed error Fetch answers
    // false and GetChangedRows answers 0.
    m_vctColumns.clear();
    m_vctRows.clear();
    m_lRow = -1;
    m_lChanged = 0;
    m_strLastError.Empty();
    // The missing connection and the read-only refusal are thrown inside this block too, so
    // bSuppressErrors turns them into a false answer just like a database error.
    try {
        return EavCatchChain(s_pszSource, __LINE__, [&] {
            if (!m_pConnection)
                throw CEavException(CEavException::FormatText(L"Not connected to a database\nStatement: %s", strSQL));
            if (m_bReadOnly && !m_pConnection->IsReadOnlyStatement(strSQL))
                throw CEavException(CEavException::FormatText(
                    L"Database \"%s\" is connected for reading only; the statement would change it\nStatement: %s",
                    m_pConnection->GetName(), strSQL));
            CDbiConnection::SResult result = m_pConnection->Execute(strSQL, params);
            m_vctColumns = std::move(result.vctColumns);
            m_vctRows = std::move(result.vctRows);
            m_lChanged = result.lChanged;
            return true;
        });
    } catch (CEavException& e) {
        if (!bSuppressErrors || dynamic_cast<CEavUserAbortException*>(&e))
            throw;
        m_strLastError = e.GetText();
        return false;
    }
}

bool CDirectSQL::Fetch()
{
    // With two rows m_lRow goes from -1 to 0, 1 and then 2, where it stays and every further call
    // answers false. The cast keeps the comparison signed: against an unsigned size, -1 would
    // count as a huge number and the first row would never be reached.
    if (m_lRow < static_cast<long>(m_vctRows.size()))
        ++m_lRow;
    return m_lRow < static_cast<long>(m_vctRows.size());
}

// Throws before the first Fetch and after the last row. These exceptions reach the caller whatever
// the suppression flag says.
const CDbiValue& CDirectSQL::Cell(int nColumn) const
{
    if (m_lRow < 0 || m_lRow >= static_cast<long>(m_vctRows.size()))
        throw CEavException(L"CDirectSQL: no current row");
    const auto& row = m_vctRows[static_cast<size_t>(m_lRow)];
    if (nColumn < 0 || nColumn >= static_cast<int>(row.size()))
        throw CEavException(CEavException::FormatText(L"CDirectSQL: column %d out of range (%d columns)", nColumn,
                                                      static_cast<int>(row.size())));
    return row[static_cast<size_t>(nColumn)];
}

// Needs no current row, so the names can be read before the first Fetch.
CString CDirectSQL::GetColumnName(int nColumn) const
{
    if (nColumn < 0 || nColumn >= static_cast<int>(m_vctColumns.size()))
        throw CEavException(CEavException::FormatText(L"CDirectSQL: column %d out of range", nColumn));
    return m_vctColumns[static_cast<size_t>(nColumn)];
}

bool CDirectSQL::IsNull(int nColumn) const
{
    return Cell(nColumn).IsNull();
}

long CDirectSQL::GetLong(int nColumn) const
{
    return Cell(nColumn).AsLong();
}

double CDirectSQL::GetDouble(int nColumn) const
{
    return Cell(nColumn).AsDouble();
}

CString CDirectSQL::GetText(int nColumn) const
{
    return Cell(nColumn).AsText();
}

bool CDirectSQL::GetBool(int nColumn) const
{
    // Both readings are needed: 0.5 cut to a long is 0 and would count as no, but as a double it
    // is not 0.0.
    return Cell(nColumn).AsLong() != 0 || Cell(nColumn).AsDouble() != 0.0;
}
