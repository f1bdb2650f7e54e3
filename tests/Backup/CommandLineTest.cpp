// `tarmex backup` and `tarmex restore` as a user runs them: exit codes, messages, and that a refused
// file touches no table and a declined backup no file.

#include "support/TestRulesDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the command-line host as a child process through the shell and judges it by exit code, both
// output streams and the files it leaves. A test passes the arguments to Run, which redirects the
// streams into files of the test's folder and reads them back into an SRun. For the damaged-file
// cases, small builders put a backup document together from strings, so that a case can spoil one
// part of an otherwise sound file. The fixture, and with it the rules folder, is built anew for
// each test. Within a test, files and tables carry over from one run to the next, so the order of
// the runs matters.
struct SRun
{
    // Stays -1 unless the run ended normally, so it can't be mistaken for one of the codes the
    // tests expect: 0, 1 or 2.
    int iExit = -1;
    std::string strOut;
    std::string strErr;
};

// Binary, so that two readings of a database file can be compared byte for byte. A file that can't
// be opened gives an empty string and no error; a test that needs the file to exist has to check
// that on its own.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Replaces whatever the file held. The stream is closed on return, so a command started afterwards
// sees the whole text.
void WriteFile(const std::filesystem::path& path, const std::string& strText)
{
    std::ofstream out(path, std::ios::binary);
    out << strText;
}

// Single quotes keep the shell from splitting a path at spaces or expanding characters in it. The
// path itself must hold no single quote, since that would end the quoting.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A rules folder of its own (demo rows) and an empty settings file; runs the host on them.
class CBackupCommandLineTest : public ::testing::Test
{
protected:
    // These files lie in the same folder that Run hands over as the rules folder, beside the
    // databases.
    std::filesystem::path Path(const std::string& strName) const { return m_db.GetDirectory() / strName; }

    // The arguments begin with the subcommand and are put into the shell line as they are, so the
    // caller quotes its own paths and choices. Every call overwrites stdout.txt and stderr.txt;
    // only the returned SRun keeps what an earlier run said.
    SRun Run(const std::string& strArguments) const
    {
        const std::filesystem::path pathOut = Path("stdout.txt");
        const std::filesystem::path pathErr = Path("stderr.txt");
        // Written again before each run, so settings that one run might store don't reach the
        // next.
        WriteFile(Path("settings.json"), "{}");
        // The user's own rules folder, should a command ever fall back to it, is the test's too.
        const std::string strCommand = "XDG_DATA_HOME=" + Quoted(Path("data-home")) + " '" + TARMEX_CLI_PATH + "' " + strArguments +
                                       " --rules " + Quoted(m_db.GetDirectory()) + " --settings " + Quoted(Path("settings.json")) +
                                       " </dev/null >" + Quoted(pathOut) + " 2>" + Quoted(pathErr);
        // Returns only when the command has ended, so both output files are complete when they are
        // read. Standard input is /dev/null: a command that asked there would meet the end of
        // input instead of blocking the test.
        const int iStatus = std::system(strCommand.c_str());
        SRun run;
        // std::system answers a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS takes the 2 out of it. If no shell could be started the status is
        // -1, which is no normal exit either and stays -1.
        run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
        run.strOut = ReadFile(pathOut);
        run.strErr = ReadFile(pathErr);
        return run;
    }

    CTestRulesDatabase m_db{true};
};

// Leaves the root element open; s_strTail closes it. Whatever a builder puts between the two is a
// child of the root.
const std::string s_strHead = "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">";
const std::string s_strTail = "</EavSerialize>\n";

// The body is inserted unescaped and unchecked, so a case can pass rows in any order, a wrong
// count or nonsense elements.
std::string Customization(const std::string& strBody)
{
    return s_strHead + "<TARMEXCUSTOMIZATIONBACKUP class=\"CTarmexCustomizationBackup\">" + strBody +
           "</TARMEXCUSTOMIZATIONBACKUP>" + s_strTail;
}

