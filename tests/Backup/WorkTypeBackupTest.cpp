// The work-type backups: names, forms and registration of the thirty-six members, the export and load
// of their vectors, and the import of single-table and split members into the user's rules.

#include "Backup/Customization/TarmexPortingOption.h"
#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackups.h"
#include "TarmexLibrary.h"
#include "dbi/DirectSQL.h"
#include "eav/EavException.h"
#include "eav/SerialClasses.h"
#include "eav/Serialize.h"
#include "rulesdb/PbzDataBase.h"
#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every table of the member's rows in the database the switch names, in table order.
template <class TRecord, class TSet>
std::vector<TRecord> ReadTable()
{
    std::vector<TRecord> vct;
    TSet set;
    set.Open();
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        vct.push_back(set.m_data);
    set.Close();
    return vct;
}

template <class TSet, class TRecord>
void AddRow(const TRecord& row)
{
    TSet set;
    set.Open();
    set.AddNew();
    set.m_data = row;
    set.Update();
    set.Close();
}

// The member written from the maker's rules ("PBZ", standing in for the database a file was made of).
template <class TMember>
std::string ExportFromMakerRules()
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    TMember member;
    CEavSerialize store(true);
    store.WriteObject(member.GetBackupName().ToUtf8(), member);
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    return store.GetXmlText();
}

// Reads the member from a file's text as the door-fitting backup does: a new object re-created by its
// class name loads the class-wide rows and is deleted.
template <class TMember>
std::vector<CString> LoadFile(const std::string& strXml)
{
    CEavSerialize load(false);
    load.LoadXmlText(strXml, L"work-type test");
    TMember member;
    std::unique_ptr<TMember> pRead = load.ReadObjectAs<TMember>(member.GetBackupName().ToUtf8());
    EXPECT_TRUE(pRead != nullptr);
    return load.GetPassedOver();
}

template <class TMember>
void Import(bool bOverwrite)
{
    TMember member;
    CTVector<CString> vctNone;
    member.Import(vctNone, bOverwrite);
}

class CWorkTypeBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TarmexRegisterSerialClasses();
        CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
        CTarmexPortingOption::GetObjectW().SetPortingMode(0);
    }
    void TearDown() override
    {
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
        CTarmexPortingOption::GetObjectW().SetPortingMode(0);
        CTarmexWorkType2Backup().CleanImportList();
        CTarmexWorkType7Backup().CleanImportList();
        CTarmexWorkType10Backup().CleanImportList();
        CTarmexWorkType16Backup().CleanImportList();
        CTarmexWorkType18Backup().CleanImportList();
        CTarmexWorkType21Backup().CleanImportList();
        CTarmexWorkType6Backup().CleanImportList();
    }

    // Empties the lock rules (WorkType6A and 6B) of both rules databases and goes back to the maker's.
    static void ClearLockRules()
    {
        for (const wchar_t* pszDatabase : {L"PBZ", L"PBZUser2"}) {
            CDirectSQL sql;
            sql.Connect(pszDatabase);
            sql.Execute(L"DELETE FROM WorkType6A");
            sql.Execute(L"DELETE FROM WorkType6B");
        }
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    }

    CTestRulesDatabase m_db{false};
};

CPbzWorkType2Data Rule2(const wchar_t* pszArticle, long lMacro, long lTableNumber)
{
    CPbzWorkType2Data row;
    row.SetArticle(pszArticle);
    row.SetMacro(lMacro);
    row.SetTableNumber(lTableNumber);
    return row;
}

CPbzWorkType10AData Rule10A(const wchar_t* pszArticle, long lWorkNumber)
{
    CPbzWorkType10AData row;
    row.SetArticle(pszArticle);
    row.SetWorkNumber(lWorkNumber);
    return row;
}

