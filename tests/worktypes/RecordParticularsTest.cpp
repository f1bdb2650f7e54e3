// What each work-type record of types 1 to 10 does differently: its defaults, which columns identify
// it and order it, its SELECT text, its backup defaults, its dump and its find by key.

#include "WorkTypeTestSupport.h"
#include "eav/DataTransfer.h"
#include "eav/SerialClasses.h"
#include "support/TestRulesDatabase.h"
#include "worktypes/WorkType2Set.h"
#include "worktypes/WorkType6Set.h"
#include "worktypes/WorkType10AData.h"
#include "worktypes/WorkType10BData.h"
#include "worktypes/WorkType10Data.h"
#include "worktypes/WorkType1AData.h"
#include "worktypes/WorkType1BData.h"
#include "worktypes/WorkType1Data.h"
#include "worktypes/WorkType2Data.h"
#include "worktypes/WorkType3Data.h"
#include "worktypes/WorkType4AData.h"
#include "worktypes/WorkType4BData.h"
#include "worktypes/WorkType4Data.h"
#include "worktypes/WorkType5AData.h"
#include "worktypes/WorkType5BData.h"
#include "worktypes/WorkType5Data.h"
#include "worktypes/WorkType6AData.h"
#include "worktypes/WorkType6BData.h"
#include "worktypes/WorkType6Data.h"
#include "worktypes/WorkType7Data.h"
#include "worktypes/WorkType8Data.h"
#include "worktypes/WorkType9AData.h"
#include "worktypes/WorkType9BData.h"
#include "worktypes/WorkType9Data.h"

#include <functional>
#include <regex>