// The index is both the number in the element name and the m_lID inside, and the value is fixed at
// 3: Row(2) is element PBZCUSTOMIZATIONDATA_2 with ID 2 and value 3. Another strClass gives a row
// that is sound but for its class.
std::string Row(long lIndex, const std::string& strClass = "CTarmexCustomizationData")
{
    const std::string strName = "PBZCUSTOMIZATIONDATA_" + std::to_string(lIndex);
    return "<" + strName + " class=\"" + strClass + "\"><m_lID type=\"long\">" + std::to_string(lIndex) +
           "</m_lID><m_lWert type=\"long\">3</m_lWert></" + strName + ">";
}

// Row lIndex with its members as given (the sound row's are m_lID and m_lWert, both long).
std::string RowOf(long lIndex, const std::string& strMembers)
{
    const std::string strName = "PBZCUSTOMIZATIONDATA_" + std::to_string(lIndex);
    return "<" + strName + " class=\"CTarmexCustomizationData\">" + strMembers + "</" + strName + ">";
}

// Takes text and counts nothing, so that a case can claim a number that doesn't match its rows.
std::string Count(const std::string& strCount)
{
    return "<PBZCUSTOMIZATIONDATA_COUNT type=\"long\">" + strCount + "</PBZCUSTOMIZATIONDATA_COUNT>";
}

} // namespace