CPbzWorkType10BData Rule10B(long lWorkNumber, long lMacro, long lTableNumber, const wchar_t* pszReferencPoint = L"")
{
    CPbzWorkType10BData row;
    row.SetWorkNumber(lWorkNumber);
    row.SetMacro(lMacro);
    row.SetTableNumber(lTableNumber);
    row.SetReferencPoint(pszReferencPoint);
    return row;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The family

TEST_F(CWorkTypeBackupTest, EveryMemberIsRegisteredUnderItsNameAndRecreatedByIt)
{
    const CTVector<long>& vctNumbers = TarmexWorkTypeBackupNumbers();
    ASSERT_EQ(36u, vctNumbers.size());
    std::set<CString> setDescriptions;
    for (long lWorkType : vctNumbers) {
        const CString strClass = L"CTarmexWorkType" + ToString(lWorkType) + L"Backup";
        SCOPED_TRACE(strClass.ToUtf8());
        std::unique_ptr<CEavSerializable> pObject = CEavSerialClasses::GetObjectW().CreateObject(strClass);
        ASSERT_TRUE(pObject != nullptr);
        EXPECT_EQ(strClass, pObject->GetSerialClassName());
        auto* pMember = dynamic_cast<CEavBackupClass*>(pObject.get());
        ASSERT_TRUE(pMember != nullptr);
        const CString strName = L"TARMEXWORKTYPE" + ToString(lWorkType);
        EXPECT_EQ(strName, pMember->GetBackupName());
        // A caption, or the backup name where there is none: never empty, never another member's.
        EXPECT_FALSE(pMember->GetBackupDescription().IsEmpty());
        EXPECT_TRUE(setDescriptions.insert(pMember->GetBackupDescription()).second);
        EXPECT_TRUE(pMember->GetImportList().empty());
    }
    EXPECT_EQ(L"TARMEXWORKTYPE100", CTarmexWorkType100Backup().GetBackupName());
}

TEST_F(CWorkTypeBackupTest, SplitMembersWriteTheirATableBeforeTheirBTable)
{
    const std::string strSingle = ExportFromMakerRules<CTarmexWorkType14Backup>();
    EXPECT_NE(std::string::npos, strSingle.find("TARMEXWORKTYPE14DATA"));
    const std::string strSplit = ExportFromMakerRules<CTarmexWorkType10Backup>();
    const size_t nA = strSplit.find("TARMEXWORKTYPE10ADATA");
    const size_t nB = strSplit.find("TARMEXWORKTYPE10BDATA");
    ASSERT_NE(std::string::npos, nA);
    ASSERT_NE(std::string::npos, nB);
    EXPECT_LT(nA, nB);
}

TEST(CTarmexWorkTypeHelperTest, DescriptionsAreCaptionsMadeUniqueAndNeverEmpty)
{
    const CTarmexWorkTypeHelper helper({{10, L"Bolzen"}, {2, L"Griff"}, {3, L"Griff"}, {2, L"griff"}});
    const CTVector<long> vctMembers = {2, 3, 10, 11};
    EXPECT_EQ(L"Bolzen", helper.GetBackupDescription(10, L"TARMEXWORKTYPE10", vctMembers));
    // Two members share a caption: each gets its number.
    EXPECT_EQ(L"Griff (2)", helper.GetBackupDescription(2, L"TARMEXWORKTYPE2", vctMembers));
    EXPECT_EQ(L"Griff (3)", helper.GetBackupDescription(3, L"TARMEXWORKTYPE3", vctMembers));
    EXPECT_EQ(L"TARMEXWORKTYPE11", helper.GetBackupDescription(11, L"TARMEXWORKTYPE11", vctMembers));
    // The first pair of a number listed twice: the caption that sorts first.
    EXPECT_EQ(L"Griff", helper.GetDescrByWorkTypeID(2));
    EXPECT_EQ(L"", helper.GetDescrByWorkTypeID(99));
}

// ---------------------------------------------------------------------------------------------------
// Export and load

TEST_F(CWorkTypeBackupTest, LoadPutsEveryRowAtThePositionItsNameGives)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"ArtAlpha", 1, 1));
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"ArtBravo", 2, 2));
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"ArtCharlie", 3, 3));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType2Backup>();
    // Written from the last row to the first.
    const size_t n3 = strXml.find("ArtCharlie"), n2 = strXml.find("ArtBravo"), n1 = strXml.find("ArtAlpha");
    ASSERT_NE(std::string::npos, n1);
    EXPECT_LT(n3, n2);
    EXPECT_LT(n2, n1);

    EXPECT_TRUE(LoadFile<CTarmexWorkType2Backup>(strXml).empty());
    const auto& vctRows = CTarmexWorkType2Backup::GetImportRows();
    ASSERT_EQ(3u, vctRows.size());
    EXPECT_EQ(L"ArtAlpha", vctRows[0]->GetArticle());
    EXPECT_EQ(L"ArtBravo", vctRows[1]->GetArticle());
    EXPECT_EQ(L"ArtCharlie", vctRows[2]->GetArticle());

    // Element 2 missing: a hole in its place, the others where they were, and a fault noted.
    std::string strHoled = strXml;
    const std::string strElement = "TARMEXWORKTYPE2DATA_2";
    ASSERT_NE(std::string::npos, strHoled.find(strElement));
    for (size_t nPos = strHoled.find(strElement); nPos != std::string::npos; nPos = strHoled.find(strElement))
        strHoled.replace(nPos, strElement.size(), "TARMEXWORKTYPE2DATA_9");
    const std::vector<CString> vctFaults = LoadFile<CTarmexWorkType2Backup>(strHoled);
    EXPECT_FALSE(vctFaults.empty());
    ASSERT_EQ(3u, vctRows.size());
    EXPECT_EQ(L"ArtAlpha", vctRows[0]->GetArticle());
    EXPECT_EQ(nullptr, vctRows[1]);
    EXPECT_EQ(L"ArtCharlie", vctRows[2]->GetArticle());

    // An empty table: an empty store, the rows of the earlier read freed.
    EXPECT_TRUE(LoadFile<CTarmexWorkType7Backup>(ExportFromMakerRules<CTarmexWorkType7Backup>()).empty());
    EXPECT_TRUE(CTarmexWorkType7Backup::GetImportRows().empty());
}