namespace {

// Builds a record from a seed record with one column set to another value (by column name).
template <class TRecord>
TRecord WithColumn(TRecord record, const wchar_t* pszColumn, const CDbiValue& value)
{
    const int iColumn = TRecord::GetColumns().IndexOf(pszColumn);
    EXPECT_GE(iColumn, 0) << CString(pszColumn);
    if (iColumn >= 0)
        TRecord::GetColumns().GetColumns()[static_cast<size_t>(iColumn)].SetValue(record, value);
    return record;
}

struct SComparison
{
    bool bEqual;    // operator==
    bool bLess;     // first < second
    bool bGreater;  // second < first
    bool bAllEqual; // IsAllEqual
};

// How two records that differ only in one column compare: the column's value 1 against value 2.
template <class TRecord>
SComparison CompareDifferingIn(const wchar_t* pszColumn, const CDbiValue& first, const CDbiValue& second)
{
    const TRecord base = MakeDistinctRecord<TRecord>(3);
    const TRecord a = WithColumn(base, pszColumn, first);
    const TRecord b = WithColumn(base, pszColumn, second);
    return {a == b, a < b, b < a, a.IsAllEqual(b)};
}

struct SComparisonCase
{
    const char* pszRecord;
    const wchar_t* pszColumn;
    std::function<SComparison(const wchar_t*, const CDbiValue&, const CDbiValue&)> fnCompare;
    CDbiValue first;
    CDbiValue second;
    SComparison expected;
};

const SComparisonCase s_aComparisonCases[] = {
    // Measures and Type do not identify a work-type-2 row.
    {"WorkType2", L"Mass7", CompareDifferingIn<CPbzWorkType2Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType2", L"Type", CompareDifferingIn<CPbzWorkType2Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType2", L"Article", CompareDifferingIn<CPbzWorkType2Data>, L"ABC", L"abc", {false, true, false, false}},
    {"WorkType2", L"PanelVent", CompareDifferingIn<CPbzWorkType2Data>, 1L, 2L, {false, true, false, false}},
    // Texts compare ordinally and case-sensitively.
    {"WorkType2", L"ReferencPoint", CompareDifferingIn<CPbzWorkType2Data>, L"abc", L"ABC", {false, false, true, false}},
    {"WorkType1A", L"Type", CompareDifferingIn<CPbzWorkType1AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType1A", L"Type2", CompareDifferingIn<CPbzWorkType1AData>, L"x", L"y", {true, false, false, false}},
    {"WorkType1A", L"Mass2", CompareDifferingIn<CPbzWorkType1AData>, L"x", L"y", {false, true, false, false}},
    {"WorkType1B", L"Description", CompareDifferingIn<CPbzWorkType1BData>, L"x", L"y", {true, false, false, false}},
    // Work type 3 identifies rows by two columns that its order leaves out.
    {"WorkType3", L"BottomRailDoor", CompareDifferingIn<CPbzWorkType3Data>, 1L, 2L, {false, false, false, false}},
    {"WorkType3", L"DoorMiddleCut", CompareDifferingIn<CPbzWorkType3Data>, 1L, 2L, {false, false, false, false}},
    {"WorkType3", L"Mass2", CompareDifferingIn<CPbzWorkType3Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType3", L"Mass1", CompareDifferingIn<CPbzWorkType3Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType4A", L"Type", CompareDifferingIn<CPbzWorkType4AData>, 1L, 2L, {true, false, false, false}},
    {"WorkType4B", L"PanelVent", CompareDifferingIn<CPbzWorkType4BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType4B", L"Mass2", CompareDifferingIn<CPbzWorkType4BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType5B", L"ProfileFaceFitted", CompareDifferingIn<CPbzWorkType5BData>, 1L, 2L, {false, true, false, false}},
    {"WorkType6A", L"Position", CompareDifferingIn<CPbzWorkType6AData>, 1.5, 1.25, {false, false, true, false}},
    {"WorkType6A", L"Mass1", CompareDifferingIn<CPbzWorkType6AData>, L"1", L"2", {true, false, false, false}},
    {"WorkType6B", L"BoltOffset", CompareDifferingIn<CPbzWorkType6BData>, 1.0, 2.0, {true, false, false, false}},
    {"WorkType7", L"Article", CompareDifferingIn<CPbzWorkType7Data>, L"A", L"B", {true, false, false, false}},
    {"WorkType7", L"LfdNr", CompareDifferingIn<CPbzWorkType7Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType8", L"Mass3", CompareDifferingIn<CPbzWorkType8Data>, L"1", L"2", {false, true, false, false}},
    {"WorkType8", L"Mass4", CompareDifferingIn<CPbzWorkType8Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType9B", L"Mass1", CompareDifferingIn<CPbzWorkType9BData>, L"1", L"2", {true, false, false, false}},
    {"WorkType9B", L"Mass2", CompareDifferingIn<CPbzWorkType9BData>, L"1", L"2", {false, true, false, false}},
    {"WorkType10B", L"LockType", CompareDifferingIn<CPbzWorkType10BData>, 1L, 2L, {false, true, false, false}},
    // The joined records: one article is one rule, whatever the working; only 6 and 9 ignore the
    // work number in IsAllEqual.
    {"WorkType1", L"WorkNumber", CompareDifferingIn<CPbzWorkType1Data>, 1L, 2L, {false, true, false, false}},
    {"WorkType4", L"WorkNumber", CompareDifferingIn<CPbzWorkType4Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType4", L"Mass5", CompareDifferingIn<CPbzWorkType4Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType5", L"WorkNumber", CompareDifferingIn<CPbzWorkType5Data>, 1L, 2L, {true, false, false, false}},
    {"WorkType6", L"WorkNumber", CompareDifferingIn<CPbzWorkType6Data>, 1L, 2L, {true, false, false, true}},
    {"WorkType6", L"Description", CompareDifferingIn<CPbzWorkType6Data>, L"1", L"2", {true, false, false, false}},
    {"WorkType9", L"WorkNumber", CompareDifferingIn<CPbzWorkType9Data>, 1L, 2L, {true, false, false, true}},
    {"WorkType10", L"WorkNumber", CompareDifferingIn<CPbzWorkType10Data>, 1L, 2L, {true, false, false, false}},
};

TEST(WorkTypeRecord, IdentityAndOrderColumns)
{
    for (const SComparisonCase& testCase : s_aComparisonCases) {
        const SComparison result = testCase.fnCompare(testCase.pszColumn, testCase.first, testCase.second);
        const std::string strWhat = std::string(testCase.pszRecord) + "." + CString(testCase.pszColumn).ToUtf8();
        EXPECT_EQ(testCase.expected.bEqual, result.bEqual) << strWhat << " ==";
        EXPECT_EQ(testCase.expected.bLess, result.bLess) << strWhat << " <";
        EXPECT_EQ(testCase.expected.bGreater, result.bGreater) << strWhat << " > ";
        EXPECT_EQ(testCase.expected.bAllEqual, result.bAllEqual) << strWhat << " IsAllEqual";
    }
}

TEST(WorkTypeRecord, OrderTakesItsColumnsInTheirOwnSequence)
{
    // Work type 2 orders DoubleVentDoor and PanelVent after TableNumber, though they come first in the
    // table; work type 10B orders LockType last.
    CPbzWorkType2Data a;
    CPbzWorkType2Data b;
    a.SetDoubleVentDoor(1);
    a.SetTableNumber(2);
    b.SetDoubleVentDoor(2);
    b.SetTableNumber(1);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);

    CPbzWorkType10BData c(1, 1, 1, L"", 1, 1, 2);
    CPbzWorkType10BData d(1, 2, 1, L"", 1, 1, 1);
    EXPECT_TRUE(d < c) << "WorkNumber decides before LockType";
}

template <class TRecord>
void CheckDefaultIsInit(const char* pszRecord)
{
    TRecord fresh;
    TRecord reset = MakeDistinctRecord<TRecord>(5);
    EXPECT_FALSE(reset.IsAllEqual(fresh)) << pszRecord;
    reset.Init();
    EXPECT_TRUE(reset.IsAllEqual(fresh)) << pszRecord;
    TRecord copy(reset);
    EXPECT_TRUE(copy.IsAllEqual(fresh)) << pszRecord;
}

TEST(WorkTypeRecord, DefaultConstructedEqualsInit)
{
    CheckDefaultIsInit<CPbzWorkType1AData>("1A");
    CheckDefaultIsInit<CPbzWorkType1BData>("1B");
    CheckDefaultIsInit<CPbzWorkType1Data>("1");
    CheckDefaultIsInit<CPbzWorkType2Data>("2");
    CheckDefaultIsInit<CPbzWorkType3Data>("3");
    CheckDefaultIsInit<CPbzWorkType4AData>("4A");
    CheckDefaultIsInit<CPbzWorkType4BData>("4B");
    CheckDefaultIsInit<CPbzWorkType4Data>("4");
    CheckDefaultIsInit<CPbzWorkType5AData>("5A");
    CheckDefaultIsInit<CPbzWorkType5BData>("5B");
    CheckDefaultIsInit<CPbzWorkType5Data>("5");
    CheckDefaultIsInit<CPbzWorkType6AData>("6A");
    CheckDefaultIsInit<CPbzWorkType6BData>("6B");
    CheckDefaultIsInit<CPbzWorkType6Data>("6");
    CheckDefaultIsInit<CPbzWorkType7Data>("7");
    CheckDefaultIsInit<CPbzWorkType8Data>("8");
    CheckDefaultIsInit<CPbzWorkType9AData>("9A");
    CheckDefaultIsInit<CPbzWorkType9BData>("9B");
    CheckDefaultIsInit<CPbzWorkType9Data>("9");
    CheckDefaultIsInit<CPbzWorkType10AData>("10A");
    CheckDefaultIsInit<CPbzWorkType10BData>("10B");
    CheckDefaultIsInit<CPbzWorkType10Data>("10");
}

TEST(WorkTypeRecord, NonZeroDefaults)
{
    const CPbzWorkType2Data two;
    EXPECT_EQ(30404, two.GetDoubleVentDoor());
    EXPECT_EQ(30404, two.GetPanelVent());
    const CPbzWorkType2Data given(L"A", 1, 2, 3, 30406, 30404, 5, 6, L"AOL", 7, 8);
    EXPECT_EQ(30406, given.GetDoubleVentDoor());
    EXPECT_EQ(30404, given.GetPanelVent());
    EXPECT_EQ(0, given.GetType());

    EXPECT_EQ(30404, CPbzWorkType10BData().GetLockType());
    EXPECT_EQ(30406, CPbzWorkType10BData(1, 30406, 2, L"", 3, 4, 5).GetLockType());
    EXPECT_EQ(0, CPbzWorkType10Data().GetLockType());
    EXPECT_EQ(0, CPbzWorkType6AData().GetProfileFaceFitted());
}

TEST(WorkTypeRecord, WorkType3ValueConstructorHoldsItsFourteenColumns)
{
    const CPbzWorkType3Data record(L"ART", 1, 2, 3, 4, 5, L"M2", 6, 7, 8, 9, L"EUL", 10, 11);
    CPbzWorkType3Data expected;
    expected.SetArticle(L"ART");
    expected.SetDoorRail(1);
    expected.SetDoubleVentDoor(2);
    expected.SetBottomRailDoor(3);
    expected.SetDoorMiddleCut(4);
    expected.SetMacro(5);
    expected.SetMass2(L"M2");
    expected.SetOpeningDirection(6);
    expected.SetProfileFaceFitted(7);
    expected.SetPanelVent(8);
    expected.SetPBZUseCaseID(9);
    expected.SetReferencPoint(L"EUL");
    expected.SetSystem(10);
    expected.SetTableNumber(11);
    EXPECT_TRUE(record.IsAllEqual(expected));
}

// A backup entry without one member: the record loads the member's backup default.
template <class TRecord>
TRecord LoadWithout(TRecord record, const char* pszMember)
{
    CEavSerialize store(true);
    store.WriteObject("ROW", record);
    std::string strXml = store.GetXmlText();
    const std::regex entry("<" + std::string(pszMember) + "[ >][^<]*</" + std::string(pszMember) + ">");
    const std::string strStripped = std::regex_replace(strXml, entry, "");
    EXPECT_NE(strXml, strStripped) << pszMember;
    CEavSerialize load(false);
    load.LoadXmlText(strStripped, L"stripped backup");
    std::unique_ptr<TRecord> pRecord = load.ReadObjectAs<TRecord>("ROW");
    return pRecord ? *pRecord : TRecord();
}

TEST(WorkTypeRecord, BackupEntryWithoutAMemberLoadsItsBackupDefault)
{
    TarmexRegisterSerialClasses();
    CPbzWorkType2Data two = MakeDistinctRecord<CPbzWorkType2Data>(1);
    EXPECT_EQ(0, LoadWithout(two, "m_lDoubleVentDoor").GetDoubleVentDoor()) << "not the Init default 30404";
    EXPECT_EQ(0, LoadWithout(two, "m_lPanelVent").GetPanelVent());
    EXPECT_TRUE(LoadWithout(two, "m_strMass3").GetMass3().IsEmpty());
    CPbzWorkType6AData six = MakeDistinctRecord<CPbzWorkType6AData>(1);
    EXPECT_EQ(30404, LoadWithout(six, "m_lProfileFaceFitted").GetProfileFaceFitted());
    EXPECT_EQ(0.0, LoadWithout(six, "m_dPosition").GetPosition());
    CPbzWorkType10BData ten = MakeDistinctRecord<CPbzWorkType10BData>(1);
    EXPECT_EQ(0, LoadWithout(ten, "m_lLockType").GetLockType()) << "not the Init default 30404";
}

TEST(WorkTypeRecord, EveryTableRecordIsRegisteredUnderItsClassName)
{
    TarmexRegisterSerialClasses();
    for (const wchar_t* pszClass :
         {L"CPbzWorkType1AData", L"CPbzWorkType1BData", L"CPbzWorkType2Data", L"CPbzWorkType3Data",
          L"CPbzWorkType4AData", L"CPbzWorkType4BData", L"CPbzWorkType5AData", L"CPbzWorkType5BData",
          L"CPbzWorkType6AData", L"CPbzWorkType6BData", L"CPbzWorkType7Data", L"CPbzWorkType8Data",
          L"CPbzWorkType9AData", L"CPbzWorkType9BData", L"CPbzWorkType10AData", L"CPbzWorkType10BData"}) {
        std::unique_ptr<CEavSerializable> pObject = CEavSerialClasses::GetObjectW().CreateObject(pszClass);
        ASSERT_TRUE(pObject) << CString(pszClass);
        EXPECT_EQ(CString(pszClass), pObject->GetSerialClassName());
    }
    EXPECT_FALSE(CEavSerialClasses::GetObjectW().IsRegistered(L"CPbzWorkType1Data")) << "joined records go into no backup";
}

TEST(WorkTypeRecord, SelectTexts)
{
    struct SCase
    {
        CString strSelect;
        int iFieldCount;
        const wchar_t* pszExpected;
        int iExpectedCount;
    } aCases[] = {
        {CPbzWorkType1AData::GetColumns().GetSelectSql(), CPbzWorkType1AData::GetColumns().GetFieldCount(),
         L"SELECT Article, Mass1, Mass2, OpeningDirection, [System], [Type], Type2, WorkNumber FROM WorkType1A", 8},
        {CPbzWorkType1BData::GetColumns().GetSelectSql(), CPbzWorkType1BData::GetColumns().GetFieldCount(),
         L"SELECT Description, I_Side, InstallationType, Macro, Mass10, Mass11, Mass12, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, Profil_PBZ, ReferencPoint, TableNumber, WorkNumber FROM WorkType1B", 18},
        {CPbzWorkType2Data::GetColumns().GetSelectSql(), CPbzWorkType2Data::GetColumns().GetFieldCount(),
         L"SELECT Article, BottomRailDoor, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, "
         L"Mass7, Mass8, Mass9, OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID, ProfileFaceFitted, "
         L"ReferencPoint, [System], TableNumber, [Type] FROM WorkType2", 24},
        {CPbzWorkType3Data::GetColumns().GetSelectSql(), CPbzWorkType3Data::GetColumns().GetFieldCount(),
         L"SELECT Article, DoorRail, DoubleVentDoor, BottomRailDoor, DoorMiddleCut, Macro, Mass1, Mass10, Mass11, "
         L"Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, OpeningDirection, ProfileFaceFitted, "
         L"PanelVent, PBZUseCaseID, ReferencPoint, [System], TableNumber, [Type] FROM WorkType3", 26},
        {CPbzWorkType6AData::GetColumns().GetSelectSql(), CPbzWorkType6AData::GetColumns().GetFieldCount(),
         L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, "
         L"Mass9, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber FROM "
         L"WorkType6A", 21},
        {CPbzWorkType6BData::GetColumns().GetSelectSql(), CPbzWorkType6BData::GetColumns().GetFieldCount(),
         L"SELECT EDoorOpenerOffset, HandleOffsetYPassiveLeaf, LeverDoorHandleOutsideOffset, LockingPlateOffset, "
         L"TurningHandleOffset, [Type], WorkNumber, XCylinderOffset, YCylinderOffset, BoltOffset, LockBoltDistance, "
         L"LockHandleHeight FROM WorkType6B", 12},
        {CPbzWorkType10BData::GetColumns().GetSelectSql(), CPbzWorkType10BData::GetColumns().GetFieldCount(),
         L"SELECT InstallationType, LockType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, "
         L"Mass6, Mass7, Mass8, Mass9, ReferencPoint, [System], TableNumber, WorkNumber FROM WorkType10B", 19},
    };
    for (const SCase& testCase : aCases) {
        EXPECT_EQ(CString(testCase.pszExpected), testCase.strSelect);
        EXPECT_EQ(testCase.iExpectedCount, testCase.iFieldCount) << CString(testCase.pszExpected);
    }
    // The find statement of WorkType6A brackets Position in its column list as in its WHERE clause.
    EXPECT_EQ(CString(L"SELECT Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, "
                      L"Mass8, Mass9, PBZUseCaseID, [Position], ProfileFaceFitted, ReferencPoint, [System], TableNumber, "
                      L"WorkNumber FROM WorkType6A WHERE Article = ? AND Macro = ? AND Mass2 = ? AND PBZUseCaseID = ? "
                      L"AND [Position] = ? AND ProfileFaceFitted = ? AND ReferencPoint = ? AND [System] = ? AND "
                      L"TableNumber = ? AND WorkNumber = ?"),
              CPbzWorkType6AData::GetColumns().GetFindSql());
}

// The names in a record's dump, in order.
template <class TRecord>
std::vector<std::string> DumpedNames(TRecord record)
{
    CEavDataTransfer transfer;
    record.TransferContent(transfer);
    const std::string strXml = transfer.GetXmlText();
    std::vector<std::string> vct;
    const std::regex element("<(m_[A-Za-z0-9_]+)");
    for (auto it = std::sregex_iterator(strXml.begin(), strXml.end(), element); it != std::sregex_iterator(); ++it)
        vct.push_back((*it)[1]);
    return vct;
}

TEST(WorkTypeRecord, JoinedRecordsDumpTheirMembersInTheirOrder)
{
    const std::vector<std::string> vctOne = DumpedNames(CPbzWorkType1Data());
    const std::vector<std::string> vctOneExpected = {
        "m_strArticle", "m_strMass1", "m_strMass2", "m_strMass3", "m_strMass4", "m_strMass5", "m_strMass6",
        "m_strMass7", "m_strMass8", "m_strMass9", "m_strMass10", "m_strMass11", "m_strMass12",
        "m_lOpeningDirection", "m_lSystem", "m_lType", "m_lI_Side", "m_lInstallationType", "m_lMacro",
        "m_lProfil_PBZ", "m_strReferencPoint", "m_lTableNumber", "m_lWorkNumber"};
    EXPECT_EQ(vctOneExpected, vctOne);

    for (const auto& vctNames : {DumpedNames(CPbzWorkType6Data()), DumpedNames(CPbzWorkType9Data()),
                                 DumpedNames(CPbzWorkType10Data())}) {
        EXPECT_EQ(vctNames.end(), std::find(vctNames.begin(), vctNames.end(), "m_lWorkNumber"));
        const auto itMass2 = std::find(vctNames.begin(), vctNames.end(), "m_strMass2");
        const auto itMass10 = std::find(vctNames.begin(), vctNames.end(), "m_strMass10");
        EXPECT_TRUE(itMass2 < itMass10) << "measures in numeric order";
    }
    const std::vector<std::string> vctFour = DumpedNames(CPbzWorkType4Data());
    EXPECT_EQ(22u, vctFour.size());
    EXPECT_EQ("m_lWorkNumber", vctFour[2]);
    EXPECT_EQ("m_strMass1", vctFour[4]);
    EXPECT_EQ("m_strMass2", vctFour[5]);
}

class WorkTypeFind : public ::testing::Test
{
protected:
    CTestRulesDatabase m_database{false};
    CPbzDataBaseGuard m_guard;
};

TEST_F(WorkTypeFind, WorkType2FindsTheRowWhateverItsMacroReferencePointAndTableNumber)
{
    CPbzWorkType2Data row(L"DOOR 'A' AND B", 1, 4711, 3, 30404, 30406, 5, 6, L"AOL", 7, 8);
    row.SetMass1(L"H/2");
    AddRow<CPbzAdaptWorkType2Set>(row);

    CPbzAdaptWorkType2Set set;
    set.Open();
    EXPECT_TRUE(set.FindData(L"DOOR 'A' AND B", 1, 3, 30404, 30406, 5, 6, 7));
    EXPECT_TRUE(set.m_data.IsAllEqual(row)) << "the found row with its measures";
    EXPECT_FALSE(set.FindData(L"DOOR 'A' AND B", 1, 3, 30404, 30406, 5, 6, 8));
    EXPECT_FALSE(set.FindData(L"door 'a' and b", 1, 3, 30404, 30406, 5, 6, 7));
    EXPECT_FALSE(set.FindData(L"DOOR ", 1, 3, 30404, 30406, 5, 6, 7));
}

TEST_F(WorkTypeFind, WorkType6AMatchesItsDoublesExactly)
{
    const CPbzWorkType6AData row(L"LOCK", 1234.5678901, L"", 0, 12.3456789, 0, L"", 3.0000001, 2.0, 9);
    AddRow<CPbzAdaptWorkType6ASet>(row);
    CPbzAdaptWorkType6ASet set;
    EXPECT_TRUE(set.FindData(L"LOCK", 1234.5678901, L"", 0, 12.3456789, 0, L"", 3.0000001, 2.0, 9));
    EXPECT_FALSE(set.FindData(L"LOCK", 1234.57, L"", 0, 12.3457, 0, L"", 3.0, 2.0, 9));
}

} // namespace
