/*
 * Splits a SELECT statement into its clauses in one pass and puts them together again with an
 * added filter, sort and rowid. The constructor does all the parsing: it records where each
 * keyword first stands outside quotes and parentheses, then cuts the text between those positions
 * into the members. Build only reads these members, and it gives back the original text when the
 * select list or FROM part stayed empty.
 */
#include "dbi/DbiSelectStatement.h"

#include <cwctype>
#include <vector>

namespace {

bool IsWordChar(wchar_t ch)
{
    return std::iswalnum(ch) || ch == L'_';
}

struct SKeyword
{
    const wchar_t* pszWord; // upper case, words separated by one blank
    int nPos = -1;          // first top-level position
    int nEnd = -1;          // position after the keyword
};

// Answers the length of the keyword (words may be separated by any white space) at nPos, or 0.
int MatchKeyword(const std::wstring& str, size_t nPos, const wchar_t* pszWord)
{
    // Walks the text and the keyword side by side; one blank in the keyword takes a whole run of
    // white space. For "GROUP  BY x" with two blanks the answer is 9, while "FROMAGE" gives 0 for
    // FROM because a word character follows.
    size_t i = nPos;
    for (const wchar_t* p = pszWord; *p; ++p) {
        if (*p == L' ') {
            if (i >= str.size() || !std::iswspace(str[i]))
                return 0;
            while (i < str.size() && std::iswspace(str[i]))
                ++i;
            continue;
        }
        if (i >= str.size() || static_cast<wchar_t>(std::towupper(str[i])) != *p)
            return 0;
        ++i;
    }
    if (i < str.size() && IsWordChar(str[i]))
        return 0;
    return static_cast<int>(i - nPos);
}

} // namespace