// Each case goes through the real command with the answer yes, so a table that stays as it was
// owes this to the refusal and not to an unanswered question.
TEST_F(CBackupCommandLineTest, RestoreRefusesEveryDamagedFileAndTouchesNoTable)
{
    // As many closing as opening tags: the XML is well-formed, and the depth is the only thing
    // wrong with it.
    std::string strDeep;
    for (int i = 0; i < 10000; ++i)
        strDeep += "<a>";
    for (int i = 0; i < 10000; ++i)
        strDeep += "</a>";
    // Each entity is ten references to the one before. lol1 stands for 10 times \"lol\", lol2 for
    // 100 times, and lol9 for 1,000,000,000 times, about 3 GB of text from a file of a few hundred
    // bytes per level at most.
    std::string strLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE EavSerialize [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        strLaughs += " <!ENTITY lol" + std::to_string(i) + " \"";
        // The first level refers to the plain entity, which has no number: i = 1 writes &lol; and
        // i = 2 writes &lol1;.
        for (int k = 0; k < 10; ++k)
            strLaughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        strLaughs += "\">\n";
    }
    // The customization object is complete with a count of 0, and only the element X uses the
    // entity. The message must therefore blame the DOCTYPE and not a faulty row.
    strLaughs += "]>\n<EavSerialize version=\"1\"><TARMEXCUSTOMIZATIONBACKUP class=\"CTarmexCustomizationBackup\">"
                 "<PBZCUSTOMIZATIONDATA_COUNT type=\"long\">0</PBZCUSTOMIZATIONDATA_COUNT></TARMEXCUSTOMIZATIONBACKUP>"
                 "<X type=\"string\">&lol9;</X></EavSerialize>\n";
    // Used twice: cut in half as the truncated file, and whole at the end as proof that the shape
    // itself is accepted. The rows stand from 3 down to 1, since their order in the file is no
    // fault.
    const std::string strSound = Customization(Count("3") + Row(3) + Row(2) + Row(1));

    struct SCase
    {
        // Only for the failure output, to tell which case of the loop went wrong.
        const char* pszWhat;
        std::string strFile;
        const char* pszNamed; // what the message must name
    };
    // A case checks a single piece of the message, so the file with rows 3 and 1 under a count of
    // 3 appears twice: once for the name of the absent element, once for \"3 elements expected, 2
    // found\". For the deep nesting the first steps of the path are enough.
    const SCase aCases[] = {
        {"a count of 4,000,000,000 in 1 KB", Customization(Count("4000000000") + Row(1)), "PBZCUSTOMIZATIONDATA_COUNT"},
        {"a backup class as a row", Customization(Count("1") + Row(1, "CTarmexBackup")), "PBZCUSTOMIZATIONDATA_1"},
        {"a customization object as its own row", Customization(Count("1") + Row(1, "CTarmexCustomizationBackup")),
         "PBZCUSTOMIZATIONDATA_1"},
        {"nesting 10,000 deep", Customization(strDeep), "TARMEXCUSTOMIZATIONBACKUP/a/a/a"},
        {"a billion-laughs DOCTYPE", strLaughs, "DOCTYPE"},
        {"an unregistered class", Customization(Count("1") + Row(1, "CNoSuchClass")), "CNoSuchClass"},
        {"element 2 of 3 missing", Customization(Count("3") + Row(3) + Row(1)),
         "PBZCUSTOMIZATIONDATA_2\" of \"" },
        {"element 2 of 3 missing, counted", Customization(Count("3") + Row(3) + Row(1)), "3 elements expected, 2 found"},
        {"a row without a member", Customization(Count("1") + RowOf(1, "<m_lID type=\"long\">1</m_lID>")),
         "TARMEXCUSTOMIZATIONBACKUP/PBZCUSTOMIZATIONDATA_1/m_lWert\" of"},
        {"a member under another name",
         Customization(Count("1") + RowOf(1, "<m_lID type=\"long\">1</m_lID><m_lWertX type=\"long\">3</m_lWertX>")),
         "PBZCUSTOMIZATIONDATA_1/m_lWertX"},
        {"a member of another type",
         Customization(Count("1") + RowOf(1, "<m_lID type=\"long\">1</m_lID><m_lWert type=\"string\">3</m_lWert>")),
         "PBZCUSTOMIZATIONDATA_1/m_lWert"},
        {"a truncated file", strSound.substr(0, strSound.size() / 2), "no valid XML"},
    };
    // The whole database file is compared, so a change to another table in it would show as well.
    // The comparison comes once after the loop and covers all cases together; it doesn't tell
    // which of them wrote.
    const std::string strRulesBefore = ReadFile(m_db.GetFile(L"pbzuser1"));
    for (const SCase& c : aCases) {
        WriteFile(Path("damaged.xml"), c.strFile);
        const SRun run = Run("restore " + Quoted(Path("damaged.xml")) + " --answer yes");
        EXPECT_EQ(run.iExit, 1) << c.pszWhat << "\n" << run.strOut << run.strErr;
        EXPECT_NE(run.strErr.find(c.pszNamed), std::string::npos) << c.pszWhat << ":\n" << run.strErr;
        // The message has to name the file besides the place within it, and standard output must
        // not claim that something was restored.
        EXPECT_NE(run.strErr.find("damaged.xml"), std::string::npos) << c.pszWhat << ":\n" << run.strErr;
        EXPECT_EQ(run.strOut.find("restored"), std::string::npos) << c.pszWhat;
    }
    EXPECT_EQ(ReadFile(m_db.GetFile(L"pbzuser1")), strRulesBefore);

    // The sound file of the same shape is read.
    WriteFile(Path("sound.xml"), strSound);
    const SRun list = Run("restore " + Quoted(Path("sound.xml")) + " --list");
    EXPECT_EQ(list.iExit, 0) << list.strErr;
    // The remark belongs on standard error: standard output is then nothing but entries and can be
    // taken line by line.
    EXPECT_NE(list.strErr.find("Table numbers are taken as they are."), std::string::npos) << list.strErr;
    EXPECT_EQ(list.strOut.find("Table numbers"), std::string::npos) << "a line that is no entry stands among the entries";
}