// ---------------------------------------------------------------------------------------------------
// Import of a single-table member

TEST_F(CWorkTypeBackupTest, SingleImportPortsTheWrittenRowAndKeepsTheReadOne)
{
    struct SCase
    {
        long lMode, lMacro, lTableNumber, lWritten;
    };
    const SCase aCases[] = {{1, 120, 60, 760}, {1, 4999, 50, 750}, {1, 4999, 99, 799}, {1, 5000, 60, 60},
                            {1, 120, 49, 49},  {1, 120, 100, 100}, {0, 120, 60, 60}};
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    for (size_t i = 0; i < std::size(aCases); ++i)
        AddRow<CPbzAdaptWorkType2Set>(Rule2((L"Art" + ToString(static_cast<long>(i))).GetString(), aCases[i].lMacro,
                                            aCases[i].lTableNumber));
    LoadFile<CTarmexWorkType2Backup>(ExportFromMakerRules<CTarmexWorkType2Backup>());
    for (size_t i = 0; i < std::size(aCases); ++i) {
        SCOPED_TRACE(i);
        CDirectSQL sql;
        sql.Connect(L"PBZUser2");
        sql.Execute(L"DELETE FROM WorkType2");
        CTarmexPortingOption::GetObjectW().SetPortingMode(aCases[i].lMode);
        Import<CTarmexWorkType2Backup>(true);
        const auto vctRows = ReadTable<CPbzWorkType2Data, CPbzAdaptWorkType2Set>();
        ASSERT_EQ(std::size(aCases), vctRows.size());
        EXPECT_EQ(aCases[i].lWritten, vctRows[i].GetTableNumber());
        EXPECT_EQ(aCases[i].lTableNumber, CTarmexWorkType2Backup::GetImportRows()[i]->GetTableNumber());
    }
}

TEST_F(CWorkTypeBackupTest, SingleImportOverwritesOnlyWhenChosenAndAddsNothingTwice)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    CPbzWorkType2Data fileRow = Rule2(L"Griff", 120, 60);
    fileRow.SetReferencPoint(L"file");
    AddRow<CPbzAdaptWorkType2Set>(fileRow);
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"Neu", 7, 7));
    LoadFile<CTarmexWorkType2Backup>(ExportFromMakerRules<CTarmexWorkType2Backup>());
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);

    // The stored rule differs from the file's only in macro and reference point: member 2 finds it.
    CPbzWorkType2Data stored = Rule2(L"Griff", 300, 5);
    stored.SetReferencPoint(L"stored");
    AddRow<CPbzAdaptWorkType2Set>(stored);

    Import<CTarmexWorkType2Backup>(false);
    auto vctRows = ReadTable<CPbzWorkType2Data, CPbzAdaptWorkType2Set>();
    ASSERT_EQ(2u, vctRows.size());
    EXPECT_TRUE(vctRows[0].IsAllEqual(stored));
    EXPECT_EQ(L"Neu", vctRows[1].GetArticle());

    Import<CTarmexWorkType2Backup>(true);
    vctRows = ReadTable<CPbzWorkType2Data, CPbzAdaptWorkType2Set>();
    ASSERT_EQ(2u, vctRows.size());
    EXPECT_EQ(L"file", vctRows[0].GetReferencPoint());
    EXPECT_EQ(120, vctRows[0].GetMacro());
    EXPECT_EQ(760, vctRows[0].GetTableNumber());

    // The same file again, in either mode: nothing more.
    Import<CTarmexWorkType2Backup>(true);
    Import<CTarmexWorkType2Backup>(false);
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType2Data, CPbzAdaptWorkType2Set>()).size());
}