CDbiSelectStatement::CDbiSelectStatement(const CString& strSQL) : m_strOriginal(strSQL)
{
    const std::wstring& str = strSQL.Str();
    // The code below picks entries by index, so a new keyword belongs at the end; reordering would
    // silently swap clauses.
    SKeyword aKeys[] = {{L"SELECT"}, {L"FROM"}, {L"WHERE"}, {L"GROUP BY"}, {L"ORDER BY"}, {L"LIMIT"},
                        {L"JOIN"},   {L"UNION"}, {L"INTERSECT"}, {L"EXCEPT"}, {L"WITH"}, {L"DISTINCT"}};
    int nDepth = 0;
    wchar_t chClose = 0; // inside a quoted text or identifier: its closing character
    for (size_t i = 0; i < str.size(); ++i) {
        const wchar_t ch = str[i];
        if (chClose) {
            // A doubled quote needs no special case: in 'it''s' the second quote closes the text
            // and the third opens it again at once.
            if (ch == chClose)
                chClose = 0;
            continue;
        }
        if (ch == L'\'' || ch == L'"') { chClose = ch; continue; }
        if (ch == L'[') { chClose = L']'; continue; }
        if (ch == L'(') { ++nDepth; continue; }
        if (ch == L')') { --nDepth; continue; }
        // A keyword must start a word, so the FROM inside "xFROM" is passed over.
        if (nDepth != 0 || (i > 0 && IsWordChar(str[i - 1])))
            continue;
        for (SKeyword& key : aKeys) {
            // Only the first top-level occurrence counts; later ones leave the positions alone.
            if (key.nPos >= 0)
                continue;
            if (const int nLen = MatchKeyword(str, i, key.pszWord)) {
                key.nPos = static_cast<int>(i);
                key.nEnd = static_cast<int>(i) + nLen;
            }
        }
    }
    const SKeyword& kSelect = aKeys[0];
    const SKeyword& kFrom = aKeys[1];
    const SKeyword& kWhere = aKeys[2];
    const SKeyword& kGroup = aKeys[3];
    const SKeyword& kOrder = aKeys[4];
    const SKeyword& kLimit = aKeys[5];

    // The trimmed copy serves this test only. All key positions refer to the untrimmed text.
    CString strTrimmed = strSQL;
    strTrimmed.TrimLeft();
    m_bSelect = MatchKeyword(strTrimmed.Str(), 0, L"SELECT") > 0 || MatchKeyword(strTrimmed.Str(), 0, L"WITH") > 0;
    // A top-level WITH stops here with the parts empty, so IsSelect is true but IsParsed is false.
    if (!m_bSelect || kSelect.nPos < 0 || aKeys[10].nPos >= 0)
        return;

    // The end of a clause is the start of the next clause that follows it.
    const int nLength = static_cast<int>(str.size());
    // In "SELECT a FROM t WHERE b ORDER BY c", FROM ends at 13 and WHERE starts at 16, so the FROM
    // part is cut from 13 to 16.
    auto clauseEnd = [&](int nStart) {
        int nEnd = nLength;
        for (const SKeyword* pKey : {&kWhere, &kGroup, &kOrder, &kLimit}) {
            if (pKey->nPos >= nStart && pKey->nPos < nEnd)
                nEnd = pKey->nPos;
        }
        return nEnd;
    };
    auto part = [&](int nStart, int nEnd) {
        CString strPart(str.substr(static_cast<size_t>(nStart), static_cast<size_t>(nEnd - nStart)));
        strPart.Trim();
        return strPart;
    };
    if (kFrom.nPos < 0)
        return;
    m_strSelectList = part(kSelect.nEnd, kFrom.nPos);
    m_strFrom = part(kFrom.nEnd, clauseEnd(kFrom.nEnd));
    if (kWhere.nPos > kFrom.nPos)
        m_strWhere = part(kWhere.nEnd, clauseEnd(kWhere.nEnd));
    // GROUP BY and LIMIT keep their keyword and are appended as they are, whereas WHERE and ORDER
    // BY lose theirs because Build writes it. HAVING is no key, so it stays in the GROUP BY text.
    if (kGroup.nPos > kFrom.nPos)
        m_strGroupBy = part(kGroup.nPos, clauseEnd(kGroup.nEnd));
    if (kOrder.nPos > kFrom.nPos)
        m_strOrderBy = part(kOrder.nEnd, clauseEnd(kOrder.nEnd));
    if (kLimit.nPos > kFrom.nPos)
        m_strLimit = part(kLimit.nPos, nLength);
    if (m_strLimit.Right(1) == L";")
        m_strLimit = m_strLimit.Left(m_strLimit.GetLength() - 1);
    // Build appends text after these parts, so a closing semicolon left in them would end the
    // statement too early.
    for (CString* pPart : {&m_strFrom, &m_strWhere, &m_strOrderBy}) {
        pPart->TrimRight(L"; \t\r\n");
    }

    // The table: the first name of the FROM clause.
    const std::wstring& strFrom = m_strFrom.Str();
    size_t nEnd = 0;
    if (!strFrom.empty() && (strFrom[0] == L'[' || strFrom[0] == L'"')) {
        const wchar_t chEnd = strFrom[0] == L'[' ? L']' : L'"';
        nEnd = strFrom.find(chEnd, 1);
        // Without a closing quote the table name stays empty, which also rules out a single table.
        if (nEnd != std::wstring::npos) {
            m_strTable = CString(strFrom.substr(1, nEnd - 1));
            ++nEnd;
        }
    } else {
        // The dot is accepted, so main.t is kept whole. A subquery starts with a parenthesis and
        // yields an empty name.
        while (nEnd < strFrom.size() && (IsWordChar(strFrom[nEnd]) || strFrom[nEnd] == L'.'))
            ++nEnd;
        m_strTable = CString(strFrom.substr(0, nEnd));
    }
    const bool bJoin = aKeys[6].nPos >= 0 || m_strFrom.Find(L',') >= 0;
    const bool bCompound = aKeys[7].nPos >= 0 || aKeys[8].nPos >= 0 || aKeys[9].nPos >= 0;
    // DISTINCT counts only in the select list; the one in count(DISTINCT x) lies in parentheses
    // and was never recorded.
    const bool bDistinct = aKeys[11].nPos >= 0 && aKeys[11].nPos < kFrom.nPos;
    m_bSingleTable = !m_strTable.IsEmpty() && !bJoin && !bCompound && !bDistinct && m_strGroupBy.IsEmpty();
}

CString CDbiSelectStatement::QuoteIdentifier(const CString& strName)
{
    CString str = strName;
    // The name a"b becomes "a""b".
    str.Replace(L"\"", L"\"\"");
    return L"\"" + str + L"\"";
}

CString CDbiSelectStatement::Build(const CString& strFilter, const CString& strSort) const
{
    if (!IsParsed())
        return m_strOriginal;
    CString str = L"SELECT ";
    // This shifts the statement's own columns by one, so callers must check IsSingleTable before
    // they index results.
    if (m_bSingleTable)
        str += L"rowid, ";
    str += m_strSelectList + L" FROM " + m_strFrom;
    // The parentheses keep an OR on either side from regrouping: a OR b with filter c must not
    // become a OR (b AND c).
    if (!m_strWhere.IsEmpty() && !strFilter.IsEmpty())
        str += L" WHERE (" + m_strWhere + L") AND (" + strFilter + L")";
    else if (!m_strWhere.IsEmpty())
        str += L" WHERE " + m_strWhere;
    else if (!strFilter.IsEmpty())
        str += L" WHERE " + strFilter;
    if (!m_strGroupBy.IsEmpty())
        str += L" " + m_strGroupBy;
    if (!strSort.IsEmpty())
        str += L" ORDER BY " + strSort;
    else if (!m_strOrderBy.IsEmpty())
        str += L" ORDER BY " + m_strOrderBy;
    else if (m_bSingleTable)
        str += L" ORDER BY rowid";
    // LIMIT goes last as SQL demands, so it counts rows after the filter and sort.
    if (!m_strLimit.IsEmpty())
        str += L" " + m_strLimit;
    return str;
}
