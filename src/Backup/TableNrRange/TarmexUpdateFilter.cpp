/*
 * Walks the stored filter rows and rewrites each pattern for three-digit table numbers. Update
 * hands a row's pattern to PortPattern, which cuts it at "BS" into a prefix and one or two macro
 * parts, and PortBS then checks and widens each part. A code other than 0 travels back up
 * unchanged, and Update then lists the row instead of writing it. The list of unported rows is the
 * only state kept between calls.
 */
#include "Backup/TableNrRange/TarmexUpdateFilter.h"

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/TableNrRange/Tarmex2TBSLayout.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "jobfilter/PbzFilterSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexUpdateFilter.cpp";

namespace {
const wchar_t* const s_pszMacroStart = L"BS";
const wchar_t* const s_pszSideLetters = L"?AEOULR";

// The number a text of digits only stands for; false for any other text (wildcards, blanks, signs).
bool DigitsToNumber(const CString& strText, long& lNumber)
{
    // Without this test an empty text would pass the loop below and count as a number.
    if (strText.IsEmpty())
        return false;
    for (int i = 0; i < strText.GetLength(); ++i) {
        if (strText[i] < L'0' || strText[i] > L'9')
            return false;
    }
    UtilConvert(strText, lNumber);
    return true;
}
} // namespace

void CTarmexUpdateFilter::Update()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A repeated run lists only its own failures; after an exception the list holds those met
        // up to that point.
        m_vctUnported.clear();
        CPbzFilterSet set;
        set.SetSortExpr(L"FilterName, LineNr", false);
        set.Open();
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext()) {
            const CString strPattern = set.m_data.GetPattern();
            CString strPorted;
            const long lCode = PortPattern(strPattern, strPorted);
            if (lCode != 0) {
                m_vctUnported.push_back({set.m_data.GetFilterName(), set.m_data.GetLineNr(), strPattern, lCode});
                continue;
            }
            // Every ported row is written back, also one whose pattern has no macro part and so stays.
            set.Edit();
            set.m_data.SetPattern(strPorted);
            set.Update();
        }
        set.Close();
    });
}

long CTarmexUpdateFilter::PortPattern(const CString& strPattern, CString& strResult) const
{
    const int iFirst = strPattern.Find(s_pszMacroStart);
    if (iFirst < 0) {
        strResult = strPattern;
        return 0;
    }
    const CString strPrefix = strPattern.Left(iFirst);
    const CString strRest = strPattern.Mid(iFirst);
    // The search skips the part's own "BS", and the index counts from strRest: "XBS12BS34" gives
    // iFirst 1 and iSecond 4.
    const int iSecond = strRest.Find(s_pszMacroStart, 2);
    CString strFirst;
    if (iSecond < 0) {
        if (const long lCode = PortBS(strRest, strFirst); lCode != 0)
            return lCode;
        strResult = strPrefix + strFirst;
        return 0;
    }
    CString strSecond;
    if (const long lCode = PortBS(strRest.Left(iSecond), strFirst); lCode != 0)
        return lCode;
    if (const long lCode = PortBS(strRest.Mid(iSecond), strSecond); lCode != 0)
        return lCode;
    strResult = strPrefix + strFirst + strSecond;
    return 0;
}

long CTarmexUpdateFilter::PortBS(const CString& strPart, CString& strResult) const
{
    const CTarmex2TBSLayout layout;
    const CString strMark = strPart.Mid(layout.GetMarkStart(), layout.GetMarkLength());
    // A part that ends before the mark must give 3, so the length is tested before the content;
    // the sides below follow the same order.
    if (strMark.GetLength() < layout.GetMarkLength())
        return 3;
    if (strMark != L"M")
        return 1;
    const CString strSides = strPart.Mid(layout.GetSideStart(), layout.GetSideLength());
    if (strSides.GetLength() < layout.GetSideLength())
        return 3;
    for (int i = 0; i < strSides.GetLength(); ++i) {
        if (CString(s_pszSideLetters).Find(strSides[i]) < 0)
            return 1;
    }

    const CString strHead = strPart.Left(layout.GetTableNrStart());
    const CString strTable = strPart.Mid(layout.GetTableNrStart(), layout.GetTableNrLength());
    const CString strTail = strPart.Mid(layout.GetTableNrStart() + layout.GetTableNrLength());
    CString strNewTable;
    long lTable = 0;
    // An open table number needs no macro number. A half-open one such as "?5" matches neither
    // this case nor the digits case and ends with 1.
    if (strTable == L"??") {
        strNewTable = L"???";
    } else if (DigitsToNumber(strTable, lTable)) {
        if (lTable >= 50 && lTable <= 99) {
            // Only these move: a macro number the pattern leaves open cannot be ported.
            long lMacro = 0;
            if (!DigitsToNumber(strPart.Mid(layout.GetMacroStart(), layout.GetMacroLength()), lMacro))
                return 1;
            lTable = CTarmexPortingOption::PortTableNumber(lTable, lMacro);
        }
        // The number is padded to three digits, so "07" is read as 7 and written as "007".
        strNewTable = CEavException::FormatText(L"%03d", lTable);
    } else {
        return 1;
    }
    // Head and tail are cut by the two-digit layout and copied as they are, so everything behind
    // the table number moves one place to the right.
    strResult = strHead + strNewTable + strTail;
    return 0;
}
