// The readers of projects and backups hold a stated multiple of the file at most (a project four
// times, a backup eight times, neither less than 256 MB), or refuse the file naming it and the bound
// before they run out of memory. The files are made here, tens of megabytes, never committed.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

fs::path BoundDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

constexpr std::uint64_t s_nBoundFileBytes = std::uint64_t{40} << 20;

// The demo project grown to about s_nBoundFileBytes: by the optimisation numbers of its first work piece,
// or by work pieces at the end of its list.
fs::path BigProject(const CTemporaryFolder& folder, const std::string& strName, bool bOneItem)
{
    nlohmann::json document = nlohmann::json::parse(std::ifstream(BoundDemoProject()));
    fs::copy_file(BoundDemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json", fs::copy_options::skip_existing);
    nlohmann::json piece = document["workPieces"][0];
    piece["workings"] = nlohmann::json::array();
    piece.erase("field");
    std::string strText = document.dump();
    std::ofstream out(folder.Path() / strName, std::ios::binary);
    if (bOneItem) {
        // One work piece whose list of optimisation numbers holds millions of small values.
        const std::string strMark = "\"optimisationNumbers\":[101]";
        const size_t nAt = strText.find(strMark);
        EXPECT_NE(nAt, std::string::npos);
        out << strText.substr(0, nAt) << "\"optimisationNumbers\":[101";
        std::string strChunk;
        for (int i = 0; i < 100000; ++i)
            strChunk += ",101";
        for (std::uint64_t n = 0; n < s_nBoundFileBytes; n += strChunk.size())
            out << strChunk;
        out << strText.substr(nAt + strMark.size() - 1);
    } else {
        // Many small work pieces, as a large order has them.
        // The keys stand in name order: the work pieces come last, "...]}".
        EXPECT_TRUE(strText.ends_with("]}"));
        const size_t nAt = strText.size() - 2;
        out << strText.substr(0, nAt);
        for (long lId = 1000; static_cast<std::uint64_t>(out.tellp()) < s_nBoundFileBytes; ++lId) {
            piece["id"] = lId;
            out << "," << piece.dump();
        }
        out << strText.substr(nAt);
    }
    return folder.Path() / strName;
}

} // namespace

// The address sanitizer's shadow memory and quarantine multiply what a run holds and reserve more address
// space than a ulimit allows, so a sanitizer build checks the refusals but bounds no memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool s_bMemoryBounded = false;
#else
constexpr bool s_bMemoryBounded = true;
#endif

// A project of many small work pieces is read within four times its size (beyond what a run of the small
// demo project takes); one of the same size whose values stand in one work piece, which the parser would
// hold about fourteen times, is refused naming the file, the item and the bound, never with bad_alloc.
TEST(ReaderMemoryBoundTest, ALargeProjectIsReadWithinFourTimesItsSizeOrRefusedNamingTheBound)
{
    CTemporaryFolder folder;
    const SHostProgramRun small = RunHostProgram({"check", BoundDemoProject().string()}, folder.Path());
    ASSERT_EQ(small.iExit, 0) << small.strErr;
    struct SCase
    {
        const char* pszName;
        bool bOneItem;
        int iExit;
        std::string strErr;
    };
    const SCase aCases[] = {
        {"Many.json", false, 0, ""},
        {"OneItem.json", true, 1,
         "OneItem.json: /workPieces/0: an item of 4"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path pathProject = BigProject(folder, c.pszName, c.bOneItem);
        const std::uint64_t nBytes = fs::file_size(pathProject);
        const SHostProgramRun run = RunHostProgram({"check", pathProject.string()}, folder.Path());
        std::cout << c.pszName << ": " << nBytes << " bytes, peak " << run.lPeakKilobytes << " KB, the demo project's peak "
                  << small.lPeakKilobytes << " KB" << std::endl;
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr.substr(0, 2000);
        EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos) << run.strErr.substr(0, 2000);
        if (!c.strErr.empty()) {
            EXPECT_NE(run.strErr.find(c.strErr), std::string::npos) << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find("(four times the file, at least 256 MB)"), std::string::npos) << run.strErr.substr(0, 2000);
        }
        if (s_bMemoryBounded) {
            EXPECT_LE(static_cast<std::uint64_t>(run.lPeakKilobytes - small.lPeakKilobytes) * 1024, 4 * nBytes);
        }
    }
}

// A backup of tens of megabytes of empty elements would take forty times its size once parsed: it is
// refused with its estimate and the bound before the parse, also where the process may take no more
// than a gigabyte, never "could not allocate memory".
TEST(ReaderMemoryBoundTest, ABackupOfEmptyElementsIsRefusedWithTheBoundBeforeItIsParsed)
{
    CTemporaryFolder folder;
    const fs::path pathBackup = folder.Path() / "empty.xml";
    {
        std::ofstream out(pathBackup, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">";
        std::string strChunk;
        for (int i = 0; i < 100000; ++i)
            strChunk += "<a/>";
        for (std::uint64_t n = 0; n < s_nBoundFileBytes; n += strChunk.size())
            out << strChunk;
        out << "</EavSerialize>\n";
    }
    CHostProcess run("restore " + Quoted(pathBackup) + " --answer yes", s_bMemoryBounded ? "ulimit -v 1048576;" : "");
    const CHostProcess::SResult result = run.Wait();
    EXPECT_EQ(result.iExit, 1) << result.strErr;
    for (const char* pszPart : {"empty.xml\" would take about", "(eight times the file of", "it is not read"})
        EXPECT_NE(result.strErr.find(pszPart), std::string::npos) << pszPart << " in\n" << result.strErr;
    EXPECT_EQ(result.strErr.find("allocate"), std::string::npos) << result.strErr;
}
