// The door-fitting rules through a whole backup: every work-type table of the user's copy written,
// restored into empty tables and read back row for row; the demo rows through a file of four members;
// the rollback when a member fails.

#include "RulesBackupFixture.h"

#include "Backup/DoorFittingWorktype/TarmexWorkTypeBackups.h"
#include "Backup/TarmexDoorFittingBackup.h"
#include "dbi/DbiFaultInjector.h"
#include "eav/EavTracer.h"
#include "rulesdb/PbzDataBase.h"

#include <functional>
#include <vector>

namespace {

// A record whose every column holds a value of its own for the seed; numbers from 1000 up, so that no
// table number is one the porting moves, and whole, as the variant form writes them; WorkNumber the seed.
template <class TRecord>
TRecord Seeded(int iSeed)
{
    TRecord record;
    const auto& columns = TRecord::GetColumns().GetColumns();
    // With seed 3 the column at position 4 gets 3004, while WorkNumber gets 3 wherever it stands.
    // Values of different seeds cannot meet as long as a table has fewer than 1000 columns.
    for (size_t i = 0; i < columns.size(); ++i) {
        // A and B rows of one seed belong together.
        const long lValue = columns[i].GetName() == L"WorkNumber" ? iSeed : static_cast<long>(1000 * iSeed + i);
        switch (columns[i].GetType()) {
        case EDbiColumnType::eText:
            // The leading blanks and the quotes would expose a step that trims text or fails to
            // escape it.
            columns[i].SetValue(record, CDbiValue(CEavException::FormatText(L"  Wert 'O' %ld", lValue)));
            break;
        case EDbiColumnType::eLong:
            columns[i].SetValue(record, CDbiValue(lValue));
            break;
        case EDbiColumnType::eDouble:
            columns[i].SetValue(record, CDbiValue(static_cast<double>(lValue)));
            break;
        case EDbiColumnType::eBool:
            // Seeds 1 and 3 give true and seed 2 false, so both values occur in a table seeded
            // with all three.
            columns[i].SetValue(record, CDbiValue(iSeed % 2 == 1));
            break;
        }
    }
    return record;
}

// Seed and Read open the set without naming a database, so the tests select the user's one before
// calling them; Empty names PBZUser2 itself. All three are static and keep no state, which lets
// AddTable store them as plain function pointers.
template <class TRecord>
struct STable
{
    using Set = CPbzAdaptWorkTypeSet<CDbiTableSet<TRecord>>;

    static void Seed()
    {
        Set set;
        set.Open();
        // Added out of numeric order, so that rows put back sorted by number can be told from rows
        // put back as they were stored.
        for (int iSeed : {3, 1, 2}) {
            set.AddNew();
            set.m_data = Seeded<TRecord>(iSeed);
            set.Update();
        }
        set.Close();
    }
    static std::vector<TRecord> Read()
    {
        std::vector<TRecord> vct;
        Set set;
        set.Open();
        // An empty table ends the loop at MoveFirst and gives an empty vector.
        for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
            vct.push_back(set.m_data);
        set.Close();
        return vct;
    }
    static void Empty() { CRulesBackupTest::Execute(L"PBZUser2", L"DELETE FROM " + TRecord::GetColumns().GetTableName()); }
};

// What the test does with every table of every member.
struct STableOps
{
    std::function<void()> fnSeed, fnEmpty;
    std::function<std::vector<std::vector<CString>>()> fnRead; // each row as its dump
};

// Hides the record type behind three functions, so that tables of different records fit in one
// vector. Rows are turned into the text of their values in column order, which makes them
// comparable without an operator== on each record.
template <class TRecord>
void AddTable(std::vector<STableOps>& vct)
{
    vct.push_back({&STable<TRecord>::Seed, &STable<TRecord>::Empty, [] {
                       std::vector<std::vector<CString>> vctRows;
                       for (const TRecord& row : STable<TRecord>::Read()) {
                           std::vector<CString> vctValues;
                           for (const auto& column : TRecord::GetColumns().GetColumns())
                               vctValues.push_back(column.GetValue(row).AsText());
                           vctRows.push_back(vctValues);
                       }
                       return vctRows;
                   }});
}

template <class... TMembers>
std::vector<STableOps> Tables()
{
    std::vector<STableOps> vct;
    auto add = [&]<class TMember>() {
        if constexpr (requires { typename TMember::RecordA; }) {
            AddTable<typename TMember::RecordA>(vct);
            AddTable<typename TMember::RecordB>(vct);
        } else {
            AddTable<typename TMember::Record>(vct);
        }
    };
    (add.template operator()<TMembers>(), ...);
    return vct;
}

std::vector<STableOps> AllTables()
{
    return Tables<CTarmexWorkType1Backup, CTarmexWorkType2Backup, CTarmexWorkType3Backup, CTarmexWorkType4Backup,
                  CTarmexWorkType5Backup, CTarmexWorkType6Backup, CTarmexWorkType7Backup, CTarmexWorkType8Backup,
                  CTarmexWorkType9Backup, CTarmexWorkType10Backup, CTarmexWorkType11Backup, CTarmexWorkType12Backup,
                  CTarmexWorkType13Backup, CTarmexWorkType14Backup, CTarmexWorkType15Backup, CTarmexWorkType16Backup,
                  CTarmexWorkType17Backup, CTarmexWorkType18Backup, CTarmexWorkType19Backup, CTarmexWorkType20Backup,
                  CTarmexWorkType21Backup, CTarmexWorkType22Backup, CTarmexWorkType23Backup, CTarmexWorkType24Backup,
                  CTarmexWorkType25Backup, CTarmexWorkType26Backup, CTarmexWorkType49Backup, CTarmexWorkType50Backup,
                  CTarmexWorkType51Backup, CTarmexWorkType52Backup, CTarmexWorkType53Backup, CTarmexWorkType56Backup,
                  CTarmexWorkType75Backup, CTarmexWorkType84Backup, CTarmexWorkType100Backup, CTarmexWorkType306Backup>();
}

} // namespace

