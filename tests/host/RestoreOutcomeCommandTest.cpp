// A restore says what it did with each entry of the backup: whether the entry's rows were replaced, kept,
// added or found equal, with the count and, for a replaced or kept row, what differed; it names the host
// master data file it rewrote, and never says "restored" of an entry whose rows were all kept. The backup is
// carried between two rules folders whose rows differ: a T-cleat facade-file row's TCleatFix1 (140 in the
// backup, 150 in the rules restored into) and the fabrication data's maxSpacing (500 against 450).

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines of a text that begin with strStart.
std::vector<std::string> LinesStartingWith(const std::string& strText, const std::string& strStart)
{
    std::vector<std::string> vctLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        if (strLine.rfind(strStart, 0) == 0)
            vctLines.push_back(strLine);
    return vctLines;
}

// The one line of strText that holds strPart; "" when none or several do.
std::string LineHolding(const std::string& strText, const std::string& strPart)
{
    std::string strFound;
    std::istringstream stream(strText);
    int iFound = 0;
    for (std::string strLine; std::getline(stream, strLine);)
        if (strLine.find(strPart) != std::string::npos)
            strFound = strLine, ++iFound;
    return iFound == 1 ? strFound : std::string();
}

// Two rules folders and two host master data files: a backup of the first pair (TCleatFix1 140 in one
// facade-file row, maxSpacing 500 in fabrication record 1), restored into the second (150 and 450).
struct SCarriedBackup
{
    CTemporaryFolder folder;
    fs::path pathFrom = folder.Path() / "rules-from";
    fs::path pathInto = folder.Path() / "rules-into";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    fs::path pathBackup = folder.Path() / "carried.xml";
    fs::path pathHostInto;
    std::string strHostInto;
    std::string strRowId; // the facade-file row that differs

    SCarriedBackup()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathFrom, fs::copy_options::recursive);
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathInto, fs::copy_options::recursive);
        strRowId = RunRulesStatements(pathFrom / "pbzuser1.sqlite", "SELECT min(rowid) FROM PbzFacadeFileCustomer");
        EXPECT_FALSE(strRowId.empty()) << "the bundled rules hold no facade-file row of their own";
        RunRulesStatements(pathFrom / "pbzuser1.sqlite", "UPDATE PbzFacadeFileCustomer SET TCleatFix1 = 140 WHERE rowid = " + strRowId);
        RunRulesStatements(pathInto / "pbzuser1.sqlite", "UPDATE PbzFacadeFileCustomer SET TCleatFix1 = 150 WHERE rowid = " + strRowId);

        nlohmann::json host = nlohmann::json::parse(ReadBytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "HostData.json"));
        host["fabricationData"][0]["drainage"]["maxSpacing"] = 500;
        const fs::path pathHostFrom = folder.Write("HostFrom.json", host.dump(2));
        host["fabricationData"][0]["drainage"]["maxSpacing"] = 450;
        strHostInto = host.dump(2);
        pathHostInto = folder.Write("HostInto.json", strHostInto);

        const SHostProgramRun backup = RunHostProgram({"backup", pathBackup.string(), "--rules", pathFrom.string(), "--settings",
                                                       pathSettings.string(), "--host-data", pathHostFrom.string()},
                                                      folder.Path());
        EXPECT_EQ(backup.iExit, 0) << backup.strErr;
    }

    SHostProgramRun Restore(const char* pszAnswer) const
    {
        return RunHostProgram({"restore", pathBackup.string(), "--rules", pathInto.string(), "--settings", pathSettings.string(),
                               "--host-data", pathHostInto.string(), "--answer", pszAnswer},
                              folder.Path());
    }

    long TCleatFix1Into() const
    {
        return std::stol(RunRulesStatements(pathInto / "pbzuser1.sqlite", "SELECT TCleatFix1 FROM PbzFacadeFileCustomer WHERE rowid = " + strRowId));
    }
    long MaxSpacingInto() const
    {
        return nlohmann::json::parse(ReadBytes(pathHostInto))["fabricationData"][0]["drainage"]["maxSpacing"].get<long>();
    }
};

} // namespace

