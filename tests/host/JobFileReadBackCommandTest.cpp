// A job file read back by `tarmex filter` is whole or refused: a 0x1A before the file's own end mark (a bare
// line, a comment another program began with it, two job files joined) and a file without its end mark (cut
// at a line end, within a macro line, within a head line) are refused by their place, and no target is
// written; the file as the job wrote it is filtered.

#include "ExampleProjectRun.h"
#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Named, not unnamed: the test sources are compiled in batches, where file-scope names meet.
namespace JobFileReadBack {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The byte offset at which line lLine (from 1) of strBytes begins.
size_t LineStart(const std::string& strBytes, long lLine)
{
    size_t nAt = 0;
    for (long l = 1; l < lLine; ++l)
        nAt = strBytes.find('\n', nAt) + 1;
    return nAt;
}

// The bar head lines of a job file.
long HeadLines(const std::string& strBytes)
{
    long lHeads = 0;
    for (size_t nAt = 0; (nAt = strBytes.find("\nS", nAt)) != std::string::npos; ++nAt)
        ++lHeads;
    return lHeads;
}

} // namespace JobFileReadBack

TEST(JobFileReadBackCommandTest, AFileNotWholeIsRefusedByItsPlaceAndNothingIsWritten)
{
    using namespace JobFileReadBack;
    // The demo job: the job head line, bar 1 on lines 2 to 9, bar 2 on lines 10 to 16, bar 3 on lines 17 to 19,
    // the end mark on line 20.
    const std::string strDemo = Bytes(fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoJob.pbz");
    const std::string strEnd = strDemo.substr(strDemo.find('\x1a'));
    const size_t nBar2Angle = LineStart(strDemo, 12), nBar3 = LineStart(strDemo, 17), nMacro = LineStart(strDemo, 13);
    auto with = [&](size_t nAt, const std::string& strInserted) {
        return strDemo.substr(0, nAt) + strInserted + strDemo.substr(nAt);
    };
    const std::string strNoEndMark =
        " without the end mark that closes every job file (the byte 0x1A): it may have been cut short (a copy broken off, a disk "
        "that filled), and a machine must not take it for a whole job, so it is not read";
    auto strayMark = [](const std::string& strBytes, long lLine) {
        const size_t nByte = strBytes.find('\x1a');
        return ", line " + std::to_string(lLine) + ", character 1 (byte " + std::to_string(nByte + 1) +
               " of the file): text follows the end mark of the job file (the byte 0x1A), " + std::to_string(strBytes.size() - nByte - 1) +
               " more bytes up to the file's end";
    };
    struct SCase
    {
        const char* pszName;
        std::string strBytes;
        int iExit;
        long lBlocksWritten;     // the bars of the target; -1: no target
        std::string strPlace;    // what stderr says after the source's name
    };
    std::vector<SCase> vctCases = {
        {"as the job wrote it", strDemo, 0, 3, ""},
        {"a bare 0x1A line after bar 2's angle line", with(nBar2Angle, "\x1a\r\n"), 1, -1, ""},
        {"a comment begun with 0x1A before bar 3", with(nBar3, "\x1a* Kommentar eines anderen Programms\r\n"), 1, -1, ""},
        {"two job files joined", strDemo + strDemo, 1, -1, ""},
        {"cut at the line end before bar 3", strDemo.substr(0, nBar3), 1, -1,
         ": the file ends after line 16 (" + std::to_string(nBar3) + " bytes)" + strNoEndMark},
        {"cut within a macro line of bar 2", strDemo.substr(0, nMacro + 20), 1, -1,
         ": the file ends within line 13, after its character 20, before that line's end (" + std::to_string(nMacro + 20) + " bytes)" +
             strNoEndMark},
        {"cut within bar 3's head line", strDemo.substr(0, nBar3 + 30), 1, -1,
         ": the file ends within line 17, after its character 30, before that line's end (" + std::to_string(nBar3 + 30) + " bytes)" +
             strNoEndMark},
        // Two lines are the least a file must hold to be refused as cut short rather than told as no job file.
        {"cut after its second line", strDemo.substr(0, LineStart(strDemo, 3)), 1, -1,
         ": the file ends after line 2 (" + std::to_string(LineStart(strDemo, 3)) + " bytes)" + strNoEndMark},
        // White space after the end mark is nothing, as a machine takes it; text is told as text, and the advice
        // it gives, followed, gives a file read whole.
        {"a blank after the end mark", strDemo + " ", 0, 3, ""},
        {"a tab after the end mark", strDemo + "\t", 0, 3, ""},
        {"a typed line after the end mark", strDemo + "Notiz: Stab 3 pruefen\r\n", 1, -1, ""},
        {"what followed the end mark removed", strDemo.substr(0, strDemo.find('\x1a') + 1), 0, 3, ""},
        {"two job files joined, the first one's end mark removed", strDemo.substr(0, strDemo.find('\x1a')) + strDemo, 1, -1,
         ", line 20: a second job line \"" + strDemo.substr(0, strDemo.find('\r')) + "\" stands in the job file, whose job line is line 1"},
        // The advice, followed, gives two whole job files: the first part needs an end mark of its own.
        {"two job files joined, the advice", strDemo.substr(0, strDemo.find('\x1a')) + strDemo, 1, -1,
         "(keep each job in a file of its own: lines 1 to 19, to be closed by the end mark of a job file (the byte 0x1A, a line end "
         "and 0x00, as the second part ends), and line 20 to the end)"},
        // The same paste with the line end before the end mark removed too puts the second job line at the end of
        // the first job's last machining line.
        {"two job files joined, the first one's end mark and the line end before it removed",
         strDemo.substr(0, strDemo.find("\r\n\x1a")) + strDemo, 1, -1,
         ", line 19, character " + std::to_string(strDemo.find("\r\n\x1a") - LineStart(strDemo, 19) + 1) +
             ": the text of a second job line \"" + strDemo.substr(0, strDemo.find('\r')) + "\" stands within the line"},
        // A comment that names the program is no job line.
        {"a comment naming the program", with(nBar3, "* geschrieben von Tarmex 2, Stand 3\r\n"), 0, 3, ""},
    };
    vctCases[1].strPlace = strayMark(vctCases[1].strBytes, 12);
    vctCases[2].strPlace = strayMark(vctCases[2].strBytes, 17);
    vctCases[3].strPlace = strayMark(vctCases[3].strBytes, 20);
    vctCases[10].strPlace = strayMark(vctCases[10].strBytes, 20);
    ASSERT_EQ(strEnd.size(), 4u); // 0x1A, CR, LF, 0x00

    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTemporaryFolder folder;
        const fs::path pathSource = folder.Write("Auftrag.pbz", c.strBytes);
        const fs::path pathTarget = folder.Path() / "Gefiltert.pbz";
        const fs::path pathSettings = folder.Write("settings.json", std::string("{}"));
        const SHostProgramRun run =
            RunHostProgram({"filter", "--filter", "1", "--rules", (fs::path(TARMEX_BINARY_DIR) / "rules").string(), "--settings",
                            pathSettings.string(), pathSource.string(), pathTarget.string()},
                           folder.Path());
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr;
        EXPECT_EQ(fs::exists(pathTarget) ? HeadLines(Bytes(pathTarget)) : -1, c.lBlocksWritten);
        if (c.strPlace.starts_with("(")) {
            EXPECT_NE(run.strErr.find(c.strPlace), std::string::npos) << run.strErr;
        } else if (!c.strPlace.empty()) {
            EXPECT_NE(run.strErr.find("tarmex: error: " + pathSource.string() + c.strPlace), std::string::npos) << run.strErr;
        }
        // No bar is called one without machining lines for lines the read did not reach.
        EXPECT_EQ(run.strErr.find("without any machining line"), std::string::npos) << run.strErr;
        EXPECT_EQ(Bytes(pathSource), c.strBytes);
    }
}