namespace {

// Member TMember, whose table is sought by LfdNr alone: a stored row of the file's running number is
// kept whole without overwrite and takes the file's row with it.
template <class TMember>
void CheckReplacedByLfdNr()
{
    using TRecord = typename TMember::Record;
    using TSet = CPbzAdaptWorkTypeSet<CDbiTableSet<TRecord>>;
    SCOPED_TRACE(TMember::SerialClassName().ToUtf8());
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    TRecord fileRow;
    fileRow.SetLfdNr(5);
    fileRow.SetArticle(L"Datei");
    fileRow.SetMacro(120);
    fileRow.SetTableNumber(60);
    AddRow<TSet>(fileRow);
    LoadFile<TMember>(ExportFromMakerRules<TMember>());
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);

    TRecord stored;
    stored.SetLfdNr(5);
    stored.SetArticle(L"Bestand");
    AddRow<TSet>(stored);
    Import<TMember>(false);
    auto vctRows = ReadTable<TRecord, TSet>();
    ASSERT_EQ(1u, vctRows.size());
    EXPECT_TRUE(vctRows[0].IsAllEqual(stored));
    Import<TMember>(true);
    vctRows = ReadTable<TRecord, TSet>();
    ASSERT_EQ(1u, vctRows.size());
    EXPECT_EQ(L"Datei", vctRows[0].GetArticle());
    EXPECT_EQ(760, vctRows[0].GetTableNumber());
    CTarmexPortingOption::GetObjectW().SetPortingMode(0);
    TMember().CleanImportList();
}

} // namespace

TEST_F(CWorkTypeBackupTest, RunningNumberMembersReplaceByLfdNrAndRowsHeldTwiceBothArrive)
{
    CheckReplacedByLfdNr<CTarmexWorkType7Backup>();
    CheckReplacedByLfdNr<CTarmexWorkType24Backup>();
    CheckReplacedByLfdNr<CTarmexWorkType51Backup>();
    CheckReplacedByLfdNr<CTarmexWorkType56Backup>();
    CheckReplacedByLfdNr<CTarmexWorkType100Backup>();

    // A file holding one rule twice: a restore into an empty table gives both back.
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"Doppelt", 1, 1));
    AddRow<CPbzAdaptWorkType2Set>(Rule2(L"Doppelt", 1, 1));
    LoadFile<CTarmexWorkType2Backup>(ExportFromMakerRules<CTarmexWorkType2Backup>());
    Import<CTarmexWorkType2Backup>(false);
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType2Data, CPbzAdaptWorkType2Set>().size()));
}

// ---------------------------------------------------------------------------------------------------
// Import of a split member

TEST_F(CWorkTypeBackupTest, SplitImportWritesARowsThenReplacesTheBRowsOfTheirNumbers)
{
    // The file: rule 4 with two B rows (one ported), rule 8 with none; a B row of a number without A row.
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Vier", 4));
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Acht", 8));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 4999, 50));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 4999, 99));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(9, 1, 1));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType10Backup>();

    // The target: rule 8 with a B row, rule 4 as the file's.
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Acht", 8));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(8, 3, 3));
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Vier", 4));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 2, 2));

    LoadFile<CTarmexWorkType10Backup>(strXml);
    CTarmexPortingOption::GetObjectW().SetPortingMode(1);
    Import<CTarmexWorkType10Backup>(true);
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType10AData, CPbzAdaptWorkType10ASet>().size()));
    const auto vctB = ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>();
    ASSERT_EQ(2u, vctB.size());
    EXPECT_EQ(4, vctB[0].GetWorkNumber());
    EXPECT_EQ(750, vctB[0].GetTableNumber());
    EXPECT_EQ(799, vctB[1].GetTableNumber());
    // The read rows keep their numbers.
    EXPECT_EQ(50, CTarmexWorkType10Backup::GetImportRowsB()[0]->GetTableNumber());

    // Imported again: nothing doubles.
    Import<CTarmexWorkType10Backup>(true);
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType10AData, CPbzAdaptWorkType10ASet>().size()));
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>().size()));
}