// Overwriting: the differing facade-file row and fabrication record are told replaced with what differed,
// the host master data file is named as rewritten, and an entry whose rows the rules held already is told
// unchanged, never "restored". Keeping: the same rows are told kept as stored with the backup's value, no
// entry whose rows were all kept or equal is "restored", and the host master data file is neither
// rewritten nor named.
TEST(RestoreOutcomeCommandTest, ARestoreTellsPerEntryWhatItDidWithItsRows)
{
    struct SCase
    {
        const char* pszAnswer;
        const char* pszFacadeLine; // the start and the difference of the facade entry's line
        const char* pszFacadeDifference;
        const char* pszRecordLine;
        const char* pszRecordDifference;
        long lTCleatFix1;
        long lMaxSpacing;
        bool bRewritten;
    };
    const SCase aCases[] = {
        {"yes", "restored: ", ": TCleatFix1 150 -> 140", "restored: ", "number 1: drainage.maxSpacing 450 -> 500", 140, 500, true},
        {"no", "kept: ", ": TCleatFix1 stays 150, the backup has 140", "kept: ",
         "number 1: drainage.maxSpacing stays 450, the backup has 500", 150, 450, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszAnswer);
        SCarriedBackup carried;
        const SHostProgramRun restore = carried.Restore(c.pszAnswer);
        ASSERT_EQ(restore.iExit, 0) << restore.strErr;

        const std::string strFacade = LineHolding(restore.strOut, c.pszFacadeDifference);
        EXPECT_EQ(strFacade.rfind(c.pszFacadeLine, 0), 0u) << restore.strOut;
        EXPECT_NE(strFacade.find(c.pszAnswer == std::string("yes") ? ": 1 row replaced (" : ": 1 row kept as stored ("), std::string::npos)
            << strFacade;
        const std::string strRecord = LineHolding(restore.strOut, c.pszRecordDifference);
        EXPECT_EQ(strRecord.rfind(c.pszRecordLine, 0), 0u) << restore.strOut;
        EXPECT_NE(strRecord.find(c.pszAnswer == std::string("yes") ? "1 record replaced" : "1 record kept as stored"), std::string::npos)
            << strRecord;
        // The other records of the fabrication data are the same in both files.
        EXPECT_NE(strRecord.find(", 1 found equal"), std::string::npos) << strRecord;

        // Macro numbers are the same in both rules folders: found equal, and not "restored".
        const std::string strMacros = LineHolding(restore.strOut, "Makronummern");
        EXPECT_EQ(strMacros.rfind("unchanged: Makronummern: ", 0), 0u) << restore.strOut;
        EXPECT_NE(strMacros.find("found equal"), std::string::npos) << strMacros;
        if (!c.bRewritten) {
            EXPECT_TRUE(LinesStartingWith(restore.strOut, "restored: ").empty()) << restore.strOut;
        }

        const std::string strRewritten = "rewritten: " + carried.pathHostInto.string();
        EXPECT_EQ(restore.strOut.find(strRewritten) != std::string::npos, c.bRewritten) << restore.strOut;
        EXPECT_EQ(carried.TCleatFix1Into(), c.lTCleatFix1);
        EXPECT_EQ(carried.MaxSpacingInto(), c.lMaxSpacing);
        if (!c.bRewritten) {
            EXPECT_EQ(ReadBytes(carried.pathHostInto), carried.strHostInto);
        }
    }
}

