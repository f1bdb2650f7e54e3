// What the backup and the restore list is what a user can give back: a rules text comes back byte for byte,
// bytes that are no UTF-8 included, and shows them escaped; a line --list printed, control characters escaped,
// chooses its entry as the entry's own text does, and a line that two entries print is refused, naming why.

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
// "30436:4 : Dörrhandtag\x0aborrning" chooses it for a backup. A line that is the text of one filter and the
// listed line of another is refused, naming why, and nothing is written.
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
    const SHostProgramRun backup = rules.Backup({"--select", "30436:4 : D\xc3\xb6rrhandtag\\x0aborrning", "--select",
                                                 "30434:a\\x0ab : d"});
    ASSERT_NE(backup.iExit, 0) << "a line two filters print chose one";
    EXPECT_NE(backup.strErr.find("names 2 entries"), std::string::npos) << backup.strErr;
    EXPECT_FALSE(fs::exists(rules.pathBackup));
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
        {"a line two entries print", "Filter : a\\x0ab : d", 1, "\"Filter : a\\x0ab : d\" names 2 entries"},
        {"the other entry's own text", "Filter : a\nb : d", 0, "restored: Filter : a\\x0ab : d: 1 row added"},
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