// A split rule's line counts every row its restore writes, its B rows with its A row: added into rules that lack
// the rule, found equal when restored again; where the stored rule of its number holds other B rows, a B row
// it held with the same values is found equal, one it held that the backup lacks is removed.
TEST_F(CWorkTypeBackupTest, ASplitRuleIsCountedByEveryRowItsRestoreWrites)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Vier", 4));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 4999, 120));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 4999, 130));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType10Backup>();
    LoadFile<CTarmexWorkType10Backup>(strXml);
    struct SCase
    {
        const char* pszName;
        std::vector<const wchar_t*> vctBefore; // statements on the user's rules before the restore
        const char* pszLine;
    };
    const SCase aCases[] = {
        {"into rules without it", {}, "restored: Zehn: 3 rows added"},
        {"again", {}, "unchanged: Zehn: 3 rows found equal"},
        {"its number holding other B rows",
         {L"DELETE FROM WorkType10B WHERE TableNumber = 130",
          L"INSERT INTO WorkType10B (WorkNumber, Macro, TableNumber, ReferencPoint) VALUES (4, 1, 1, '')"},
         "restored: Zehn: 1 row added, 1 removed (not in the backup), 2 found equal"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        {
            CDirectSQL sql;
            sql.Connect(L"PBZUser2");
            for (const wchar_t* pszStatement : c.vctBefore)
                sql.Execute(pszStatement);
        }
        CTarmexWorkType10Backup member;
        CTVector<CString> vctNone;
        member.Import(vctNone, true);
        EXPECT_EQ(member.GetOutcomes().at(CString()).Describe("Zehn"), c.pszLine);
        EXPECT_EQ(1u, (ReadTable<CPbzWorkType10AData, CPbzAdaptWorkType10ASet>().size()));
        EXPECT_EQ(2u, (ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>().size()));
    }
}

TEST_F(CWorkTypeBackupTest, SplitImportWithoutARowsWritesAndDeletesNothing)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 1, 1));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType10Backup>();
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(4, 2, 2));
    LoadFile<CTarmexWorkType10Backup>(strXml);
    Import<CTarmexWorkType10Backup>(true);
    const auto vctB = ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>();
    ASSERT_EQ(1u, vctB.size());
    EXPECT_EQ(2, vctB[0].GetMacro());
}

TEST_F(CWorkTypeBackupTest, AFileNumberATargetRuleKeepsTakesAFreshNumberWhereTheNextRestoreFindsIt)
{
    // The file: rule Y under 5 with its B row. The target: rule X under 5 with its B rows.
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Y", 5));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(5, 77, 1));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType10Backup>();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"X", 5));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(5, 11, 1));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(5, 12, 1));
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Z", 9));

    // Restored again, with either answer, the rule is found under the number the first restore gave it:
    // nothing is added, and its A row and B row are counted found equal.
    LoadFile<CTarmexWorkType10Backup>(strXml);
    int iRestore = 0;
    for (bool bOverwrite : {true, true, false}) {
        SCOPED_TRACE(testing::Message() << "restore " << ++iRestore << (bOverwrite ? " yes" : " no"));
        CTarmexWorkType10Backup member;
        CTVector<CString> vctNone;
        member.Import(vctNone, bOverwrite);
        const CEavRestoreOutcome& outcome = member.GetOutcomes().at(CString());
        EXPECT_EQ(iRestore == 1 ? 2 : 0, outcome.GetAdded());
        EXPECT_EQ(iRestore == 1 ? 0 : 2, outcome.GetEqual());
        const auto vctA = ReadTable<CPbzWorkType10AData, CPbzAdaptWorkType10ASet>();
        ASSERT_EQ(3u, vctA.size());
        EXPECT_EQ(L"Y", vctA[2].GetArticle());
        EXPECT_EQ(10, vctA[2].GetWorkNumber()); // one above the largest number of both tables
        const auto vctB = ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>();
        ASSERT_EQ(3u, vctB.size());
        EXPECT_EQ(5, vctB[0].GetWorkNumber());
        EXPECT_EQ(11, vctB[0].GetMacro());
        EXPECT_EQ(12, vctB[1].GetMacro());
        EXPECT_EQ(10, vctB[2].GetWorkNumber());
        EXPECT_EQ(77, vctB[2].GetMacro());
    }
}

TEST_F(CWorkTypeBackupTest, SixteenFindsARowDifferingInInstallationType)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    CPbzWorkType16AData fileRow;
    fileRow.SetArticle(L"A");
    fileRow.SetInstallationType(L"neu");
    fileRow.SetWorkNumber(3);
    AddRow<CPbzAdaptWorkType16ASet>(fileRow);
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType16Backup>();
    CPbzWorkType16AData stored(fileRow);
    stored.SetInstallationType(L"alt");
    AddRow<CPbzAdaptWorkType16ASet>(stored);
    LoadFile<CTarmexWorkType16Backup>(strXml);
    Import<CTarmexWorkType16Backup>(true);
    const auto vctA = ReadTable<CPbzWorkType16AData, CPbzAdaptWorkType16ASet>();
    ASSERT_EQ(1u, vctA.size());
    EXPECT_EQ(L"neu", vctA[0].GetInstallationType());
}

