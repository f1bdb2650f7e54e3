/*
 * Tests the workgroup lines in "pbzuser1" and the shared, reference-counted catalogue that holds
 * them. Loading sorts the lines by group, macro and table number and numbers them through from 1;
 * replacing the lines of the current group sorts and numbers the whole list again. The tests store
 * rows by SQL, take the catalogue with GetObjectW, choose a group with SetCurrentGroup where the
 * call depends on it, and compare short key texts. Others cover a failed save, the reference kept
 * by the hub, and how a measures text is split into numbers.
 */
#include "RulesDbFixture.h"

#include "dbi/DbiFaultInjector.h"
#include "eav/EavException.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/TarmexDBHandling.h"

namespace {

// A stored workgroup line: group, line, macro number, table number, description, measures text,
// reference point.
struct SLine
{
    long lGroup;
    long lLine;
    long lMakro;
    long lTable;
    // The defaults let a case give just the four numbers where the texts do not matter. SLine has
    // to stay an aggregate, because the tests fill it from braced lists.
    const wchar_t* pszDescription = L"";
    const wchar_t* pszMasse = L"";
    const wchar_t* pszReferencePoint = L"ROA";
};

// Builds a row for ChangeVektorPbzWorkgroups or IncludesEntry. The catalogue gives out line
// numbers itself after a change, so the cases can pass 0 for the line.
CPbzWorkgroupsData Row(const SLine& line)
{
    CPbzWorkgroupsData row(line.lGroup, line.lLine);
    row.SetMakroNumber(line.lMakro);
    row.SetTableNumber(line.lTable);
    row.SetDescription(line.pszDescription);
    row.SetMasse(line.pszMasse);
    row.SetReferencePoint(line.pszReferencePoint);
    return row;
}

// Rows as "group/line/makro/table".
std::vector<CString> Keys(const CTVector<CPbzWorkgroupsData>& vct)
{
    std::vector<CString> vctTexts;
    for (const CPbzWorkgroupsData& row : vct) {
        CString str;
        str.Format(L"%ld/%ld/%ld/%ld", row.GetGroupNumber(), row.GetLineNumber(), row.GetMakroNumber(),
                   row.GetTableNumber());
        vctTexts.push_back(str);
    }
    return vctTexts;
}

class PbzWorkgroupsTest : public CRulesDbTest
{
protected:
    // The parameters follow the column list of the statement and not the order of SLine: the
    // measures come right after the macro number and the table number comes last. A new column has
    // to be added in both places at the same position.
    static void Store(std::initializer_list<SLine> lines)
    {
        for (const SLine& line : lines)
            Execute(L"pbzuser1",
                    L"INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, "
                    L"QuantityMasses, ReferencePoint, TableNumber) VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
                    CDbiParams{line.pszDescription, line.lGroup, line.lLine, line.lMakro, line.pszMasse,
                               line.pszReferencePoint, line.lTable});
    }
    // Reads the table itself, in the order the rows were written, and not the catalogue's list.
    // The "|" between columns becomes "/", so "2|1|800|1" turns into "2/1/800/1" and can be
    // compared with the same kind of text as Keys gives.
    static std::vector<CString> StoredKeys()
    {
        std::vector<CString> vct;
        for (const CString& str : QueryRows(L"pbzuser1", L"SELECT GroupNumber, LineNumber, MakroNumber, TableNumber "
                                                         L"FROM Workgroups ORDER BY rowid")) {
            CString strKey = str;
            strKey.Replace(L"|", L"/");
            vct.push_back(strKey);
        }
        return vct;
    }
};

// Lines of a group come out in macro-number order, whatever their stored line numbers, and the line
// numbers run on over all groups.
TEST_F(PbzWorkgroupsTest, LoadSortsByGroupMakroAndTableAndRenumbers)
{
    Store({{2, 1, 800, 1}, {1, 2, 900, 1}, {1, 3, 700, 1}});
    CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();
    EXPECT_EQ(Keys(pGroups->GetDataOfAllGroupNumbers()),
              (std::vector<CString>{L"1/1/700/1", L"1/2/900/1", L"2/3/800/1"}));
    // The line numbers differ from the stored ones, yet nothing counts as changed.
    EXPECT_TRUE(pGroups->CompareVektorOldWithCurrent());
    // A cleared catalogue must not look like one with edits to save. The current group goes back
    // to 0, so it has to be chosen again afterwards.
    pGroups->Clear();
    EXPECT_TRUE(pGroups->CompareVektorOldWithCurrent());
    EXPECT_EQ(pGroups->GetCurrentGroup(), 0);
}

TEST_F(PbzWorkgroupsTest, ChangeReplacesTheCurrentGroupAndRenumbersAll)
{
    struct SCase
    {
        const char* pszName;
        const wchar_t* pszCurrent;
        std::vector<SLine> vctNew;
        std::vector<CString> vctExpected;
    };
    const SCase aCases[] = {
        {"group 1 replaced by one new row",
         L"1",
         {{1, 0, 750, 2}},
         {L"1/1/750/2", L"2/2/800/1", L"3/3/100/1"}},
        {"group 0 removes nothing and adds",
         L"0",
         {{2, 0, 50, 1}, {4, 0, 1, 1}},
         {L"1/1/700/1", L"1/2/900/1", L"2/3/50/1", L"2/4/800/1", L"3/5/100/1", L"4/6/1/1"}},
        {"rows of another group go where their keys put them",
         L"3",
         {{1, 0, 800, 1}},
         {L"1/1/700/1", L"1/2/800/1", L"1/3/900/1", L"2/4/800/1"}},
    };
    // Stored once for all the cases: a change stays in memory until Save, so the table keeps these
    // four rows.
    Store({{2, 1, 800, 1}, {1, 2, 900, 1}, {1, 3, 700, 1}, {3, 4, 100, 1}});
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();
        pGroups->Clear();
        pGroups->LoadData();
        // Has to come after Clear, which would set the group back to 0.
        pGroups->SetCurrentGroup(c.pszCurrent);
        CTVector<CPbzWorkgroupsData> vctNew;
        for (const SLine& line : c.vctNew)
            vctNew.Add(Row(line));
        pGroups->ChangeVektorPbzWorkgroups(vctNew);
        EXPECT_EQ(Keys(pGroups->GetDataOfAllGroupNumbers()), c.vctExpected);
        EXPECT_FALSE(pGroups->CompareVektorOldWithCurrent());
        CPbzWorkgroups::DeleteObject();
    }
}

