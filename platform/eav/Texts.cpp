/*
 * Keeps one process-wide map from number to text and fills it from texts.tsv at the first lookup.
 * DbiGetText and DbiHasText go through Find, which loads on demand; a number not found becomes a
 * placeholder, so a bad table does not stop a caller. DbiLoadTextTable uses the same Load but
 * turns its failure into an exception. SetTextTableDirectory drops the texts and the loaded flag,
 * so the next lookup reads from the new folder.
 */
#include "eav/Texts.h"
#include "afx/FolderCall.h"

#include "afx/Path.h"
#include "eav/DataDirectory.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unordered_map>

namespace {

struct TextTable
{
    std::unordered_map<long, CString> mapTexts;
    bool bLoaded = false;
    CString strDirectory; // SetTextTableDirectory
};

TextTable& Table()
{
    static TextTable s_table;
    return s_table;
}

// Runs once from left to right over the UTF-8 bytes, so an escaped backslash followed by "n" gives
// a backslash and an "n", not a line feed. Other pairs such as "\x" and a backslash at the very
// end stay as they are.
CString Unescape(const std::string& strRaw)
{
    std::string str;
    str.reserve(strRaw.size());
    for (size_t i = 0; i < strRaw.size(); ++i) {
        if (strRaw[i] == '\\' && i + 1 < strRaw.size()) {
            const char next = strRaw[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                str += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        str += strRaw[i];
    }
    return CString::FromUtf8(str);
}

// Reads the table; false (and one trace line) when the file cannot be read.
bool Load(TextTable& table)
{
    table.mapTexts.clear();
    // Set before the file is read: a table that cannot be read is tried and traced once, not again
    // at each lookup.
    table.bLoaded = true;
    const CString strPath = GetTextTablePath();
    std::error_code ec;
    // The text table holds a few thousand lines.
    std::string strTable;
    const bool bRead = CFolderCall::IsRegularFileNamed(PathFromCString(strPath), ec) &&
                       CFolderCall::ReadFileHeld(PathFromCString(strPath), std::size_t{64} << 20, strTable) == 0;
    std::istringstream in(strTable);
    if (!bRead) {
        CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"text table %s cannot be read", strPath), L"", 0);
        return false;
    }
    std::string strLine;
    long lLineNr = 0;
    while (std::getline(in, strLine)) {
        ++lLineNr;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // Left in place, the UTF-8 byte order mark would hide the number or the "#" of the first
        // line.
        if (lLineNr == 1 && strLine.rfind("\xEF\xBB\xBF", 0) == 0)
            strLine.erase(0, 3);
        if (strLine.empty() || strLine[0] == '#')
            continue;
        const size_t nTab = strLine.find('\t');
        char* pEnd = nullptr;
        const long lNr = std::strtol(strLine.c_str(), &pEnd, 10);
        // The number must end exactly at the TAB: "12", TAB, "Text" passes, "12a", TAB, "Text"
        // does not. The test for nTab == 0 catches a line of TAB and text, where strtol finds no
        // digits and leaves pEnd at the start, which would pass as number 0.
        if (nTab == std::string::npos || pEnd != strLine.c_str() + nTab || nTab == 0) {
            CEavTracer::GetObjectW().Trace(
                CEavException::FormatText(L"text table %s line %ld: no number and TAB", strPath, lLineNr), L"", 0);
            continue;
        }
        if (!table.mapTexts.emplace(lNr, Unescape(strLine.substr(nTab + 1))).second)
            CEavTracer::GetObjectW().Trace(
                CEavException::FormatText(L"text table %s line %ld: number %ld repeated, first kept", strPath, lLineNr, lNr),
                L"", 0);
    }
    return true;
}

// The pointer leads into the map and is good only until the table is loaded again or its directory
// changes.
const CString* Find(long lTextNr)
{
    TextTable& table = Table();
    if (!table.bLoaded)
        Load(table);
    auto it = table.mapTexts.find(lTextNr);
    return it == table.mapTexts.end() ? nullptr : &it->second;
}

} // namespace

CString DbiGetText(long lTextNr)
{
    if (const CString* pText = Find(lTextNr))
        return *pText;
    return CEavException::FormatText(L"[text %ld]", lTextNr);
}

bool DbiHasText(long lTextNr) { return Find(lTextNr) != nullptr; }

void DbiLoadTextTable()
{
    if (!Load(Table()))
        throw CEavException(CEavException::FormatText(
            L"The text table %s cannot be read: the product's data folder is missing or incomplete (TARMEX_DATA_DIR)",
            GetTextTablePath()));
}

void SetTextTableDirectory(const CString& strDirectory)
{
    TextTable& table = Table();
    table.strDirectory = strDirectory;
    table.bLoaded = false;
    table.mapTexts.clear();
}

CString GetTextTablePath()
{
    const TextTable& table = Table();
    const CString strDirectory = table.strDirectory.IsEmpty() ? GetDataDirectory() : table.strDirectory;
    return CStringFromPath(PathFromCString(strDirectory) / "texts.tsv");
}

CString DbiGetTextWithStrings(long lTextNr, std::initializer_list<CString> lstTexts)
{
    const CString strText = DbiGetText(lTextNr);
    CString strResult;
    auto itText = lstTexts.begin();
    int iStart = 0;
    // The search runs over the table's text, not over the result, so a "%s" inside a filled text
    // is not filled: "%s of %s" with "a%s" and "b" gives "a%s of b".
    for (int iPos = strText.Find(L"%s"); iPos >= 0 && itText != lstTexts.end(); iPos = strText.Find(L"%s", iStart)) {
        strResult += strText.Mid(iStart, iPos - iStart);
        strResult += *itText++;
        iStart = iPos + 2;
    }
    strResult += strText.Mid(iStart);
    return strResult;
}