TEST_F(CWorkTypeBackupTest, VariantFormCutsTrimsAndPortsItsARowsAndKeepsEveryBRow)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    CPbzWorkType21AData a1;
    a1.SetArticle(L"  Links  ");
    a1.SetReferencPoint(L"RP  ");
    a1.SetMacro(5000);
    a1.SetTableNumber(55.9);
    a1.SetWorkNumber(1);
    CPbzWorkType21AData a2;
    a2.SetArticle(L"Rechts");
    a2.SetMacro(120);
    a2.SetTableNumber(60);
    a2.SetWorkNumber(2);
    AddRow<CPbzAdaptWorkType21ASet>(a1);
    AddRow<CPbzAdaptWorkType21ASet>(a2);
    CPbzWorkType21BData b;
    b.SetWorkNumber(2);
    b.SetDistance(L"eins");
    AddRow<CPbzAdaptWorkType21BSet>(b);
    b.SetDistance(L"zwei");
    AddRow<CPbzAdaptWorkType21BSet>(b);
    LoadFile<CTarmexWorkType21Backup>(ExportFromMakerRules<CTarmexWorkType21Backup>());

    CTarmexPortingOption::GetObjectW().SetPortingMode(1);
    Import<CTarmexWorkType21Backup>(false);
    const auto vctA = ReadTable<CPbzWorkType21AData, CPbzAdaptWorkType21ASet>();
    ASSERT_EQ(2u, vctA.size());
    EXPECT_EQ(L"  Links", vctA[0].GetArticle());
    EXPECT_EQ(L"RP", vctA[0].GetReferencPoint());
    EXPECT_EQ(55.0, vctA[0].GetTableNumber());
    EXPECT_EQ(760.0, vctA[1].GetTableNumber());
    const auto vctB = ReadTable<CPbzWorkType21BData, CPbzAdaptWorkType21BSet>();
    ASSERT_EQ(2u, vctB.size());
    EXPECT_EQ(L"eins", vctB[0].GetDistance());
    EXPECT_EQ(L"zwei", vctB[1].GetDistance());

    // Imported again: sought as written, so found, and nothing doubles.
    Import<CTarmexWorkType21Backup>(false);
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType21AData, CPbzAdaptWorkType21ASet>().size()));
    EXPECT_EQ(2u, (ReadTable<CPbzWorkType21BData, CPbzAdaptWorkType21BSet>().size()));
}

TEST_F(CWorkTypeBackupTest, VariantFormRefusesATableNumberNoLongHolds)
{
    const double aBad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300};
    for (double dBad : aBad) {
        CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"DELETE FROM WorkType6A");
        CPbzWorkType6AData a;
        a.SetArticle(L"A");
        a.SetWorkNumber(1);
        a.SetTableNumber(std::isnan(dBad) ? 1.0 : dBad);
        AddRow<CPbzAdaptWorkType6ASet>(a);
        LoadFile<CTarmexWorkType6Backup>(ExportFromMakerRules<CTarmexWorkType6Backup>());
        if (std::isnan(dBad))
            const_cast<CPbzWorkType6AData*>(CTarmexWorkType6Backup::GetImportRowsA()[0])->SetMacro(dBad);
        EXPECT_THROW(Import<CTarmexWorkType6Backup>(true), CEavException);
        EXPECT_EQ(0u, (ReadTable<CPbzWorkType6AData, CPbzAdaptWorkType6ASet>().size()));
    }
}

TEST_F(CWorkTypeBackupTest, EighteenGivesABRowWhoseLfdNrAnotherRuleHoldsTheNextOne)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    CPbzWorkType18AData a;
    a.SetArticle(L"A");
    a.SetWorkNumber(1);
    AddRow<CPbzAdaptWorkType18ASet>(a);
    CPbzWorkType18BData b;
    b.SetWorkNumber(1);
    b.SetLfdNr(3);
    b.SetMacro(1);
    AddRow<CPbzAdaptWorkType18BSet>(b);
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType18Backup>();
    CPbzWorkType18BData other;
    other.SetWorkNumber(2);
    other.SetLfdNr(3);
    other.SetMacro(2);
    AddRow<CPbzAdaptWorkType18BSet>(other);
    LoadFile<CTarmexWorkType18Backup>(strXml);
    Import<CTarmexWorkType18Backup>(true);
    const auto vctB = ReadTable<CPbzWorkType18BData, CPbzAdaptWorkType18BSet>();
    ASSERT_EQ(2u, vctB.size());
    EXPECT_EQ(2, vctB[0].GetWorkNumber());
    EXPECT_EQ(3, vctB[0].GetLfdNr());
    EXPECT_EQ(1, vctB[1].GetWorkNumber());
    EXPECT_EQ(4, vctB[1].GetLfdNr());
}