// A full restore without --host-data of a backup that holds fabrication data is refused before the user is
// asked how to restore it: nothing is asked, nothing written, and the refusal names the way out.
TEST(RestoreOutcomeCommandTest, AFullRestoreWithoutHostDataIsRefusedBeforeItAsks)
{
    SCarriedBackup carried;
    const std::string strBefore = ReadBytes(carried.pathInto / "pbzuser1.sqlite");
    for (const char* pszAnswer : {"yes", "cancel"}) {
        SCOPED_TRACE(pszAnswer);
        const SHostProgramRun restore = RunHostProgram({"restore", carried.pathBackup.string(), "--rules", carried.pathInto.string(),
                                                        "--settings", carried.pathSettings.string(), "--answer", pszAnswer},
                                                       carried.folder.Path());
        EXPECT_EQ(restore.iExit, 1) << restore.strErr;
        EXPECT_NE(restore.strErr.find("The fabrication data cannot be restored: no host master data are loaded"), std::string::npos)
            << restore.strErr;
        EXPECT_EQ((restore.strOut + restore.strErr).find("Overwrite rows"), std::string::npos) << restore.strOut << restore.strErr;
        EXPECT_EQ(restore.strErr.find("cancelled"), std::string::npos) << restore.strErr;
        EXPECT_TRUE(ReadBytes(carried.pathInto / "pbzuser1.sqlite") == strBefore) << "the rules changed";
    }
}

// The fabrication data's entries are named by the host master data's project types. A backup that chooses
// one without --host-data is told it needs them, not that it is no choice; a restore's list without them says
// what the entry holds instead of an empty name, and that line chooses the entry with --host-data too.
TEST(RestoreOutcomeCommandTest, AFabricationEntryIsNamedAndChosenWithOrWithoutHostData)
{
    SCarriedBackup carried;
    const SHostProgramRun backup =
        RunHostProgram({"backup", (carried.folder.Path() / "chosen.xml").string(), "--select", "30784:0 : Fenster und Türen", "--rules",
                        carried.pathFrom.string(), "--settings", carried.pathSettings.string()},
                       carried.folder.Path());
    EXPECT_EQ(backup.iExit, 1) << backup.strErr;
    EXPECT_NE(backup.strErr.find("the fabrication data come from the host master data file: name it with --host-data"), std::string::npos)
        << backup.strErr;
    EXPECT_EQ(backup.strErr.find("is not an export choice"), std::string::npos) << backup.strErr;
    EXPECT_FALSE(fs::exists(carried.folder.Path() / "chosen.xml"));

    const SHostProgramRun list = RunHostProgram({"restore", carried.pathBackup.string(), "--list", "--rules", carried.pathInto.string(),
                                                 "--settings", carried.pathSettings.string()},
                                                carried.folder.Path());
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    const std::string strListed = LineHolding(list.strOut, "Fertigungsdaten : 0 : ");
    EXPECT_EQ(strListed, "Fertigungsdaten : 0 : 2 records of project type 0 (--host-data names the type)") << list.strOut;

    // Host master data that name no project types cannot name the entry either: the line says so instead of
    // pointing to --host-data.
    nlohmann::json hostUnnamed = nlohmann::json::parse(carried.strHostInto);
    hostUnnamed.erase("projectTypes");
    const fs::path pathUnnamed = carried.folder.Write("HostUnnamed.json", hostUnnamed.dump(2));
    const SHostProgramRun listUnnamed =
        RunHostProgram({"restore", carried.pathBackup.string(), "--list", "--rules", carried.pathInto.string(), "--settings",
                        carried.pathSettings.string(), "--host-data", pathUnnamed.string()},
                       carried.folder.Path());
    ASSERT_EQ(listUnnamed.iExit, 0) << listUnnamed.strErr;
    EXPECT_EQ(LineHolding(listUnnamed.strOut, "Fertigungsdaten : 0 : "),
              "Fertigungsdaten : 0 : 2 records of project type 0 (the host master data name no such project type)")
        << listUnnamed.strOut;
    EXPECT_EQ(listUnnamed.strOut.find("--host-data names"), std::string::npos) << listUnnamed.strOut;

    const SHostProgramRun restore =
        RunHostProgram({"restore", carried.pathBackup.string(), "--select", strListed, "--rules", carried.pathInto.string(), "--settings",
                        carried.pathSettings.string(), "--host-data", carried.pathHostInto.string(), "--answer", "yes"},
                       carried.folder.Path());
    ASSERT_EQ(restore.iExit, 0) << restore.strErr;
    EXPECT_EQ(LinesStartingWith(restore.strOut, "restored: Fertigungsdaten : 0 : Fenster und Türen: 1 record replaced").size(), 1u)
        << restore.strOut;
    EXPECT_EQ(carried.MaxSpacingInto(), 500);
}