TEST_F(CRulesBackupTest, EveryWorkTypeTableComesBackRowForRowInOrder)
{
    const std::vector<STableOps> vctTables = AllTables();
    // The 36 members give 46 tables because ten of them have an A and a B record. A member that is
    // dropped, or loses its second table, stops the test here instead of going unchecked.
    ASSERT_EQ(46u, vctTables.size());
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    for (const STableOps& table : vctTables) {
        table.fnEmpty();
        table.fnSeed();
    }
    std::vector<std::vector<std::vector<CString>>> vctBefore;
    // The rows are read back from the tables before the export, so the later comparison is between
    // two reads of the database and not against the seeded records.
    for (const STableOps& table : vctTables)
        vctBefore.push_back(table.fnRead());
    CPbzDataBase::GetObjectW()->SetPbzVelmoraDataBase();

    const CString strPath = Export({L"30432:$COMPLETE$"});
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    // Without this the rows seeded above would still be there, and the comparison would pass even
    // if the restore wrote nothing.
    for (const STableOps& table : vctTables)
        table.fnEmpty();
    ASSERT_TRUE(Restore(strPath, false));
    // Selected again so that the reads do not depend on which database the restore leaves
    // selected.
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    for (size_t i = 0; i < vctTables.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vctBefore[i], vctTables[i].fnRead());
    }
    // Restored again over itself: nothing doubles.
    ASSERT_TRUE(Restore(strPath, false));
    CPbzDataBase::GetObjectW()->SetPbzUserDataBase();
    // Each table was seeded with three rows; a restore that added instead of replacing would leave
    // six.
    for (size_t i = 0; i < vctTables.size(); ++i)
        EXPECT_EQ(vctBefore[i].size(), vctTables[i].fnRead().size()) << i;
}

TEST_F(CRulesBackupTest, TheDemoWorkTypesComeBackThroughAFileOfFourMembers)
{
    const wchar_t* const apszQueries[] = {L"SELECT * FROM WorkType2", L"SELECT * FROM WorkType10A",
                                          L"SELECT * FROM WorkType10B", L"SELECT * FROM WorkType21A",
                                          L"SELECT * FROM WorkType21B"};
    std::vector<TableRows> vctBefore;
    for (const wchar_t* pszQuery : apszQueries)
        vctBefore.push_back(Query(L"PBZUser2", pszQuery));
    // Guards against demo tables that are empty, where comparing before and after would prove
    // nothing. The indexes follow apszQueries: 0 is WorkType2, 2 is WorkType10B, 4 is WorkType21B.
    ASSERT_EQ(2u, vctBefore[0].size());
    ASSERT_EQ(2u, vctBefore[2].size());
    ASSERT_EQ(2u, vctBefore[4].size());

    // A file with four members only.
    const CString strPath = Export({L"30432:" + WorkTypeDescription(100), L"30432:" + WorkTypeDescription(2),
                                    L"30432:" + WorkTypeDescription(10), L"30432:" + WorkTypeDescription(21)});
    for (const wchar_t* pszTable : {L"WorkType2", L"WorkType10A", L"WorkType10B", L"WorkType21A", L"WorkType21B"})
        Execute(L"PBZUser2", CString(L"DELETE FROM ") + pszTable);
    ASSERT_TRUE(Restore(strPath, true));
    // The expected list follows neither the order of the export (100, 2, 10, 21) nor that of the
    // numbers, but their order as text: 10, 100, 2, 21.
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(),
              (std::vector<CString>{L"Türbeschläge : " + WorkTypeDescription(10), L"Türbeschläge : " + WorkTypeDescription(100),
                                    L"Türbeschläge : " + WorkTypeDescription(2), L"Türbeschläge : " + WorkTypeDescription(21)}));
    for (size_t i = 0; i < std::size(apszQueries); ++i)
        EXPECT_EQ(vctBefore[i], Query(L"PBZUser2", apszQueries[i])) << i;
}