// Exit code 2 is kept for a user who said no or cancelled, apart from 1 for an error and 0 for
// success. The run that writes new.xml also supplies the file for the cancelled restore, so it has
// to come first.
TEST_F(CBackupCommandLineTest, DeclinedReplaceAndCancelledRestoreExitTwo)
{
    // The text is deliberately no backup, so the content alone shows whether the file was
    // replaced.
    WriteFile(Path("existing.xml"), "keep me");
    const SRun declined = Run("backup " + Quoted(Path("existing.xml")) + " --answer no");
    EXPECT_EQ(declined.iExit, 2) << declined.strErr;
    EXPECT_EQ(ReadFile(Path("existing.xml")), "keep me");

    // No answer is given here: the target doesn't exist yet, so there is nothing to confirm.
    const SRun written = Run("backup " + Quoted(Path("new.xml")));
    EXPECT_EQ(written.iExit, 0) << written.strErr;
    const SRun replaced = Run("backup " + Quoted(Path("existing.xml")) + " --answer yes");
    EXPECT_EQ(replaced.iExit, 0) << replaced.strErr;
    EXPECT_NE(ReadFile(Path("existing.xml")).find("<EavSerialize"), std::string::npos);

    // The backup comes from these same rules, so its rows already exist and the overwrite question
    // is put. The question itself must appear on standard error even though the answer is given in
    // advance.
    const SRun cancelled = Run("restore " + Quoted(Path("new.xml")) + " --answer cancel");
    EXPECT_EQ(cancelled.iExit, 2) << cancelled.strErr;
    EXPECT_NE(cancelled.strErr.find("Overwrite rows that already exist?"), std::string::npos) << cancelled.strErr;
}

// A plain listing runs first, so a failure of the command as such isn't taken for the refusal of
// the choice.
TEST_F(CBackupCommandLineTest, AnUnlistedChoiceIsAnErrorAndWritesNoFile)
{
    const SRun list = Run("backup --list");
    EXPECT_EQ(list.iExit, 0) << list.strErr;
    // The choice holds a space, hence the inner quotes. The message must repeat the choice in
    // full, so that the user sees which one was meant.
    const SRun run = Run("backup " + Quoted(Path("b.xml")) + " --select '30434:Kein Filter'");
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.strErr.find("30434:Kein Filter"), std::string::npos) << run.strErr;
    EXPECT_FALSE(std::filesystem::exists(Path("b.xml")));

    const SRun missing = Run("restore " + Quoted(Path("missing.xml")));
    EXPECT_EQ(missing.iExit, 1);
    EXPECT_NE(missing.strErr.find("missing.xml"), std::string::npos) << missing.strErr;
}

// Works on a backup the command wrote itself and renames one member in it. The XML stays
// well-formed, so the refusal has to come from the check of the members and not from the parser.
TEST_F(CBackupCommandLineTest, AFilterLineWithoutItsPatternIsRefusedAndTheStoredFilterStays)
{
    const SRun backup = Run("backup " + Quoted(Path("full.xml")));
    ASSERT_EQ(backup.iExit, 0) << backup.strErr;
    std::string strText = ReadFile(Path("full.xml"));
    // The space after the name ends the tag name, so a longer member name beginning alike isn't
    // hit. The closing tag is searched from there on and belongs to the same element.
    const size_t nOpen = strText.find("<m_strPattern ");
    const size_t nClose = strText.find("</m_strPattern>", nOpen);
    ASSERT_NE(nOpen, std::string::npos);
    ASSERT_NE(nClose, std::string::npos);
    // The later tag goes first: a replacement behind nOpen can't shift it. The 15 characters are
    // the whole closing tag.
    strText.replace(nClose, 15, "</m_strMuster>");
    // The 13 characters are the tag without the space behind it. The new text brings a space of
    // its own, and two spaces before an attribute are valid XML.
    strText.replace(nOpen, 13, "<m_strMuster ");
    WriteFile(Path("renamed.xml"), strText);

    const std::string strRulesBefore = ReadFile(m_db.GetFile(L"pbzuser1"));
    const SRun restore = Run("restore " + Quoted(Path("renamed.xml")) + " --answer yes");
    EXPECT_EQ(restore.iExit, 1) << restore.strOut << restore.strErr;
    // Both halves of the rename must be told: the member that is missing and, below, the name that
    // nothing reads.
    EXPECT_NE(restore.strErr.find("m_strPattern\" of \"" + Path("renamed.xml").string() + "\": missing"), std::string::npos)
        << restore.strErr;
    EXPECT_NE(restore.strErr.find("/m_strMuster"), std::string::npos) << restore.strErr;
    EXPECT_EQ(ReadFile(m_db.GetFile(L"pbzuser1")), strRulesBefore);

    // The sound backup restores as it did.
    const SRun sound = Run("restore " + Quoted(Path("full.xml")) + " --answer yes");
    EXPECT_EQ(sound.iExit, 0) << sound.strErr;
}

