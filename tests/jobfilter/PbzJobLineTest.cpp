/*
 * Covers how one line of a job file is parsed into items, written back as text and questioned
 * about its kind and position. Parsed builds each line from text, and the tests then read it by
 * GetItem and GetField or compare GetAsString with the source. Lines that fit no kind stay in the
 * object as invalid ones and answer the other questions with neutral values. The last tests derive
 * facts from the items: the half of the bar a working lies in and the count a comment announces.
 */
#include "jobfilter/PbzJobLine.h"

#include "JobFileText.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <vector>

using namespace JobFileText;

TEST(PbzJobLineTest, EachKindComesBackUnchanged)
{
    CScriptedUserInterfaceScope ui;
    for (const CString& strText : {HeadLine(), AngleLine(), MacroLine(123, 1, L"RAO", {500, 20}),
                                   MacroLine(1, 10, L"ARO", {}), CString(L"* Bohrung - ( 3 )"), CString(L"*")}) {
        const CPbzJobLine line = Parsed(strText);
        EXPECT_FALSE(line.IsInvalid()) << strText;
        EXPECT_EQ(line.GetAsString(), strText);
    }
    EXPECT_TRUE(ui->GetMessages().empty());
}

TEST(PbzJobLineTest, MachiningLineItems)
{
    // The M before each measure is not part of its item, so GetAsString has to put it back.
    const CPbzJobLine line = Parsed(L"BS0001230102RAOM00500M00020");
    ASSERT_EQ(line.GetItemCount(), 7);
    const wchar_t* aItems[] = {L"B", L"000123", L"01", L"02", L"RAO", L"00500", L"00020"};
    for (long i = 0; i < 7; ++i)
        EXPECT_EQ(line.GetItem(i), CString(aItems[i])) << i;
    EXPECT_TRUE(line.IsWorking());
    EXPECT_FALSE(line.IsHeader());
    // GetField counts from behind the kind: field n is item n + 1, so field 0 is the code and
    // field 4 the first measure.
    EXPECT_EQ(line.GetField(0), CString(L"000123"));
    EXPECT_TRUE(line.IsRInSet());
    EXPECT_EQ(line.GetItem(7), CString());
    // Field -2 would be item -1, the first index below the items; field -1 would still reach the
    // kind.
    EXPECT_EQ(line.GetField(-2), CString());

    const CPbzJobLine bare = Parsed(L"BS0000011000LAO");
    EXPECT_EQ(bare.GetItemCount(), 5);
    EXPECT_EQ(bare.GetAsString().GetLength(), 15);
    EXPECT_FALSE(bare.IsRInSet());
}

TEST(PbzJobLineTest, HeadLineItems)
{
    const CPbzJobLine line = Parsed(HeadLine(65000, L"322150", L"\\||/"));
    ASSERT_EQ(line.GetItemCount(), 13);
    // The items hold 65 of the 69 characters. The fixed characters in columns 16, 23, 34 and 38
    // are dropped, while the S of S0000 stays in its item.
    const wchar_t* aItems[] = {L"S",    L"JOB1  ", L"7    ", L"0012",  L"322150",     L"00",        L"\\||/",
                               L"0000", L"001",    L"65000", L"S0000", L"EV1       ", L"PROFILNAME"};
    for (long i = 0; i < 13; ++i)
        EXPECT_EQ(line.GetItem(i), CString(aItems[i])) << i;
    EXPECT_TRUE(line.IsHeader());
    EXPECT_EQ(line.GetItem(-1), CString());
    EXPECT_EQ(line.GetField(12), CString());
    EXPECT_EQ(line.GetField(11), CString(L"PROFILNAME"));
    EXPECT_EQ(line.GetFixingPos(), 0);
    CString strTurned = HeadLine();
    // Column 25 is the second digit of item 5, so 00 becomes 05 and the fixing position reads 5.
    strTurned.SetAt(25, L'5');
    EXPECT_EQ(Parsed(strTurned).GetFixingPos(), 5);
}

