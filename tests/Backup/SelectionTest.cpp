// The backup's selection lists taken apart: groups matched exactly, details and entries in their order.

#include "Backup/TarmexBackupHelper.h"

#include <gtest/gtest.h>

namespace {
using Texts = std::vector<CString>;
}

TEST(Selection, EmptySelectionNamesNothing)
{
    const Texts vctEmpty;
    EXPECT_FALSE(IsCompleteSelection(vctEmpty));
    CTVector<long> vctIds{7};
    CollectExportIds(vctEmpty, vctIds);
    EXPECT_TRUE(vctIds.empty());
    CTVector<CString> vctEntries{L"x"};
    EXPECT_FALSE(GetExportEntriesForId(vctEmpty, 30434, vctEntries));
    EXPECT_TRUE(vctEntries.empty());
    CTVector<CString> vctGroups{L"x"};
    EXPECT_FALSE(GetSelectionGroups(vctGroups, vctEmpty));
    EXPECT_TRUE(vctGroups.empty());
}

TEST(Selection, CompleteOnlyAsFirstEntryAndExactly)
{
    EXPECT_TRUE(IsCompleteSelection(Texts{L"$COMPLETE$", L"30434:A"}));
    EXPECT_FALSE(IsCompleteSelection(Texts{L"30434:A", L"$COMPLETE$"}));
    EXPECT_FALSE(IsCompleteSelection(Texts{L"$complete$"}));
    // The second "$COMPLETE$" is a plain entry without a colon: a group of its own, no detail.
    CTVector<CString> vctGroups;
    EXPECT_TRUE(GetSelectionGroups(vctGroups, Texts{L"30434:A", L"$COMPLETE$"}));
    EXPECT_EQ(vctGroups, (CTVector<CString>{L"$COMPLETE$", L"30434"}));
    CTVector<CString> vctEntries;
    EXPECT_TRUE(GetExportEntriesForId(Texts{L"$COMPLETE$"}, 30434, vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"$COMPLETE$"}));
}

TEST(Selection, ExportDetailsSortedPerIdAndIdsMatchedExactly)
{
    const Texts vctSelection{L"30434:B", L"30434:A", L"30436:C", L"130434:X", L" 30434 :B", L"030434:Y", L"30434x:Z"};
    CTVector<long> vctIds;
    CollectExportIds(vctSelection, vctIds);
    EXPECT_EQ(vctIds, (CTVector<long>{30434, 30436, 130434}));

    CTVector<CString> vctEntries;
    EXPECT_TRUE(GetExportEntriesForId(vctSelection, 30434, vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"A", L"B"})); // "130434:X", "030434:Y", "30434x:Z" are not 30434's
    EXPECT_TRUE(GetExportEntriesForId(vctSelection, 130434, vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"X"}));
    EXPECT_FALSE(GetExportEntriesForId(vctSelection, 4, vctEntries));
    EXPECT_TRUE(vctEntries.empty());

    // A detail keeps its blanks and is never cut.
    const CString strLong(L" ein Filter mit einem sehr langen Namen, der weit über fünfzig Zeichen hinausgeht ");
    EXPECT_TRUE(GetExportEntriesForId(Texts{L"30434:" + strLong}, 30434, vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{strLong}));
}

TEST(Selection, ImportGroupsSortedAndEntriesInSelectionOrderForTheExactDescription)
{
    const Texts vctSelection{L"D : F2", L"E", L"D : F1", L"Dx : G", L"xD : H", L": ohne Gruppe"};
    CTVector<CString> vctGroups;
    EXPECT_TRUE(GetSelectionGroups(vctGroups, vctSelection));
    EXPECT_EQ(vctGroups, (CTVector<CString>{L"", L"D", L"Dx", L"E", L"xD"}));

    CTVector<CString> vctEntries;
    EXPECT_TRUE(GetSelectionEntriesFor(vctSelection, L"D", vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"F2", L"F1"}));
    EXPECT_FALSE(GetSelectionEntriesFor(vctSelection, L"E", vctEntries));
    EXPECT_TRUE(vctEntries.empty());
    EXPECT_TRUE(GetSelectionEntriesFor(vctSelection, L"", vctEntries));
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"ohne Gruppe"}));
}

TEST(Selection, RecognizedEntriesAndSortUniqueIds)
{
    CTVector<CString> vctEntries{L"alt"};
    AddRecognizedEntries(vctEntries, CTVector<CString>{L"F1", L"F2"}, L"Filter");
    EXPECT_EQ(vctEntries, (CTVector<CString>{L"Filter : F1", L"Filter : F2"}));
    CTVector<CString> vctEntriesOfD;
    EXPECT_TRUE(GetSelectionEntriesFor(vctEntries, L"Filter", vctEntriesOfD));
    EXPECT_EQ(vctEntriesOfD, (CTVector<CString>{L"F1", L"F2"}));

    CTVector<long> vctIds{5, 3, 5, 1};
    SortUniqueIds(vctIds);
    EXPECT_EQ(vctIds, (CTVector<long>{1, 3, 5}));
}

// No two named things give one entry, nor one listed line (the entry with its control characters escaped): a name
// that ends in " :" beside a description that begins with ": ", a name with a line feed beside one with the four
// characters "\x0a". An entry list keeps every entry, and one text for two things is refused, never dropped.
TEST(Selection, NoTwoNamedEntriesPrintAlike)
{
    struct SPair
    {
        const wchar_t* pszWhat;
        CString strName1, strDescription1, strName2, strDescription2;
    };
    const SPair aPairs[] = {
        {L"a name ending in \" :\"", L"Q :", L"x", L"Q", L": x"},
        {L"the separator within a name", L"K : a", L"b", L"K", L"a : b"},
        {L"a control character against its escape", L"a\nb", L"d", L"a\\x0ab", L"d"},
        {L"a blank at the end", L"2 ", L"x", L"2", L" x"},
    };
    for (const SPair& pair : aPairs) {
        SCOPED_TRACE(CString(pair.pszWhat).ToUtf8());
        const CString strEntry1 = NamedEntryText(pair.strName1, pair.strDescription1);
        const CString strEntry2 = NamedEntryText(pair.strName2, pair.strDescription2);
        EXPECT_NE(strEntry1, strEntry2);
        EXPECT_NE(EscapeControlTextKeepingBackslashes(strEntry1), EscapeControlTextKeepingBackslashes(strEntry2));
        CTarmexNamedEntries<CString> entries;
        entries.Add(strEntry1, pair.strName1);
        entries.Add(strEntry2, pair.strName2);
        EXPECT_EQ(entries.GetEntries().size(), 2u);
    }
    EXPECT_EQ(NamedEntryText(L"Q :", L"x"), CString(L"\"Q :\" : x"));
    EXPECT_EQ(NamedEntryText(L"Q:", L"x"), CString(L"Q: : x"));

    CTarmexNamedEntries<CString> entries;
    entries.Add(L"Q : : x", L"Q");
    entries.Add(L"Q : : x", L"Q"); // the same entry again: one entry
    EXPECT_EQ(entries.GetEntries().size(), 1u);
    EXPECT_THROW(entries.Add(L"Q : : x", L"Q :"), CEavException);
}