TEST_F(CBackupCommandLineTest, RestoreOfAFolderOrADeviceSaysWhatItIs)
{
    std::filesystem::create_directory(Path("folder.xml"));
    struct SCase
    {
        std::string strPath;
        const char* pszCause;
    };
    // Reading /dev/zero never comes to an end, so the command has to look at the kind of file
    // before it reads; otherwise Run would not return.
    const SCase aCases[] = {
        {Path("folder.xml").string(), "is a folder, not a file"},
        {"/dev/zero", "is no regular file but a device"},
        {Path("missing.xml").string(), "does not exist"},
    };
    for (const SCase& c : aCases) {
        const SRun run = Run("restore '" + c.strPath + "' --answer yes");
        EXPECT_EQ(run.iExit, 1) << c.strPath;
        // The cause must follow the quoted path directly, as in: folder.xml\" is a folder, not a
        // file.
        EXPECT_NE(run.strErr.find(c.strPath + "\" " + c.pszCause), std::string::npos) << run.strErr;
    }
}

// The fabrication data are offered by the project types the host master data file holds records of, each
// named: without that file none is offered, a type it holds no record of is none (a choice of it would write
// an empty entry), and a type it names no text for is named by what it holds. Such a choice is refused where
// it is not offered, and nothing is written.
TEST_F(CBackupCommandLineTest, NoFabricationChoiceIsOfferedEmpty)
{
    // Begins with a space, so it can be appended to any argument string.
    const std::string strHostData =
        " --host-data " + Quoted(std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "projects" / "MinimalHostData.json");
    // rfind with position 0 tests only the start of the line, so it picks the lines whose choice
    // ID is 30784. The lines are kept whole, because a listed line is itself the value that
    // --select takes.
    auto fabricationChoices = [](const std::string& strOut) {
        std::vector<std::string> vct;
        std::istringstream lines(strOut);
        for (std::string strLine; std::getline(lines, strLine);)
            if (strLine.rfind("30784:", 0) == 0)
                vct.push_back(strLine);
        return vct;
    };
    const SRun bare = Run("backup --list");
    ASSERT_EQ(bare.iExit, 0) << bare.strErr;
    EXPECT_EQ(fabricationChoices(bare.strOut), std::vector<std::string>{}) << bare.strOut;
    const SRun hosted = Run("backup --list" + strHostData);
    ASSERT_EQ(hosted.iExit, 0) << hosted.strErr;
    // Compares the complete list, so an additional choice without records would fail as well as a
    // missing one.
    EXPECT_EQ(fabricationChoices(hosted.strOut),
              std::vector<std::string>{"30784:0 : 1 record of project type 0 (the host master data name no such project type)"})
        << hosted.strOut;

    // Type 2 is written in the form of a choice but isn't in the list above. It must be refused by
    // name, not turned into a backup with an empty entry.
    const SRun empty = Run("backup " + Quoted(Path("b.xml")) + " --select '30784:2 : '" + strHostData);
    EXPECT_EQ(empty.iExit, 1) << empty.strErr;
    EXPECT_NE(empty.strErr.find("\"30784:2 : \" is not an export choice"), std::string::npos) << empty.strErr;
    EXPECT_FALSE(std::filesystem::exists(Path("b.xml")));
    // Feeds the listed line back unchanged: what --list prints, --select has to accept. If the
    // list is empty, at(0) throws and the test fails there.
    const SRun chosen = Run("backup " + Quoted(Path("b.xml")) + " --select " + Quoted(fabricationChoices(hosted.strOut).at(0)) + strHostData);
    EXPECT_EQ(chosen.iExit, 0) << chosen.strErr;
    // The \"<\" behind the 0 ends the number, so only a count of exactly 0 is rejected; a count of
    // 10 would not match.
    EXPECT_EQ(ReadFile(Path("b.xml")).find("<PBZMDFDATA_COUNT type=\"long\">0<"), std::string::npos) << ReadFile(Path("b.xml"));
}