TEST_F(PbzWorkgroupsTest, QueriesAnswerPerGroupAndRange)
{
    // The stored line numbers are all 0, so the numbers 1 to 4 in the expected keys come from
    // loading. Group 3 has two descriptions, and the answers per group use its first line, macro
    // 10 with "Drei".
    Store({{3, 0, 10, 1, L"Drei"}, {3, 0, 20, 1, L"Drei b"}, {5, 0, 10, 1, L"Fünf"}, {6, 0, 10, 1, L"Sechs"}});
    CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();

    EXPECT_EQ(pGroups->GetAllGroupNumbers(), (CTVector<CString>{L"3", L"5", L"6"}));
    EXPECT_EQ(pGroups->GetAllGroupsWithDescription(), (CTVector<CString>{L"3 : Drei", L"5 : Fünf", L"6 : Sechs"}));
    EXPECT_EQ(pGroups->GetGroupWithDescription(3), CString(L"3 : Drei"));
    EXPECT_EQ(pGroups->GetGroupWithDescription(4), CString());
    EXPECT_EQ(pGroups->GetGroupWithDescription(0), CString());

    struct SRange
    {
        long lFrom;
        long lTo;
        std::vector<CString> vctRows;
        std::vector<CString> vctFirstRows;
    };
    // Both ends belong to the range, so 5..5 gives group 5, and 1..5 takes groups 3 and 5 although
    // 1 does not exist. A range turned round, 6..5, is empty. vctFirstRows holds one line per
    // group, which is why 3/2/20/1 is missing there.
    const SRange aRanges[] = {
        {5, 5, {L"5/3/10/1"}, {L"5/3/10/1"}},
        {6, 5, {}, {}},
        {1, 5, {L"3/1/10/1", L"3/2/20/1", L"5/3/10/1"}, {L"3/1/10/1", L"5/3/10/1"}},
    };
    for (const SRange& r : aRanges) {
        SCOPED_TRACE(testing::Message() << r.lFrom << ".." << r.lTo);
        EXPECT_EQ(Keys(pGroups->GetDataOfGroupRange(r.lFrom, r.lTo)), r.vctRows);
        EXPECT_EQ(Keys(pGroups->GetDataOfGroupRangeAndDescription(r.lFrom, r.lTo)), r.vctFirstRows);
    }
    EXPECT_EQ(Keys(pGroups->GetDataOfAllGroupAndDescription()),
              (std::vector<CString>{L"3/1/10/1", L"5/3/10/1", L"6/4/10/1"}));

    pGroups->SetCurrentGroup(L"3");
    EXPECT_EQ(Keys(pGroups->GetDataOfCurrentGroupNumber()), (std::vector<CString>{L"3/1/10/1", L"3/2/20/1"}));
    EXPECT_EQ(pGroups->GetDataOfGroupNumber(6).GetDescription(), CString(L"Sechs"));
    // A group without lines gives a default row and no error, so a caller has to tell from the
    // content that nothing was found.
    EXPECT_TRUE(pGroups->GetDataOfGroupNumber(7).IsAllEqual(CPbzWorkgroupsData()));
}

