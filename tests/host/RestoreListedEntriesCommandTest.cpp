// What the backup and the restore list is what a user can give back: a rules text comes back byte for byte,
// bytes that are no UTF-8 included, and shows them escaped; a line --list printed, control characters escaped,
// chooses its entry as the entry's own text does, and a line that two entries print is refused, naming why.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include "RulesFileContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ListedLines(const std::string& strText)
{
    std::vector<std::string> vctLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        vctLines.push_back(strLine);
    return vctLines;
}

bool HasListedLine(const std::string& strText, const std::string& strLine)
{
    for (const std::string& str : ListedLines(strText))
        if (str == strLine)
            return true;
    return false;
}

// Two rules folders made from the bundled rules: one to back up, one to restore into.
struct SListedRulesPair
{
    CTemporaryFolder folder;
    fs::path pathFrom = folder.Path() / "rules-from";
    fs::path pathInto = folder.Path() / "rules-into";
    fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
    fs::path pathBackup = folder.Path() / "carried.xml";

    SListedRulesPair()
    {
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathFrom, fs::copy_options::recursive);
        fs::copy(fs::path(TARMEX_BUNDLED_RULES_DIR), pathInto, fs::copy_options::recursive);
    }
    SHostProgramRun Backup(std::vector<std::string> vctMore = {}) const
    {
        std::vector<std::string> vctArguments{"backup", pathBackup.string(), "--rules", pathFrom.string(), "--settings",
                                              pathSettings.string(), "--answer", "yes"};
        vctArguments.insert(vctArguments.end(), vctMore.begin(), vctMore.end());
        return RunHostProgram(vctArguments, folder.Path());
    }
    SHostProgramRun Restore(std::vector<std::string> vctMore = {}) const
    {
        std::vector<std::string> vctArguments{"restore", pathBackup.string(), "--rules", pathInto.string(), "--settings",
                                              pathSettings.string(), "--answer", "yes"};
        vctArguments.insert(vctArguments.end(), vctMore.begin(), vctMore.end());
        return RunHostProgram(vctArguments, folder.Path());
    }
};

} // namespace

// A Latin-1 "ä" (0xE4) that another tool wrote into a door-fitting rule's article and into a filter's pattern
// and description travels in the backup as an escaped byte and comes back as the very byte; the list and the
// restore's line show it escaped.
TEST(RestoreListedEntriesCommandTest, ARulesTextComesBackByteForByte)
{
    SListedRulesPair rules;
    const std::string strArticleRow =
        RunRulesStatements(rules.pathFrom / "PBZUser2.sqlite", "UPDATE WorkType2 SET Article = CAST(X'4544E42D31' AS TEXT) "
                                                   "WHERE rowid = (SELECT min(rowid) FROM WorkType2); SELECT changes()");
    ASSERT_EQ(strArticleRow, "1") << "the bundled rules hold no door-fitting rule of WorkType2";
    RunRulesStatements(rules.pathFrom / "pbzuser1.sqlite",
           "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) "
           "VALUES (CAST(X'44E47272' AS TEXT), 'Bytes', 0, CAST(X'2AE45C30FF' AS TEXT))");

    const SHostProgramRun backup = rules.Backup();
    ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    const std::string strFile = ReadBytes(rules.pathBackup);
    EXPECT_NE(strFile.find("type=\"escaped-string\">ED\\xE4-1<"), std::string::npos) << "the article is not carried escaped";
    EXPECT_NE(strFile.find("type=\"escaped-string\">*\\xE4\\\\0\\xFF<"), std::string::npos) << "the pattern is not carried escaped";
    EXPECT_EQ(strFile.find("\xef\xbf\xbd"), std::string::npos) << "a byte became U+FFFD";

    const SHostProgramRun list = rules.Restore({"--list"});
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    EXPECT_TRUE(HasListedLine(list.strOut, "Filter : Bytes : D\\xe4rr")) << list.strOut;

    const SHostProgramRun restore = rules.Restore();
    ASSERT_EQ(restore.iExit, 0) << restore.strErr;
    EXPECT_TRUE(HasListedLine(restore.strOut, "restored: Filter : Bytes : D\\xe4rr: 1 row added")) << restore.strOut;
    EXPECT_EQ((restore.strOut + restore.strErr).find("\xe4"), std::string::npos) << "a raw byte reached the terminal";

    const char* pszFilter = "SELECT hex(Description) || ' ' || hex(Pattern) FROM PbzFilterData WHERE FilterName = 'Bytes'";
    EXPECT_EQ(RunRulesStatements(rules.pathInto / "pbzuser1.sqlite", pszFilter), "44E47272 2AE45C30FF");
    EXPECT_EQ(RunRulesStatements(rules.pathInto / "PBZUser2.sqlite", "SELECT count(*) FROM WorkType2 WHERE Article = CAST(X'4544E42D31' AS TEXT)"),
              "1");
    EXPECT_EQ(RunRulesStatements(rules.pathInto / "PBZUser2.sqlite", "SELECT count(*) FROM WorkType2 WHERE instr(Article, CAST(X'EFBFBD' AS TEXT))"),
              "0");
}