// A backup without host master data held no fabrication data, though --list offered them, and said
// nothing; and nothing said that no backup holds the working rules, the clamping rows or the work-type
// criteria, so a user who restored "everything" lacked them at the next job.
TEST_F(CBackupCommandLineTest, ABackupSaysWhatItDoesNotHold)
{
    const std::string strHostData =
        " --host-data " + Quoted(std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "projects" / "MinimalHostData.json");
    const SRun list = Run("backup --list" + strHostData);
    ASSERT_EQ(list.iExit, 0) << list.strErr;
    std::string strFabricationChoice, strFilterChoice;
    std::istringstream lines(list.strOut);
    // Takes the first listed choice of each kind. Both are asserted below, since an empty one
    // would turn its case into another test.
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strFabricationChoice.empty() && strLine.rfind("30784:", 0) == 0)
            strFabricationChoice = strLine;
        if (strFilterChoice.empty() && strLine.rfind("30434:", 0) == 0)
            strFilterChoice = strLine;
    }
    ASSERT_FALSE(strFabricationChoice.empty()) << list.strOut;
    ASSERT_FALSE(strFilterChoice.empty()) << list.strOut;

    const std::string strLeftOut = "a backup holds no working rules, no clamping rows and no work-type criteria (WorkTypeFilter); "
                                   "to keep them, copy the rules folder " + m_db.GetDirectory().string();
    const std::string strNoFabrication = "the fabrication data are not in this backup";
    struct SCase
    {
        const char* pszWhat;
        // Appended directly to the quoted file name, so it is either empty or starts with a space.
        std::string strOptions;
        int iExit;
        std::vector<std::string> vctSaid;
        std::vector<std::string> vctNotSaid;
    };
    // The missing fabrication data are a remark when everything is backed up, an error when they
    // were chosen by name, and not mentioned when only filters were chosen. The list of what no
    // backup holds goes with every backup that is written, and not with the one that fails.
    const SCase aCases[] = {
        {"everything, no host data", "", 0, {strLeftOut, strNoFabrication + ": they come from the host master data file, which --host-data names"}, {}},
        {"everything, host data", strHostData, 0, {strLeftOut}, {strNoFabrication}},
        {"fabrication data chosen, no host data", " --select " + Quoted(strFabricationChoice), 1,
         {"the fabrication data come from the host master data file: name it with --host-data", "nothing was written"},
         {strLeftOut}},
        {"fabrication data chosen, host data", " --select " + Quoted(strFabricationChoice) + strHostData, 0, {strLeftOut},
         {strNoFabrication}},
        {"filters chosen, no host data", " --select " + Quoted(strFilterChoice), 0, {strLeftOut}, {strNoFabrication}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Without this the file of the previous case would answer the existence check, and the
        // command would find a file to replace.
        std::filesystem::remove(Path("b.xml"));
        const SRun run = Run("backup " + Quoted(Path("b.xml")) + c.strOptions);
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr;
        EXPECT_EQ(std::filesystem::exists(Path("b.xml")), c.iExit == 0);
        for (const std::string& strSaid : c.vctSaid) {
            const size_t nAt = run.strErr.find(strSaid);
            EXPECT_NE(nAt, std::string::npos) << strSaid << "\n" << run.strErr;
            // Searches again from one character behind the first hit, so a remark that is printed
            // twice fails.
            if (nAt != std::string::npos) {
                EXPECT_EQ(run.strErr.find(strSaid, nAt + 1), std::string::npos) << "said twice: " << strSaid;
            }
        }
        for (const std::string& strNotSaid : c.vctNotSaid)
            EXPECT_EQ(run.strErr.find(strNotSaid), std::string::npos) << run.strErr;
    }
    // With the host master data the fabrication records are in the backup.
    std::filesystem::remove(Path("b.xml"));
    ASSERT_EQ(Run("backup " + Quoted(Path("b.xml")) + strHostData).iExit, 0);
    EXPECT_EQ(ReadFile(Path("b.xml")).find("<PBZMDFDATA_COUNT type=\"long\">0<"), std::string::npos) << ReadFile(Path("b.xml"));
}