// A filter or workgroup restored with overwrite is replaced whole: the stored lines of the chosen filter or
// group that the backup lacks are deleted, and the entry's line counts them ("removed"), so that a restore
// whose backup rows were all equal is not told "unchanged" of an entry it cut. Kept (no), they stay, and the
// line says nothing was removed. The line was "unchanged: … found equal" while lines were deleted.
TEST(RestoreOutcomeCommandTest, ARestoreCountsTheStoredLinesAnOverwriteRemoved)
{
    struct SCase
    {
        const char* pszAnswer;
        const char* pszFilterLine;    // the line of filter 1, whole after "Filter : 1 : <name>"
        const char* pszWorkgroupLine; // the line of workgroup 1, whole after "Arbeitsgruppen : 1 : <name>"
        const char* pszFilterLines;   // the lines of filter 1 and group 1 stored afterwards
        const char* pszWorkgroupRows;
    };
    const SCase aCases[] = {
        {"yes", "restored: Filter : 1 : Griffbohrung als Kundenbohrung: 1 row removed (not in the backup), 2 found equal",
         "restored: Arbeitsgruppen : 1 : Griffbohrungen: 2 rows removed (not in the backup), 3 found equal", "2", "3"},
        {"no", "unchanged: Filter : 1 : Griffbohrung als Kundenbohrung: 2 rows found equal",
         "unchanged: Arbeitsgruppen : 1 : Griffbohrungen: 3 rows found equal", "3", "5"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszAnswer);
        SCarriedBackup carried;
        const fs::path pathInto = carried.pathInto / "pbzuser1.sqlite";
        RunRulesStatements(pathInto, "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('only here', '1', 99, '*')");
        RunRulesStatements(pathInto, "INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber) VALUES ('only here', 1, 98, 1), "
                         "('only here', 1, 99, 1)");
        const SHostProgramRun restore = carried.Restore(c.pszAnswer);
        ASSERT_EQ(restore.iExit, 0) << restore.strErr;
        EXPECT_EQ(LineHolding(restore.strOut, "Filter : 1 : "), c.pszFilterLine) << restore.strOut;
        EXPECT_EQ(LineHolding(restore.strOut, "Arbeitsgruppen : 1 : "), c.pszWorkgroupLine) << restore.strOut;
        EXPECT_EQ(RunRulesStatements(pathInto, "SELECT count(*) FROM PbzFilterData WHERE FilterName = '1'"), c.pszFilterLines);
        EXPECT_EQ(RunRulesStatements(pathInto, "SELECT count(*) FROM Workgroups WHERE GroupNumber = 1"), c.pszWorkgroupRows);
    }
}