// The lock table is keyed by its measures: a rule of the backup whose measure differs from a stored rule of its
// article and system is added beside it, and both are machined. The entry's line names the stored rule each
// added row stands beside (the one that differs from it in the fewest columns) with what differs; a row of an
// article the rules do not hold is only counted.
TEST_F(CWorkTypeBackupTest, AnAddedRowNamesTheStoredRuleOfItsArticleItStandsBeside)
{
    const CPbzWorkType6AData file(L"ED", 516, L"250", 31, 0, 30404, L"ARO", 30, 1, 1);
    CPbzWorkType6AData far(L"ED", 101, L"35", 31, 0, 30404, L"ALO", 30, 1, 1);
    far.SetMass1(L"LockHandleHeight * 10");
    struct SCase
    {
        const char* pszName;
        CPbzWorkType6AData stored;
        const char* pszLine;
    };
    const SCase aCases[] = {
        {"a measure changed", CPbzWorkType6AData(L"ED", 516, L"230", 31, 0, 30404, L"ARO", 30, 1, 1),
         "restored: Schloss: 1 row added (beside the stored rule of ED, System 30, Macro 516: Mass2 230, the backup has 250: "
         "both are machined)"},
        {"four columns differ", far,
         "restored: Schloss: 1 row added (beside the stored rule of ED, System 30, Macro 101 that differs in 4 values: both "
         "are machined)"},
        {"another system", CPbzWorkType6AData(L"ED", 516, L"230", 31, 0, 30404, L"ARO", 31, 1, 1), "restored: Schloss: 1 row added"},
        {"another article", CPbzWorkType6AData(L"EF", 516, L"230", 31, 0, 30404, L"ARO", 30, 1, 1), "restored: Schloss: 1 row added"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ClearLockRules();
        AddRow<CPbzAdaptWorkType6ASet>(file);
        const std::string strXml = ExportFromMakerRules<CTarmexWorkType6Backup>();
        AddRow<CPbzAdaptWorkType6ASet>(c.stored);
        LoadFile<CTarmexWorkType6Backup>(strXml);
        CTarmexWorkType6Backup member;
        CTVector<CString> vctNone;
        member.Import(vctNone, true);
        EXPECT_EQ(member.GetOutcomes().at(CString()).Describe("Schloss"), c.pszLine);
        EXPECT_EQ(2u, (ReadTable<CPbzWorkType6AData, CPbzAdaptWorkType6ASet>().size()));
    }
}

// A changed rule (its lock pocket milled deeper, its cylinder row unchanged) restored beside the stored rule of
// its number comes whole under a fresh number, with either answer: its cylinder row, which the stored rule
// holds too, comes with it, so the door machines the backup's lock as a second lock beside the stored one and
// never half of it. Each answer tells its three rows added, both A rows beside the stored rule.
TEST_F(CWorkTypeBackupTest, ARuleAddedBesideAnotherComesWholeWithEitherAnswer)
{
    const CPbzWorkType6AData pocket250(L"ED", 516, L"250", 31, 0, 30404, L"ARO", 30, 1, 5);
    const CPbzWorkType6AData cylinder(L"ED", 101, L"35", 31, 0, 30404, L"ALO", 30, 1, 5);
    const CPbzWorkType6AData pocket230(L"ED", 516, L"230", 31, 0, 30404, L"ARO", 30, 1, 5);
    CPbzWorkType6BData b;
    b.SetWorkNumber(5);
    b.SetLockHandleHeight(1050);
    for (bool bOverwrite : {true, false}) {
        SCOPED_TRACE(bOverwrite ? "yes" : "no");
        ClearLockRules();
        AddRow<CPbzAdaptWorkType6ASet>(pocket250);
        AddRow<CPbzAdaptWorkType6ASet>(cylinder);
        AddRow<CPbzAdaptWorkType6BSet>(b);
        const std::string strXml = ExportFromMakerRules<CTarmexWorkType6Backup>();
        AddRow<CPbzAdaptWorkType6ASet>(pocket230);
        AddRow<CPbzAdaptWorkType6ASet>(cylinder);
        AddRow<CPbzAdaptWorkType6BSet>(b);
        LoadFile<CTarmexWorkType6Backup>(strXml);
        CTarmexWorkType6Backup member;
        CTVector<CString> vctNone;
        member.Import(vctNone, bOverwrite);
        EXPECT_EQ(member.GetOutcomes().at(CString()).Describe("Schloss"),
                  "restored: Schloss: 3 rows added (beside the stored rule of ED, System 30, Macro 516: Mass2 230, the backup "
                  "has 250: both are machined; beside the stored rule of ED, System 30, Macro 101 with the same values: both "
                  "are machined)");
        std::vector<std::string> vctRules; // WorkNumber Macro Mass2
        for (const CPbzWorkType6AData& row : ReadTable<CPbzWorkType6AData, CPbzAdaptWorkType6ASet>())
            vctRules.push_back(std::to_string(row.GetWorkNumber()) + " " + std::to_string(static_cast<long>(row.GetMacro())) + " " +
                               row.GetMass2().ToUtf8());
        EXPECT_EQ(vctRules, (std::vector<std::string>{"5 516 230", "5 101 35", "6 516 250", "6 101 35"}));
        const auto vctB = ReadTable<CPbzWorkType6BData, CPbzAdaptWorkType6BSet>();
        ASSERT_EQ(2u, vctB.size());
        EXPECT_EQ(6, vctB[1].GetWorkNumber());
    }
}

// A colliding rule's fresh number lies above every number the backup and the rules hold, the backup's
// highest rule included where that rule has no B row: written under its number, the two rules would merge
// into one that machines both.
TEST_F(CWorkTypeBackupTest, ACollidingRuleTakesANumberAboveTheBackupsHighestRuleWithoutBRow)
{
    const CPbzWorkType6AData pocket250(L"ED", 516, L"250", 31, 0, 30404, L"ARO", 30, 1, 5);
    const CPbzWorkType6AData pocket230(L"ED", 516, L"230", 31, 0, 30404, L"ARO", 30, 1, 5);
    const CPbzWorkType6AData highest(L"EX", 516, L"200", 31, 0, 30404, L"ARO", 30, 1, 9);
    CPbzWorkType6BData b;
    b.SetWorkNumber(5);
    b.SetLockHandleHeight(1050);
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType6ASet>(pocket250);
    AddRow<CPbzAdaptWorkType6BSet>(b);
    AddRow<CPbzAdaptWorkType6ASet>(highest);
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType6Backup>();
    ClearLockRules();
    AddRow<CPbzAdaptWorkType6ASet>(pocket230);
    AddRow<CPbzAdaptWorkType6BSet>(b);
    LoadFile<CTarmexWorkType6Backup>(strXml);
    CTarmexWorkType6Backup member;
    CTVector<CString> vctNone;
    member.Import(vctNone, false);
    std::vector<std::string> vctRules; // WorkNumber Article Mass2
    for (const CPbzWorkType6AData& row : ReadTable<CPbzWorkType6AData, CPbzAdaptWorkType6ASet>())
        vctRules.push_back(std::to_string(row.GetWorkNumber()) + " " + row.GetArticle().ToUtf8() + " " + row.GetMass2().ToUtf8());
    std::sort(vctRules.begin(), vctRules.end());
    EXPECT_EQ(vctRules, (std::vector<std::string>{"10 ED 250", "5 ED 230", "9 EX 200"}));
}

// A rule is held by one stored rule: a backup holding the same rule under two numbers, restored into rules that
// hold it once, finds one of them equal and adds the other; restored again it finds both.
TEST_F(CWorkTypeBackupTest, ARuleTheBackupHoldsTwiceIsHeldOnlyWhereTheRulesHoldItTwice)
{
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Y", 5));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(5, 77, 1));
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Y", 6));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(6, 77, 1));
    const std::string strXml = ExportFromMakerRules<CTarmexWorkType10Backup>();
    AddRow<CPbzAdaptWorkType10ASet>(Rule10A(L"Y", 3));
    AddRow<CPbzAdaptWorkType10BSet>(Rule10B(3, 77, 1));
    LoadFile<CTarmexWorkType10Backup>(strXml);
    for (int iRestore = 1; iRestore <= 2; ++iRestore) {
        SCOPED_TRACE(testing::Message() << "restore " << iRestore);
        CTarmexWorkType10Backup member;
        CTVector<CString> vctNone;
        member.Import(vctNone, false);
        const CEavRestoreOutcome& outcome = member.GetOutcomes().at(CString());
        EXPECT_EQ(iRestore == 1 ? 2 : 0, outcome.GetAdded());
        EXPECT_EQ(iRestore == 1 ? 2 : 4, outcome.GetEqual());
        EXPECT_EQ(2u, (ReadTable<CPbzWorkType10AData, CPbzAdaptWorkType10ASet>().size()));
        EXPECT_EQ(2u, (ReadTable<CPbzWorkType10BData, CPbzAdaptWorkType10BSet>().size()));
    }
}