// A restore said "restored" and the next job lacked the user's working rules: no backup holds them, and
// the target folder keeps its own rows of those tables. The restore says so once, whatever it restored.
TEST_F(CBackupCommandLineTest, ARestoreSaysOnceWhatTheBackupDidNotHoldAndThatTheFolderKeepsItsOwnRows)
{
    ASSERT_EQ(Run("backup " + Quoted(Path("full.xml"))).iExit, 0);
    const std::string strKept = "tarmex: a backup holds no working rules, no clamping rows and no work-type criteria "
                                "(WorkTypeFilter): the rows of those tables in the rules folder " +
                                m_db.GetDirectory().string() + " stay as they are";
    // Both answers end with 0: \"no\" means that existing rows are kept, which is still a
    // completed restore, unlike \"cancel\" with its exit code 2.
    for (const char* pszAnswer : {"yes", "no"}) {
        SCOPED_TRACE(pszAnswer);
        const SRun restore = Run("restore " + Quoted(Path("full.xml")) + " --answer " + pszAnswer);
        EXPECT_EQ(restore.iExit, 0) << restore.strErr;
        // Into the rules it was taken from: every entry is told, none as "restored", since none changed them.
        EXPECT_NE(restore.strOut.find("unchanged: "), std::string::npos) << restore.strOut;
        EXPECT_EQ(restore.strOut.find("restored: "), std::string::npos) << restore.strOut;
        const size_t nAt = restore.strErr.find(strKept);
        // Must stop the test here, because the next search starts at nAt plus a length, which
        // would be meaningless for npos. That search uses only the first words, so a repetition in
        // other wording is found too.
        ASSERT_NE(nAt, std::string::npos) << restore.strErr;
        EXPECT_EQ(restore.strErr.find("a backup holds", nAt + strKept.size()), std::string::npos) << "said twice:\n"
                                                                                                << restore.strErr;
    }
    // A listing and a refused file restore nothing and say nothing of it.
    const SRun list = Run("restore " + Quoted(Path("full.xml")) + " --list");
    EXPECT_EQ(list.iExit, 0) << list.strErr;
    EXPECT_EQ(list.strErr.find("a backup holds"), std::string::npos) << list.strErr;
    // An element that is never closed, so the file is refused before a restore begins.
    WriteFile(Path("broken.xml"), "<EavSerialize");
    const SRun broken = Run("restore " + Quoted(Path("broken.xml")) + " --answer yes");
    EXPECT_EQ(broken.iExit, 1);
    EXPECT_EQ(broken.strErr.find("a backup holds"), std::string::npos) << broken.strErr;
}