// Each kind of line has its count of items, and an item past them is empty: a head line 13, a machining
// line its kind, code and four columns and one per measure, a comment line its star and its text, a
// rejected text its kind alone.
TEST(PbzJobLineTest, ItemsOfEachKindOfLine)
{
    struct SCase
    {
        const char* pszName;
        CString strLine;
        std::vector<CString> vctItems;
    };
    // The bare star has two items, the second empty. GetItem returns the same empty text for an
    // index past the end, so only GetItemCount tells the two apart.
    const SCase aCases[] = {
        {"a comment", L"* Bohrung - ( 3 )", {L"*", L" Bohrung - ( 3 )"}},
        {"a bare star", L"*", {L"*", L""}},
        {"a machining line without measures", L"BS0000011000LAO", {L"B", L"000001", L"10", L"00", L"LAO"}},
        {"a machining line with two measures", L"BS0001230102RAOM00500M00020", {L"B", L"000123", L"01", L"02", L"RAO", L"00500", L"00020"}},
        {"a rejected text", L"X123", {L"0"}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const CPbzJobLine line = Parsed(c.strLine);
        ASSERT_EQ(line.GetItemCount(), static_cast<long>(c.vctItems.size()));
        for (size_t i = 0; i < c.vctItems.size(); ++i)
            EXPECT_EQ(line.GetItem(static_cast<long>(i)), c.vctItems[i]) << i;
        EXPECT_EQ(line.GetItem(static_cast<long>(c.vctItems.size())), CString());
    }
}

// A rejected text is an invalid line for every test but keeps its text, so a file is written back as it
// was read; the parser itself shows nothing (the file reader lists rejected lines once).
TEST(PbzJobLineTest, RejectedTextIsInvalidAndKeepsItsText)
{
    CScriptedUserInterfaceScope ui;
    // These fail for different reasons: no text, an unknown first character, a head line one
    // character short, and a count of 01 without its measure.
    for (const CString& strText : {CString(), CString(L"X123"), HeadLine().Left(68), CString(L"BS0000011001ARO"),
                                   CString(L"ERROR")}) {
        const CPbzJobLine line = Parsed(strText);
        EXPECT_TRUE(line.IsInvalid()) << strText;
        EXPECT_EQ(line.GetItemCount(), 1);
        EXPECT_EQ(line.GetItem(0), CString(L"0"));
        EXPECT_FALSE(line.IsHeader() || line.IsWorking() || line.IsComment());
        EXPECT_EQ(line.GetAsString(), strText);
        EXPECT_FALSE(line.IsEndHalfOf(1000));
        EXPECT_FALSE(line.IsRInSet());
        EXPECT_EQ(line.GetFixingPos(), 0);
    }
    EXPECT_TRUE(ui->GetMessages().empty());
    // A line that was never parsed is not invalid either, so a false IsInvalid alone does not
    // prove that the line has a kind.
    const CPbzJobLine never;
    EXPECT_EQ(never.GetAsString(), CString());
    EXPECT_FALSE(never.IsHeader() || never.IsWorking() || never.IsComment() || never.IsInvalid());
}

TEST(PbzJobLineTest, EndHalfOfTheBar)
{
    struct SCase
    {
        const wchar_t* pszStartCode;
        long lMeasure;
        int iLength;
        bool bEndHalf;
    };
    // With A the measure runs from the start of the bar, with E from its end. On 1001, LEO 500
    // lies at 1001 - 500 = 501, past the middle, and LEO 501 lies at 500, before it. A working
    // exactly in the middle, as 3000 of 6000, belongs to the start half.
    const SCase aCases[] = {
        {L"LAO", 500, 1001, false}, {L"LAO", 501, 1001, true},  {L"LEO", 500, 1001, true},
        {L"LEO", 501, 1001, false}, {L"ALO", 3000, 6000, false}, {L"OLE", 0, 6000, true},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Parsed(MacroLine(1, 1, c.pszStartCode, {c.lMeasure})).IsEndHalfOf(c.iLength), c.bEndHalf)
            << c.pszStartCode << " " << c.lMeasure;
    // Without measures the line counts as lying at 0.
    EXPECT_FALSE(Parsed(MacroLine(1, 1, L"ARO", {})).IsEndHalfOf(1000));
    // Measure 0 from the end is the far end of the bar, hence the end half.
    EXPECT_TRUE(Parsed(MacroLine(1, 1, L"ERO", {})).IsEndHalfOf(1000));
    EXPECT_FALSE(Parsed(L"* comment").IsEndHalfOf(1000));
}

TEST(PbzJobLineTest, CountOfACommentGroup)
{
    struct SCase
    {
        const wchar_t* pszText;
        long lCount;
    };
    // The number needs no brackets (*12) and an opened bracket need not close. Words in brackets
    // and a 0 are passed over, so (0) ( 4 ) gives 4; without a usable number the count is 0.
    const SCase aCases[] = {
        {L"* Entwaesserung - ( 3 )", 3},
        {L"* Bohrung (links) - ( 2 )", 2},
        {L"* Bohrung links", 0},
        {L"*12 Bohrungen", 12},
        {L"* (0) ( 4 )", 4},
        {L"* (x", 0},
        {L"* ( 7", 7},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Parsed(c.pszText).GetCountLineOfComment(), c.lCount) << CString(c.pszText);
    // Digits in a machining line are no count: anything but a comment gives 0 here.
    EXPECT_EQ(Parsed(MacroLine(1, 1, L"ARO", {3})).GetCountLineOfComment(), 0);
}