TEST_F(CRulesBackupTest, AMemberFailingItsImportRollsTheRestoreBack)
{
    const CString strPath = Export({L"30432:" + WorkTypeDescription(2), L"30432:" + WorkTypeDescription(21)});
    // Emptied after the export, so that any row found here at the end can only come from the
    // restore.
    Execute(L"PBZUser2", L"DELETE FROM WorkType2");
    {
        // Member 21 meets a table number it cannot hold.
        Execute(L"PBZUser2", L"DELETE FROM WorkType21A");
        std::string strText = ReadText(File("backup.xml"));
        const std::string strFrom = "<m_dTableNumber type=\"double\">14</m_dTableNumber>";
        // Replacing at npos would throw, so a changed file format is reported here first. Only the
        // first match is altered, which is enough to make the member fail.
        ASSERT_NE(strText.find(strFrom), std::string::npos);
        // 1e300 is a valid double but far beyond the range of a long, so it can be read from the
        // file and still not be taken as a table number.
        strText.replace(strText.find(strFrom), strFrom.size(), "<m_dTableNumber type=\"double\">1e300</m_dTableNumber>");
        WriteText(File("backup.xml"), strText);
    }
    try {
        Restore(strPath, true);
        // Reached only when Restore returns normally; without it a restore that accepts the number
        // would slip past the check in the handler.
        ADD_FAILURE() << "the restore went through";
    } catch (CEavException& e) {
        EXPECT_NE(e.GetText().Find(L"TableNumber 1e+300"), -1) << e.GetText().ToUtf8();
    }
    EXPECT_TRUE(Query(L"PBZUser2", L"SELECT * FROM WorkType2").empty()) << "work type 2 went back with the rest";
    EXPECT_TRUE(Query(L"PBZUser2", L"SELECT * FROM WorkType21A").empty());
}

TEST_F(CRulesBackupTest, TheContainerLooksForEveryMemberAndListsThoseItFinds)
{
    const CString strPath = Export({L"30432:" + WorkTypeDescription(100), L"30432:" + WorkTypeDescription(2)});
    const std::filesystem::path trace = File("trace.txt");
    // Set after the export, so that only lines traced by the analysis are counted.
    CEavTracer::GetObjectW().SetTarget(Wide(trace));
    m_backup.AnalyseImportFile(strPath);
    CEavTracer::GetObjectW().SetTarget(CString());
    const std::string strTrace = ReadText(trace);
    auto count = [&](const std::string& strText) {
        size_t n = 0;
        for (size_t nAt = strTrace.find(strText); nAt != std::string::npos; nAt = strTrace.find(strText, nAt + 1))
            ++n;
        return n;
    };
    // One line for each of the 36 members, although the file holds just two of them.
    EXPECT_EQ(36u, count("Look for WorkType : "));
    EXPECT_EQ(2u, count("Found WorkType : "));
    EXPECT_EQ(1u, count("Found WorkType : TARMEXWORKTYPE100"));
    // The blank at the end keeps this from also matching TARMEXWORKTYPE21 and the other names that
    // begin with the same digit.
    EXPECT_EQ(1u, count("Found WorkType : TARMEXWORKTYPE2 "));
    EXPECT_EQ(m_backup.GetRecognizedDataTypes(),
              (std::vector<CString>{L"Türbeschläge : " + WorkTypeDescription(100), L"Türbeschläge : " + WorkTypeDescription(2)}));
}
