#include "Backup/TableNrRange/TarmexUpdateDB.h"

#include "afx/CodePage.h"
#include "afx/FolderCall.h"
#include "afx/FileWriters.h"
#include "afx/Path.h"
#include "afx/TrustedRead.h"
#include "dbi/DbiDatabase.h"
#include "dbi/DirectSQL.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/EavProgressDlg.h"
#include "eav/TPtr.h"
#include "eav/Texts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <cwctype>

static const wchar_t* const s_pszSource = L".\\TarmexUpdateDB.cpp";

namespace {
// "Datei konnte nicht geöffnet werden: %s . "
const long s_lTextCannotOpen = 90501;
// A script is a few dozen lines; one of this size is no script of the rules.
constexpr std::size_t s_nMaxScriptBytes = 4 * 1024 * 1024;
// "Tabellennummern werden aktualisiert"
const long s_lTextProgress = 18456;
} // namespace

void CTarmexUpdateDB::Update()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return m_strUpdateFile; }, [&] {
        ReadScript();
        for (const CString& strDataBase : m_vctDataBases)
            UpdateDatabase(strDataBase);
    });
}

void CTarmexUpdateDB::ReadScript()
{
    m_vctScript.clear();
    if (m_strUpdateFile.IsEmpty())
        throw CEavException(CEavException::FormatText(DbiGetText(s_lTextCannotOpen).GetString(), m_strUpdateFile));
    // The script runs its statements on the rules: it is run only where a user who may write every rules file
    // it changes may have written it, never a file another user planted in a rules folder others may add to.
    const std::filesystem::path script = PathFromCString(m_strUpdateFile);
    std::vector<std::filesystem::path> vctRules;
    for (const CString& strDataBase : m_vctDataBases)
        vctRules.push_back(DbiGetDatabasePath(DbiCanonicalDatabaseName(strDataBase)));
    std::string strBytes;
    STrustedRead read = ReadTrustedFile(script, s_nMaxScriptBytes, strBytes, vctRules.empty() ? std::filesystem::path() : vctRules.front());
    std::string strWhy = read.strWhy;
    for (size_t i = 1; read.eAnswer == ETrustedRead::eRead && i < vctRules.size(); ++i) {
        SWriteRights rules;
        const bool bRules = WriteRightsOf(vctRules[i], rules);
        if (!MayHaveWritten(read.status, bRules ? &rules : nullptr)) {
            read.eAnswer = ETrustedRead::eRefused;
            strWhy = NotFromAWriterText(read.status, vctRules[i], bRules ? &rules : nullptr);
        }
    }
    if (read.eAnswer == ETrustedRead::eRefused)
        throw CEavException(CEavException::FormatText(L"%s is not run: %S; the rules are left as they are. The script that updates "
                                                      L"the table numbers comes with the rules and is put there by whoever installs them",
                                                      m_strUpdateFile, strWhy.c_str()));
    if (read.eAnswer != ETrustedRead::eRead)
        throw CEavException(CEavException::FormatText(DbiGetText(s_lTextCannotOpen).GetString(), m_strUpdateFile));
    // Lines as a text file's reader takes them: up to the end byte, without their CR LF or LF, in the system
    // code page.
    std::string_view strText(strBytes);
    strText = strText.substr(0, std::min(strText.find('\x1a'), strText.size()));
    CString strLine;
    long lLineNr = 0;
    for (size_t nAt = 0; nAt < strText.size();) {
        const size_t nEnd = std::min(strText.find('\n', nAt), strText.size());
        std::string_view strLineBytes = strText.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        ++lLineNr;
        if (!strLineBytes.empty() && strLineBytes.back() == '\r')
            strLineBytes.remove_suffix(1);
        strLine = CString(FromSystemCodePage(strLineBytes));
        strLine.TrimRight();
        if (strLine.IsEmpty() || strLine[0] == L'#')
            continue;
        auto refuse = [&](const wchar_t* pszWhy) {
            return CEavException(CEavException::FormatText(L"%s, line %ld: %s; a script line is \"target;statement;stop;\": %s",
                                                           m_strUpdateFile, lLineNr, pszWhy, strLine));
        };
        // Exactly three fields, each closed by ';': the statement can hold no ';' of its own.
        if (std::count(strLine.GetString(), strLine.GetString() + strLine.GetLength(), L';') != 3 ||
            strLine[strLine.GetLength() - 1] != L';')
            throw refuse(L"not three fields each closed by ';'");
        const int iFirst = strLine.Find(L';');
        const int iSecond = strLine.Find(L';', iFirst + 1);
        SScriptLine line;
        line.lLineNr = lLineNr;
        const CString strTarget = strLine.Left(iFirst);
        const int iUnderscore = strTarget.Find(L'_');
        line.strDataBase = iUnderscore < 0 ? strTarget : strTarget.Mid(iUnderscore + 1);
        line.strStatement = strLine.Mid(iFirst + 1, iSecond - iFirst - 1);
        CString strStop = strLine.Mid(iSecond + 1, strLine.GetLength() - iSecond - 2);
        strStop.Trim();
        if (!strStop.IsEmpty()) {
            UtilConvert(strStop, line.lStop);
            if (ToString(line.lStop) != strStop) {
                // Words where the stop value stands are the rest of a statement that holds a ';' of its
                // own: the line has a field too many, not a bad number.
                if (strStop.FindOneOf(L" \t") >= 0 || (strStop.GetLength() > 1 && std::iswalpha(strStop[0]) && std::iswalpha(strStop[1])))
                    throw refuse(L"not three fields each closed by ';' (a statement cannot hold a ';' of its own)");
                throw refuse(L"the stop value is no whole number");
            }
            line.bHasStop = true;
        }
        m_vctScript.push_back(line);
    }
}

void CTarmexUpdateDB::UpdateDatabase(const CString& strDataBase)
{
    EavCatchChain(s_pszSource, __LINE__, [&] { return strDataBase; }, [&] {
        const long lOwnLines = static_cast<long>(std::count_if(m_vctScript.begin(), m_vctScript.end(), [&](const SScriptLine& line) {
            return line.strDataBase == strDataBase;
        }));
        // A step of ten per line of the database: ten lines fill the bar. A longer script widens the range,
        // so that a full bar still means the pass is done.
        const long lStep = 10;
        const CTPtr<CEavProgressDlg> pProgress(CEavProgressDlg::GetNewObject(DbiGetText(s_lTextProgress), 0, 100, lStep));
        if (lOwnLines * lStep > 100)
            pProgress->SetRange(0, lOwnLines * lStep);
        long lStop = -1;
        for (const SScriptLine& line : m_vctScript) {
            if (line.bHasStop)
                lStop = line.lStop;
            if (line.strDataBase != strDataBase)
                continue;
            if (lStop == -1)
                ExecuteSQLStatement(strDataBase, line.strStatement, line.lLineNr);
            pProgress->StepIt();
        }
    });
}

void CTarmexUpdateDB::ExecuteSQLStatement(const CString& strDataBase, const CString& strStatement, long lLineNr)
{
    CDirectSQL sql;
    sql.Connect(strDataBase);
    if (!sql.Execute(strStatement, CDbiParams(), true)) {
        throw CEavException(CEavException::FormatText(L"%s, line %ld: the statement on %s failed: %s\n%s", m_strUpdateFile, lLineNr,
                                                      strDataBase, sql.GetLastError(), strStatement));
    }
}