TEST_F(PbzWorkgroupsTest, IncludesEntryLooksAtTheCurrentGroupOnly)
{
    Store({{1, 0, 10, 2, L"x", L"M,100", L"ROA"}, {2, 0, 20, 1, L"y", L"M,200", L"LUE"}});
    CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();
    pGroups->SetCurrentGroup(L"1");
    struct SCase
    {
        const char* pszName;
        SLine line;
        bool bIncluded;
    };
    // The first case has group 9 and still matches, because the group searched is the current one
    // and not the row's own. The second equals a stored row in full, but that row lies in group 2
    // while group 1 is current. The last three each change one compared value.
    const SCase aCases[] = {
        {"same macro, table, point and measures; other description and line",
         {9, 7, 10, 2, L"other", L"M,100", L"ROA"},
         true},
        {"a row of another group only", {2, 0, 20, 1, L"y", L"M,200", L"LUE"}, false},
        {"other measures", {1, 0, 10, 2, L"x", L"M,101", L"ROA"}, false},
        {"other reference point", {1, 0, 10, 2, L"x", L"M,100", L"LOA"}, false},
        {"other table", {1, 0, 10, 3, L"x", L"M,100", L"ROA"}, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CPbzWorkgroupsData row = Row(c.line);
        EXPECT_EQ(pGroups->IncludesEntry(row), c.bIncluded);
    }
}

TEST_F(PbzWorkgroupsTest, SaveWritesTheRenumberedRowsAndAFailureKeepsTheOldOnes)
{
    Store({{2, 1, 800, 1}, {1, 2, 900, 1}, {1, 3, 700, 1}});
    CPbzWorkgroups* pGroups = CPbzWorkgroups::GetObjectW();
    pGroups->SetCurrentGroup(L"2");
    pGroups->ChangeVektorPbzWorkgroups({Row({2, 0, 300, 1}), Row({2, 0, 100, 1})});
    {
        // The fault strikes the third write, when part of the save has already gone through. The
        // block ends the injector's life before the second Save, which has to succeed.
        CDbiFaultInjector fault(3);
        EXPECT_THROW(pGroups->Save(), CEavException);
    }
    // Even the old, unsorted line numbers are back, so nothing of the failed save stayed. The edit
    // itself is still in memory, which lets the next Save succeed without repeating it.
    EXPECT_EQ(StoredKeys(), (std::vector<CString>{L"2/1/800/1", L"1/2/900/1", L"1/3/700/1"}));
    EXPECT_FALSE(pGroups->CompareVektorOldWithCurrent());

    pGroups->Save();
    EXPECT_EQ(StoredKeys(), (std::vector<CString>{L"1/1/700/1", L"1/2/900/1", L"2/3/100/1", L"2/4/300/1"}));
    EXPECT_TRUE(pGroups->CompareVektorOldWithCurrent());
}

TEST_F(PbzWorkgroupsTest, TheHubHoldsOneReferenceAcrossItsCleanUp)
{
    Store({{1, 1, 10, 1}});
    CPbzWorkgroups* pOwn = CPbzWorkgroups::GetObjectW(); // the host's own reference
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    EXPECT_EQ(pHub->GetObjectPbzWorkgroups(), pOwn);
    EXPECT_EQ(pHub->GetObjectPbzWorkgroups(), pOwn);
    // One reference is the test's own and one the hub's. The second request to the hub hands out
    // the same pointer without counting again, otherwise this would be 3.
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 2);

    // The clean-up gives the hub's reference back and sets its pointer to null. The object lives
    // on through pOwn, and the next request takes a new reference.
    pHub->ClearTarmexDBHandling();
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 1);
    EXPECT_EQ(CTarmexDBHandling::s_pPbzWorkgroups, nullptr);
    EXPECT_EQ(CTarmexDBHandling::GetObjectW()->GetObjectPbzWorkgroups(), pOwn); // the same, still alive
    EXPECT_EQ(CPbzWorkgroups::GetReferenceCount(), 2);
}

TEST_F(PbzWorkgroupsTest, MasseGivesAtMostTheQuantityOfMeasuresAfterTheFirstComma)
{
    struct SCase
    {
        const wchar_t* pszMasse;
        long lQuantity;
        std::map<long, long> mapExpected;
    };
    // Whatever stands before the first comma is skipped, even a number, so "100,250" gives only
    // 250. The pieces after it are numbered from 1 until the quantity or the text runs out. An
    // empty or non-numeric piece still takes its place, with 0: ",5," gives 5 and 0 but no third
    // entry.
    const SCase aCases[] = {
        {L",100,250,300", 2, {{1, 100}, {2, 250}}},
        {L"M,10,20,30,40,50", 3, {{1, 10}, {2, 20}, {3, 30}}},
        {L"100,250", 2, {{1, 250}}},
        {L"100", 3, {}},
        {L"", 3, {}},
        {L",5,", 3, {{1, 5}, {2, 0}}},
        {L",-7,x", 2, {{1, -7}, {2, 0}}},
        {L",1,2", 0, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszMasse).ToUtf8());
        CPbzWorkgroupsData row;
        row.SetMasse(c.pszMasse);
        EXPECT_EQ(row.GetMasses(c.lQuantity), c.mapExpected);
    }
}

} // namespace