// A workgroup whose description holds a line feed is listed "Arbeitsgruppen : 4 : Dörrhandtag\x0aborrning"; that
// line chooses it for the restore as the description's own text does, and the backup's listed line
// "30436:4 : Dörrhandtag\x0aborrning" chooses it for a backup. A filter whose name holds a line feed and one whose
// name holds the four characters "\x0a" print two lines, the first quoted, and each line chooses its own.
TEST(RestoreListedEntriesCommandTest, AListedLineChoosesItsEntry)
{
    SListedRulesPair rules;
    RunRulesStatements(rules.pathFrom / "pbzuser1.sqlite",
           "DELETE FROM Workgroups WHERE GroupNumber = 4; "
           "INSERT INTO Workgroups (Description, GroupNumber, LineNumber, MakroNumber, Masse, QuantityMasses, ReferencePoint, "
           "TableNumber) VALUES ('D\xc3\xb6rrhandtag' || char(10) || 'borrning', 4, 901, 1200, 'M,100', 1, 'AOL', 55); "
           "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES "
           "('d', 'a' || char(10) || 'b', 0, 'x'), ('d', 'a\\x0ab', 0, 'y')");
    const std::string strListedGroup = "Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\\x0aborrning";

    const SHostProgramRun backupList = rules.Backup({"--list"});
    ASSERT_EQ(backupList.iExit, 0) << backupList.strErr;
    ASSERT_TRUE(HasListedLine(backupList.strOut, "30436:4 : D\xc3\xb6rrhandtag\\x0aborrning")) << backupList.strOut;
    ASSERT_TRUE(HasListedLine(backupList.strOut, "30434:a\\x0ab : d")) << backupList.strOut;
    ASSERT_TRUE(HasListedLine(backupList.strOut, "30434:\"a\\x0ab\" : d")) << backupList.strOut;
    const SHostProgramRun chosen = rules.Backup({"--select", "30436:4 : D\xc3\xb6rrhandtag\\x0aborrning"});
    ASSERT_EQ(chosen.iExit, 0) << chosen.strErr;
    const SHostProgramRun list = rules.Restore({"--list"});
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    EXPECT_EQ(ListedLines(list.strOut).front(), strListedGroup) << list.strOut;

    // Restored from a backup of everything.
    ASSERT_EQ(rules.Backup().iExit, 0);
    struct SCase
    {
        const char* pszWhat;
        std::string strSelect;
        int iExit;
        const char* pszSaid; // on stderr where refused, on stdout where restored
    };
    const SCase aCases[] = {
        {"the listed line", strListedGroup, 0, "restored: Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\\x0aborrning: 1 row added"},
        {"the entry's own text", "Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\nborrning", 0,
         "restored: Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\\x0aborrning: 1 row added"},
        {"the line of the name that holds the escape's text", "Filter : a\\x0ab : d", 0, "restored: Filter : a\\x0ab : d: 1 row added"},
        {"the line of the name that holds a line feed", "Filter : \"a\\x0ab\" : d", 0,
         "restored: Filter : \"a\\x0ab\" : d: 1 row added"},
        {"that entry's own text", "Filter : \"a\nb\" : d", 0, "restored: Filter : \"a\\x0ab\" : d: 1 row added"},
        {"a line no entry prints", "Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\\x0dborrning", 1,
         "\"Arbeitsgruppen : 4 : D\xc3\xb6rrhandtag\\x0dborrning\" is not an entry of the backup file"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        RunRulesStatements(rules.pathInto / "pbzuser1.sqlite", "DELETE FROM Workgroups WHERE GroupNumber = 4; "
                                                   "DELETE FROM PbzFilterData WHERE FilterName LIKE 'a%b'");
        const SHostProgramRun restore = rules.Restore({"--select", c.strSelect});
        EXPECT_EQ(restore.iExit, c.iExit) << restore.strOut << restore.strErr;
        EXPECT_NE((c.iExit == 0 ? restore.strOut : restore.strErr).find(c.pszSaid), std::string::npos)
            << restore.strOut << restore.strErr;
        const std::string strWritten = RunRulesStatements(rules.pathInto / "pbzuser1.sqlite",
                                              "SELECT (SELECT count(*) FROM Workgroups WHERE GroupNumber = 4) + "
                                              "(SELECT count(*) FROM PbzFilterData WHERE FilterName LIKE 'a%b')");
        EXPECT_EQ(strWritten, c.iExit == 0 ? "1" : "0");
    }
}

namespace {

// Filters whose names a list could take for one another: a colon in the name, the list's separator " : ", a
// blank at either end, and two whose name and description print alike.
struct SNamedFilter
{
    const char* pszName;
    const char* pszDescription;
    const char* pszPattern;
    const char* pszChoice; // the line backup --list prints, after "30434:"
};
const SNamedFilter s_aNamedFilters[] = {
    {"1", "Griffbohrung als Kundenbohrung", nullptr, "1 : Griffbohrung als Kundenbohrung"},
    {"1 : evil", "b", "evil", "\"1 : evil\" : b"},
    {"Kunde: Meier", "Meier GmbH", "meier", "Kunde: Meier : Meier GmbH"},
    {" 2", "vorn", "vorn", "\" 2\" : vorn"},
    {"2 ", "hinten ", "hinten", "\"2 \" : hinten "},
    {"2", "Fassadenpfosten von beiden Enden", nullptr, "2 : Fassadenpfosten von beiden Enden"},
    {"K : a", "b", "ka", "\"K : a\" : b"},
    {"K", "a : b", "k", "K : a : b"},
    // A name that ends in " :" beside a description that begins with ": ": unquoted, both would read "Q : : x".
    {"Q :", "x", "q1", "\"Q :\" : x"},
    {"Q", ": x", "q2", "Q : : x"},
    {"T\xc3\xbcr", "Glasleiste", "tuer", "T\xc3\xbcr : Glasleiste"},
};

std::string SqlText(const std::string& str)
{
    std::string strQuoted = "'";
    for (char ch : str)
        strQuoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    return strQuoted + "'";
}

// Every line of the filters, "<name>=<line number>=<pattern>", sorted.
std::vector<std::string> FilterLines(const fs::path& pathRules)
{
    std::vector<std::string> vctLines;
    std::istringstream stream(RunRulesStatements(pathRules / "pbzuser1.sqlite",
                                                 "SELECT group_concat(FilterName || '=' || LineNr || '=' || Pattern, '|') FROM "
                                                 "(SELECT * FROM PbzFilterData ORDER BY FilterName, LineNr)"));
    for (std::string strLine; std::getline(stream, strLine, '|');)
        vctLines.push_back(strLine);
    std::sort(vctLines.begin(), vctLines.end());
    return vctLines;
}

// The filter name of such a line: all before its last two '='.
std::string FilterNameOf(const std::string& strLine)
{
    return strLine.substr(0, strLine.rfind('=', strLine.rfind('=') - 1));
}

// The rules to back up hold the filters above (filters 1 and 2 as bundled).
void PlantNamedFilters(const SListedRulesPair& rules)
{
    std::string strSQL;
    for (const SNamedFilter& filter : s_aNamedFilters) {
        if (filter.pszPattern) {
            strSQL += "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES (" + SqlText(filter.pszDescription) +
                      ", " + SqlText(filter.pszName) + ", 0, " + SqlText(filter.pszPattern) + "); ";
        }
    }
    RunRulesStatements(rules.pathFrom / "pbzuser1.sqlite", strSQL);
}

// The rules to restore into hold each of those filters with one line of the pattern "stored".
void StoreNamedFilters(const SListedRulesPair& rules)
{
    std::string strSQL = "DELETE FROM PbzFilterData; ";
    for (const SNamedFilter& filter : s_aNamedFilters)
        strSQL += "INSERT INTO PbzFilterData (Description, FilterName, LineNr, Pattern) VALUES ('alt', " + SqlText(filter.pszName) +
                  ", 0, 'stored'); ";
    RunRulesStatements(rules.pathInto / "pbzuser1.sqlite", strSQL);
}

} // namespace

// Every filter is carried from the list to the restore under its whole name: a colon, the list's separator or a
// blank at an end in it never makes it another filter. Each line backup --list prints writes a backup of that
// filter alone, which restore --list lists by the one line and a restore brings back under its own name; each line
// restore --list prints of a whole backup restores that filter alone; a full restore brings back every one.
TEST(RestoreListedEntriesCommandTest, EveryFilterTravelsUnderItsWholeName)
{
    SListedRulesPair rules;
    PlantNamedFilters(rules);
    StoreNamedFilters(rules);
    const std::vector<std::string> vctStored = FilterLines(rules.pathInto);
    const std::vector<std::string> vctBacked = FilterLines(rules.pathFrom);

    const SHostProgramRun backupList = rules.Backup({"--list"});
    ASSERT_EQ(backupList.iExit, 0) << backupList.strErr;
    for (const SNamedFilter& filter : s_aNamedFilters)
        EXPECT_TRUE(HasListedLine(backupList.strOut, std::string("30434:") + filter.pszChoice)) << filter.pszChoice << "\n" << backupList.strOut;

    for (const SNamedFilter& filter : s_aNamedFilters) {
        SCOPED_TRACE(filter.pszChoice);
        // After filter pszName came back: its lines from the backup, every other filter's as stored.
        std::vector<std::string> vctWanted;
        for (const std::string& strLine : vctStored)
            if (FilterNameOf(strLine) != filter.pszName)
                vctWanted.push_back(strLine);
        for (const std::string& strLine : vctBacked)
            if (FilterNameOf(strLine) == filter.pszName)
                vctWanted.push_back(strLine);
        std::sort(vctWanted.begin(), vctWanted.end());
        const std::string strRestoreLine = std::string("Filter : ") + filter.pszChoice;

        const SHostProgramRun chosen = rules.Backup({"--select", std::string("30434:") + filter.pszChoice});
        ASSERT_EQ(chosen.iExit, 0) << chosen.strErr;
        const SHostProgramRun list = rules.Restore({"--list"});
        ASSERT_EQ(list.iExit, 0) << list.strErr;
        EXPECT_EQ(ListedLines(list.strOut), (std::vector<std::string>{strRestoreLine}))
            << "the backup of one filter holds another";
        const SHostProgramRun restoreOne = rules.Restore();
        ASSERT_EQ(restoreOne.iExit, 0) << restoreOne.strErr;
        EXPECT_EQ(FilterLines(rules.pathInto), vctWanted) << restoreOne.strOut;
        StoreNamedFilters(rules);

        ASSERT_EQ(rules.Backup().iExit, 0);
        const SHostProgramRun restoreChosen = rules.Restore({"--select", strRestoreLine});
        ASSERT_EQ(restoreChosen.iExit, 0) << restoreChosen.strErr;
        EXPECT_EQ(FilterLines(rules.pathInto), vctWanted) << restoreChosen.strOut;
        EXPECT_EQ(ListedLines(restoreChosen.strOut).front().rfind("restored: " + strRestoreLine + ": ", 0), 0u) << restoreChosen.strOut;
        StoreNamedFilters(rules);
    }

    ASSERT_EQ(rules.Backup().iExit, 0);
    const SHostProgramRun listAll = rules.Restore({"--list"});
    ASSERT_EQ(listAll.iExit, 0) << listAll.strErr;
    const std::vector<std::string> vctListedAll = ListedLines(listAll.strOut);
    for (const SNamedFilter& filter : s_aNamedFilters)
        EXPECT_EQ(std::count(vctListedAll.begin(), vctListedAll.end(), std::string("Filter : ") + filter.pszChoice), 1) << filter.pszChoice;
    const SHostProgramRun restoreAll = rules.Restore();
    ASSERT_EQ(restoreAll.iExit, 0) << restoreAll.strErr;
    EXPECT_EQ(FilterLines(rules.pathInto), vctBacked) << restoreAll.strOut;
    // A full restore counts the file's entries and restores each.
    const std::string strCount = std::to_string(vctListedAll.size());
    EXPECT_TRUE(HasListedLine(restoreAll.strOut, rules.pathBackup.string() + " holds " + strCount + " entries; " + strCount + " restored"))
        << restoreAll.strOut;
}

// Every line a list prints can be given back: a line whose blank at its end a terminal's copy dropped still names
// its entry where it names one alone; a line of the other command's list is refused saying which form this command
// takes and which of its lines picks that entry; a backup without fabrication data offers no entry of them, and how
// the table numbers are taken, which is no entry, is said on stderr.
TEST(RestoreListedEntriesCommandTest, EveryListedLineIsGivenBack)
{
    SListedRulesPair rules;
    PlantNamedFilters(rules);
    StoreNamedFilters(rules);
    ASSERT_EQ(rules.Backup().iExit, 0);
    const SHostProgramRun list = rules.Restore({"--list"});
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    EXPECT_FALSE(HasListedLine(list.strOut, "Fertigungsdaten")) << list.strOut;
    EXPECT_EQ(list.strOut.find("Table numbers"), std::string::npos) << list.strOut;
    EXPECT_NE(list.strErr.find("Table numbers are taken as they are."), std::string::npos) << list.strErr;
    ASSERT_TRUE(HasListedLine(list.strOut, "Filter : \"2 \" : hinten ")) << list.strOut;

    struct SCase
    {
        const char* pszWhat;
        bool bRestore;
        std::string strSelect;
        int iExit;
        const char* pszSaid; // on stderr where refused, on stdout where taken
    };
    const SCase aCases[] = {
        {"a line whose blank at the end a copy dropped", true, "Filter : \"2 \" : hinten", 0, "restored: Filter : \"2 \" : hinten : 1 row replaced"},
        {"a line given back decomposed (NFD), as some terminals give it", true, "Filter : Tu\xcc\x88r : Glasleiste", 0,
         "restored: Filter : T\xc3\xbcr : Glasleiste: 1 row replaced"},
        {"backup's line given to the restore", true, "30434:K : a : b", 1,
         "\"30434:K : a : b\" is not an entry of the backup file: restore takes a line that restore --list prints (\"<data type> : "
         "<entry>\", or a data type alone); \"30434:K : a : b\" is a line of backup --list, and its entry is \"Filter : K : a : b\" here"},
        {"the restore's line given to the backup", false, "Filter : \"1 : evil\" : b", 1,
         "\"Filter : \"1 : evil\" : b\" is not an export choice: backup takes a line that backup --list prints (\"<ID>:<entry>\"); "
         "\"Filter : \"1 : evil\" : b\" is a line of restore --list, and its entry is \"30434:\"1 : evil\" : b\" here"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        StoreNamedFilters(rules);
        const std::vector<std::string> vctBefore = FilterLines(rules.pathInto);
        const SHostProgramRun run = c.bRestore ? rules.Restore({"--select", c.strSelect})
                                               : rules.Backup({"--select", c.strSelect});
        EXPECT_EQ(run.iExit, c.iExit) << run.strOut << run.strErr;
        EXPECT_NE((c.iExit == 0 ? run.strOut : run.strErr).find(c.pszSaid), std::string::npos) << run.strOut << run.strErr;
        if (c.iExit != 0) {
            EXPECT_EQ(FilterLines(rules.pathInto), vctBefore);
        }
    }
}

// A backup file is read whole: two backups joined into one file, a second root element, a line of text or a
// comment after the root are refused as damaged, naming the place, by the list and by the restore, and no table
// is touched; blanks after the root are no fault.
TEST(RestoreListedEntriesCommandTest, ABackupFileIsReadWhole)
{
    SListedRulesPair rules;
    PlantNamedFilters(rules);
    ASSERT_EQ(rules.Backup({"--select", "30434:K : a : b"}).iExit, 0);
    const std::string strSecond = ReadBytes(rules.pathBackup);
    ASSERT_EQ(rules.Backup().iExit, 0);
    const std::string strFirst = ReadBytes(rules.pathBackup);
    struct SCase
    {
        const char* pszWhat;
        std::string strTail;  // what follows the first backup
        long lOffset;         // where the fault stands; -1: none
    };
    const SCase aCases[] = {
        {"two backups joined", strSecond, static_cast<long>(strFirst.size() + strSecond.find("<EavSerialize"))},
        {"a second root element", "<EavSerialize version=\"1\"/>\n", static_cast<long>(strFirst.size())},
        {"a line of text after the root", "\nsent from my workstation\n", static_cast<long>(strFirst.size() + 1)},
        {"a comment after the root", "<!-- copied -->\n", static_cast<long>(strFirst.size())},
        {"blanks after the root", "\n \t\r\n", -1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        StoreNamedFilters(rules);
        const std::string strRulesBefore = RulesContent(rules.pathInto / "pbzuser1.sqlite");
        std::ofstream(rules.pathBackup, std::ios::binary | std::ios::trunc) << strFirst << c.strTail;
        const SHostProgramRun list = rules.Restore({"--list"});
        const SHostProgramRun restore = rules.Restore();
        if (c.lOffset < 0) {
            EXPECT_EQ(list.iExit, 0) << list.strErr;
            EXPECT_EQ(restore.iExit, 0) << restore.strErr;
            continue;
        }
        const std::string strPlace = "is damaged";
        const std::string strOffset = "at offset " + std::to_string(c.lOffset);
        for (const SHostProgramRun* pRun : {&list, &restore}) {
            EXPECT_EQ(pRun->iExit, 1) << pRun->strOut << pRun->strErr;
            EXPECT_NE(pRun->strErr.find(strPlace), std::string::npos) << pRun->strErr;
            EXPECT_NE(pRun->strErr.find(strOffset), std::string::npos) << pRun->strErr;
        }
        EXPECT_TRUE(list.strOut.empty()) << list.strOut;
        EXPECT_TRUE(RulesContent(rules.pathInto / "pbzuser1.sqlite") == strRulesBefore) << "a table was touched";
    }
}