// A workgroup's description and a head line's surface and bar's name are the user's texts, which may read as a job
// line ("Tarmex 1,  4711,  3, Velmora PBZ"; a surface "Tarmex 1, " before a bar named "1,  3, Rahmen"): the job writes
// its file with them, straight and through its length split (the demo's long bar), and the filter filters that file.
TEST(JobFileReadBackCommandTest, TheUsersTextsThatReadAsAJobLineStayTextForTheJobTheSplitAndTheFilter)
{
    using namespace JobFileReadBack;
    for (const bool bHeadLine : {false, true}) {
        for (const bool bSplit : {false, true}) {
            SCOPED_TRACE(std::string(bHeadLine ? "a head line" : "a workgroup's description") + (bSplit ? ", the length split" : ", straight"));
            CExampleProjectRun run("demo", "DemoProject.json", "HostData.json");
            std::string strHeld;
            if (bHeadLine) {
                for (nlohmann::json& surface : run.HostData()["surfaces"])
                    surface["coating"] = "Tarmex 1, weiss";
                run.Project()["workPieces"][0]["profileName"] = "1,  3, Rahmen";
                // One coating inside and outside: the head line's surface field holds it whole, not both halves.
                run.Project()["workPieces"][0]["surface"] = {{"inside", 10}, {"outside", 10}};
                strHeld = "Tarmex 1, 1,  3, Rah\r\n";
            } else {
                run.ChangeRules("UPDATE Workgroups SET Description = 'Tarmex 1,  4711,  3, Velmora PBZ' WHERE GroupNumber = 1;", "pbzuser1");
                strHeld = "* Arbeitsgruppe: 1, Tarmex 1,  4711,  3, Velmora PBZ - ( 3 )\r\n";
            }
            if (!bSplit)
                run.ChangeRules("UPDATE PbzSettings SET MaxLengthStanding = 0;", "pbzuser1");
            const SHostRun job = run.Job();
            ASSERT_EQ(job.iExit, 0) << job.strErr;
            const fs::path pathJob = run.Folder().Path() / "out" / "Job00001.pbz";
            const std::string strJob = Bytes(pathJob);
            ASSERT_NE(strJob.find(strHeld), std::string::npos) << strJob;
            EXPECT_EQ(strJob.find("\r\nTarmex"), std::string::npos);
            const fs::path pathTarget = run.Folder().Path() / "Gefiltert.pbz";
            const SHostRun filter = RunHost(run.Folder(), "filter --filter 1 " + Quoted(pathJob) + " " + Quoted(pathTarget) + " --settings " +
                                                              Quoted(run.Folder().Path() / "settings.json"));
            EXPECT_EQ(filter.iExit, 0) << filter.strErr;
            EXPECT_NE(Bytes(pathTarget).find(strHeld), std::string::npos);
            EXPECT_EQ(HeadLines(Bytes(pathTarget)), HeadLines(strJob));
        }
    }
}