// `restore --list` prints on stdout what a file holds, the lines a --select takes, and nothing else: the faults
// of a file go to stderr, after a line that names the file, and the listing ends with 1. A fault listed among
// the entries would be taken for one by a script that selects from the listing.
TEST(RestoreOutcomeCommandTest, AListOfAFileWithFaultsTellsTheFaultsOnStderr)
{
    CTemporaryFolder folder;
    const fs::path pathBackup = folder.Write("faulty.xml", std::string("<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">\n"
                                                                      "  <TARMEXUNKNOWNDATATYPE7 type=\"long\">1</TARMEXUNKNOWNDATATYPE7>\n"
                                                                      "</EavSerialize>\n"));
    const SHostProgramRun list = RunHostProgram({"restore", pathBackup.string(), "--list", "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string()},
                                                folder.Path());
    EXPECT_EQ(list.iExit, 1) << list.strErr;
    EXPECT_EQ(list.strOut.find("TARMEXUNKNOWNDATATYPE7"), std::string::npos) << list.strOut;
    EXPECT_EQ(list.strOut.find("Fault"), std::string::npos) << list.strOut;
    EXPECT_NE(list.strErr.find("Table numbers are taken as they are."), std::string::npos) << list.strErr;
    EXPECT_NE(list.strErr.find("tarmex: error: " + pathBackup.string() + " has faults; a restore of it is refused\n  "), std::string::npos)
        << list.strErr;
    EXPECT_NE(list.strErr.find("TARMEXUNKNOWNDATATYPE7"), std::string::npos) << list.strErr;
}

// A rules text travels whole from one workshop's rules to another's: a NUL in a work type's article is carried
// through the backup (escaped: XML cannot hold it) and restored as it was, not cut at it. A description holding
// a line break and a terminal command is listed and told on one line, escaped.
TEST(RestoreOutcomeCommandTest, ARulesTextTravelsWholeAndIsShownEscaped)
{
    CTemporaryFolder folder;
    const fs::path pathFrom = folder.Path() / "rules-from";
    const fs::path pathInto = folder.Path() / "rules-into";
    const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    const fs::path pathBackup = folder.Path() / "carried.xml";
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathFrom, fs::copy_options::recursive);
    fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathInto, fs::copy_options::recursive);
    const std::string strNulArticle = "'DG-1' || char(0) || '100'";
    RunRulesStatements(pathFrom / "PBZUser2.sqlite", "UPDATE WorkType2 SET Article = " + strNulArticle + " WHERE Article = 'DG-1100'");
    ASSERT_EQ(RunRulesStatements(pathFrom / "PBZUser2.sqlite", "SELECT count(*) FROM WorkType2 WHERE Article = " + strNulArticle), "1");
    RunRulesStatements(pathFrom / "pbzuser1.sqlite",
           "UPDATE Workgroups SET Description = 'Griff' || char(10) || 'x' || char(27) || '[2J' WHERE GroupNumber = 1");

    const SHostProgramRun backup = RunHostProgram(
        {"backup", pathBackup.string(), "--rules", pathFrom.string(), "--settings", pathSettings.string()}, folder.Path());
    ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    const SHostProgramRun list = RunHostProgram(
        {"restore", pathBackup.string(), "--list", "--rules", pathInto.string(), "--settings", pathSettings.string()}, folder.Path());
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    EXPECT_EQ(LineHolding(list.strOut, "Arbeitsgruppen : 1 : "), "Arbeitsgruppen : 1 : Griff\\x0ax\\x1b[2J") << list.strOut;

    const SHostProgramRun restore = RunHostProgram({"restore", pathBackup.string(), "--rules", pathInto.string(), "--settings",
                                                    pathSettings.string(), "--answer", "yes"},
                                                   folder.Path());
    ASSERT_EQ(restore.iExit, 0) << restore.strErr;
    EXPECT_EQ(RunRulesStatements(pathInto / "PBZUser2.sqlite", "SELECT count(*) FROM WorkType2 WHERE Article = " + strNulArticle), "1");
    EXPECT_EQ(RunRulesStatements(pathInto / "PBZUser2.sqlite", "SELECT count(*) FROM WorkType2 WHERE Article = 'DG-1'"), "0");
    EXPECT_EQ(RunRulesStatements(pathInto / "pbzuser1.sqlite", "SELECT count(*) FROM Workgroups WHERE Description = 'Griff' || char(10) || 'x' || "
                                                   "char(27) || '[2J'"),
              "3");
    EXPECT_NE(LineHolding(restore.strOut, "Arbeitsgruppen : 1 : Griff\\x0ax\\x1b[2J"), "") << restore.strOut;
    EXPECT_EQ(restore.strOut.find('\x1b'), std::string::npos) << restore.strOut;
}
