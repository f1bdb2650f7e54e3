// A restore of door-fitting rules that can be repeated and foreseen. Two workshops hold the lock ED-2000's
// rule in their own rules; the first changes the lock pocket's Mass2 from 230 to 250 and backs up, the second
// restores that backup three times (yes, yes, no; or no, no, yes). The lock table is keyed by its measures, so
// the changed rule arrives whole beside the stored one under a fresh WorkNumber; a later restore finds it there
// and adds nothing, and the door job machines one 230 and one 250 lock pocket. Each restore's line says which
// stored rule an added row stands beside.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lock rule of the maker's rules, as a workshop holds it in its own (PBZUser2).
const char* const s_pszLockRule =
    "INSERT INTO WorkType6A (Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9,"
    " PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber) VALUES"
    " ('ED-2000', 516, 'LockHandleHeight * 10', '', '', '', '230', '24', '30', '', '', '', '', '', 31, 30351, 30404, 'ARO', 30, 1, 1),"
    " ('ED-2000', 101, '(LockHandleHeight - 92) * 10', '', '', '', '35', '17', '', '', '', '', '', '', 31, 30351, 30404, 'ARO', 30, 1, 1);"
    "INSERT INTO WorkType6B (EDoorOpenerOffset, HandleOffsetYPassiveLeaf, LeverDoorHandleOutsideOffset, LockingPlateOffset,"
    " TurningHandleOffset, [Type], WorkNumber, XCylinderOffset, YCylinderOffset, BoltOffset, LockBoltDistance, LockHandleHeight)"
    " VALUES (0, 0, 0, 12, 0, 30440, 1, 35, -92, 450, 92, 1050);";

void ExecuteOnRules(const fs::path& pathRules, const std::string& strSql)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(pathRules.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
    sqlite3_close_v2(pDb);
}

// The line of the lock entry ("… : Ausfräsung fuer Schloss: …"); "" when there is none or several.
std::string LockEntryLine(const std::string& strOut)
{
    std::string strFound;
    int iFound = 0;
    std::istringstream stream(strOut);
    for (std::string strLine; std::getline(stream, strLine);)
        if (strLine.find("Türbeschläge : ") != std::string::npos && strLine.find("Schloss") != std::string::npos)
            strFound = strLine, ++iFound;
    return iFound == 1 ? strFound : std::string();
}

// The lock's macros among the lock-side bar's: the pockets (516) and the cylinder holes (101), sorted.
std::vector<std::string> LockMacrosOf(const CExampleProjectRun& run)
{
    std::vector<std::string> vctMacros;
    for (const std::string& strLine : run.MacroLinesOf("Schloss"))
        if (strLine.rfind("BS000516", 0) == 0 || strLine.rfind("BS000101", 0) == 0)
            vctMacros.push_back(strLine);
    std::sort(vctMacros.begin(), vctMacros.end());
    return vctMacros;
}

} // namespace

// The first restore adds the changed rule under a fresh number, both its rows, with yes and with no alike: the
// lock pocket beside the stored one of 230, the cylinder hole beside its equal twin. Every later one finds them.
// The door then machines the stored lock and the backup's whole: two pockets, two cylinder holes.
TEST(RestoreRepeatedCommandTest, ABackupRestoredAgainFindsTheRuleARestoreNumberedAndAddsNothing)
{
    const char* const pszAdded = "restored: Türbeschläge : Ausfräsung fuer Schloss: 3 rows added (beside the stored rule of "
                                 "ED-2000, System 30, Macro 516: Mass2 230, the backup has 250: both are machined; beside the "
                                 "stored rule of ED-2000, System 30, Macro 101 with the same values: both are machined)";
    const char* const pszEqual = "unchanged: Türbeschläge : Ausfräsung fuer Schloss: 3 rows found equal";
    struct SRestore
    {
        const char* pszAnswer;
        const char* pszLine;
    };
    const std::vector<std::vector<SRestore>> vctSequences = {
        {{"yes", pszAdded}, {"yes", pszEqual}, {"no", pszEqual}},
        {{"no", pszAdded}, {"no", pszEqual}, {"yes", pszEqual}},
    };
    for (const std::vector<SRestore>& vctRestores : vctSequences) {
        SCOPED_TRACE(std::string("first answer ") + vctRestores.front().pszAnswer);
        CExampleProjectRun run("examples", "FirstDoor.json", "FirstDoorHostData.json");
        run.ChangeRules(s_pszLockRule, "PBZUser2");
        const fs::path pathInto = run.Folder().Path() / "data-home" / "tarmex" / "rules";
        const fs::path pathFrom = run.Folder().Path() / "rules-from";
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathFrom, fs::copy_options::recursive);
        ExecuteOnRules(pathFrom / "PBZUser2.sqlite", s_pszLockRule);
        ExecuteOnRules(pathFrom / "PBZUser2.sqlite", "UPDATE WorkType6A SET Mass2 = '250' WHERE Macro = 516");
        const fs::path pathSettings = run.Folder().Write("restore-settings.json", std::string("{}"));
        const fs::path pathBackup = run.Folder().Path() / "carried.xml";
        const SHostProgramRun backup = RunHostProgram(
            {"backup", pathBackup.string(), "--rules", pathFrom.string(), "--settings", pathSettings.string()}, run.Folder().Path());
        ASSERT_EQ(backup.iExit, 0) << backup.strErr;

        for (const SRestore& restore : vctRestores) {
            SCOPED_TRACE(restore.pszLine);
            const SHostProgramRun run1 =
                RunHostProgram({"restore", pathBackup.string(), "--select", "Türbeschläge : Ausfräsung fuer Schloss", "--rules",
                                pathInto.string(), "--settings", pathSettings.string(), "--answer", restore.pszAnswer},
                               run.Folder().Path());
            ASSERT_EQ(run1.iExit, 0) << run1.strErr;
            EXPECT_EQ(LockEntryLine(run1.strOut), restore.pszLine) << run1.strOut;
        }

        const SHostRun job = run.Job();
        ASSERT_EQ(job.iExit, 0) << job.strErr;
        const std::vector<std::string> vctMacros = LockMacrosOf(run);
        EXPECT_EQ(std::count_if(vctMacros.begin(), vctMacros.end(), [](const std::string& s) { return s.rfind("BS000101", 0) == 0; }), 2)
            << job.strErr;
        std::vector<std::string> vctPockets;
        std::copy_if(vctMacros.begin(), vctMacros.end(), std::back_inserter(vctPockets),
                     [](const std::string& s) { return s.rfind("BS000516", 0) == 0; });
        EXPECT_EQ(vctPockets, (std::vector<std::string>{"BS0005160104AROM10500M00230M00024M00030",
                                                        "BS0005160104AROM10500M00250M00024M00030"}))
            << job.strErr;
    }
}
