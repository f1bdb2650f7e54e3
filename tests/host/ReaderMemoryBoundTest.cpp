// The readers of projects and backups hold a stated multiple of the file at most (a project four
// times, a backup eight times, neither less than 256 MB), or refuse the file naming it and the bound
// before they run out of memory. The files are made here, tens of megabytes, never committed.

#include "HostProgramRun.h"
#include "HostTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

namespace {

fs::path BoundDemoProject() { return fs::path(TARMEX_SOURCE_DIR) / "data" / "demo" / "DemoProject.json"; }

constexpr std::uint64_t s_nBoundFileBytes = std::uint64_t{40} << 20;

// How the demo project is grown: by work pieces at the end of its list, by the optimisation numbers of its
// first work piece (one large item), and by the articles of its optimisation (a value of the top object).
struct SProjectShape
{
    std::uint64_t nManyPiecesBytes = 0;
    std::uint64_t nOneItemBytes = 0;
    std::uint64_t nTopValueBytes = 0;
    size_t nFirstItemDepth = 0; // not 0: the first work piece holds a comment nested so that the file is this deep
};

fs::path BigProject(const CTemporaryFolder& folder, const std::string& strName, const SProjectShape& shape)
{
    nlohmann::json document = nlohmann::json::parse(std::ifstream(BoundDemoProject()));
    fs::copy_file(BoundDemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json", fs::copy_options::skip_existing);
    nlohmann::json piece = document["workPieces"][0];
    piece["workings"] = nlohmann::json::array();
    piece.erase("field");
    std::string strText = document.dump();
    std::ofstream out(folder.Path() / strName, std::ios::binary);
    // The keys stand in name order: "optimisation" before "workPieces", whose first piece holds the first
    // list of optimisation numbers, and the work pieces come last, "...]}".
    const std::string strTopMark = "\"articles\":[{";
    const std::string strItemMark = "\"optimisationNumbers\":[101]";
    const size_t nTopAt = strText.find(strTopMark);
    const size_t nItemAt = strText.find(strItemMark);
    EXPECT_NE(nTopAt, std::string::npos);
    EXPECT_NE(nItemAt, std::string::npos);
    EXPECT_LT(nTopAt, nItemAt);
    EXPECT_TRUE(strText.ends_with("]}"));
    auto writeRepeated = [&](const std::string& strChunk, std::uint64_t nBytes) {
        for (std::uint64_t n = 0; n < nBytes; n += strChunk.size())
            out << strChunk;
    };
    out << strText.substr(0, nTopAt + strTopMark.size() - 1);
    if (shape.nTopValueBytes > 0) {
        // Optimisation numbers beyond the demo's, each given once.
        long lNumber = 100000;
        for (std::uint64_t n = 0; n < shape.nTopValueBytes;) {
            const std::string strArticle = "{\"optimNr\":" + std::to_string(lNumber++) + ",\"article\":\"470010\"},";
            out << strArticle;
            n += strArticle.size();
        }
    }
    out << strText.substr(nTopAt + strTopMark.size() - 1, nItemAt - (nTopAt + strTopMark.size() - 1));
    if (shape.nFirstItemDepth > 0) {
        // The top object, the work pieces and the piece are three levels; the comment's lists the rest.
        out << "\"_deep\":" << std::string(shape.nFirstItemDepth - 3, '[') << std::string(shape.nFirstItemDepth - 3, ']') << ",";
    }
    out << "\"optimisationNumbers\":[101";
    if (shape.nOneItemBytes > 0) {
        // One work piece whose list of optimisation numbers holds millions of small values.
        std::string strChunk;
        for (int i = 0; i < 100000; ++i)
            strChunk += ",101";
        writeRepeated(strChunk, shape.nOneItemBytes);
    }
    const size_t nEndAt = strText.size() - 2;
    out << strText.substr(nItemAt + strItemMark.size() - 1, nEndAt - (nItemAt + strItemMark.size() - 1));
    // Many small work pieces, as a large order has them.
    for (long lId = 1000; static_cast<std::uint64_t>(out.tellp()) < shape.nManyPiecesBytes; ++lId) {
        piece["id"] = lId;
        out << "," << piece.dump();
    }
    out << strText.substr(nEndAt);
    return folder.Path() / strName;
}

// The numbers that stand as items of lists within a value, as the project reader counts them in an item.
size_t NumbersInLists(const nlohmann::json& value, bool bInList = false)
{
    if (value.is_number())
        return bInList ? 1 : 0;
    size_t nNumbers = 0;
    if (value.is_array())
        for (const nlohmann::json& item : value)
            nNumbers += NumbersInLists(item, true);
    else if (value.is_object())
        for (const auto& member : value.items())
            nNumbers += NumbersInLists(member.value());
    return nNumbers;
}

// A project of work pieces whose lists of optimisation numbers are long, each list of its own (the pieces'
// lists differ in length), grown to nBytes: the numbers are lNumber, listed in the optimisation's
// articles so that no bar is warned of, or (bListed false) left out of them, so that every number is.
// *pnListNumbers, where given, counts the numbers in lists within the work pieces.
fs::path ProjectOfLongLists(const CTemporaryFolder& folder, const std::string& strName, long lNumber, std::uint64_t nBytes,
                            bool bListed = true, std::uint64_t* pnListNumbers = nullptr)
{
    nlohmann::json document = nlohmann::json::parse(std::ifstream(BoundDemoProject()));
    fs::copy_file(BoundDemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json", fs::copy_options::skip_existing);
    nlohmann::json piece = document["workPieces"][0];
    piece["workings"] = nlohmann::json::array();
    piece.erase("field");
    piece["optimisationNumbers"] = nlohmann::json::array({lNumber});
    bool bListedAlready = false;
    for (const nlohmann::json& article : document["optimisation"]["articles"])
        bListedAlready = bListedAlready || article["optimNr"] == lNumber;
    EXPECT_TRUE(bListed || !bListedAlready);
    if (bListed && !bListedAlready)
        document["optimisation"]["articles"].push_back({{"optimNr", lNumber}, {"article", piece["article"]}});
    std::string strText = document.dump();
    EXPECT_TRUE(strText.ends_with("]}"));
    std::uint64_t nListNumbers = 0;
    for (const nlohmann::json& demoPiece : document["workPieces"])
        nListNumbers += NumbersInLists(demoPiece);
    std::ofstream out(folder.Path() / strName, std::ios::binary);
    out << strText.substr(0, strText.size() - 2);
    // About 2,000 pieces of 50 KB each in a file of 100 MB.
    const std::string strNumber = "," + std::to_string(lNumber);
    std::string strList;
    while (strList.size() < 50000)
        strList += strNumber;
    const std::string strMark = "\"optimisationNumbers\":[" + std::to_string(lNumber) + "]";
    for (long lId = 1000; static_cast<std::uint64_t>(out.tellp()) < nBytes; ++lId) {
        piece["id"] = lId;
        std::string strPiece = piece.dump();
        const size_t nAt = strPiece.find(strMark);
        EXPECT_NE(nAt, std::string::npos);
        std::string strOwn = strList;
        for (long l = 1000; l < lId; ++l)
            strOwn += strNumber; // a list of its own length
        strPiece.replace(nAt + strMark.size() - 1, 0, strOwn);
        out << "," << strPiece;
        nListNumbers += NumbersInLists(piece) + strOwn.size() / strNumber.size();
    }
    out << "]}";
    if (pnListNumbers)
        *pnListNumbers = nListNumbers;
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
        SProjectShape shape;
        int iExit;
        std::string strErr;
    };
    constexpr std::uint64_t s_nMegabyte = std::uint64_t{1} << 20;
    const SCase aCases[] = {
        {"Many.json", {s_nBoundFileBytes, 0, 0}, 0, ""},
        // A work piece nested as deep as a project may be (1024 levels) is still read on its own.
        {"DeepItem.json", {s_nBoundFileBytes, 0, 0, 1024}, 0, ""},
        {"OneItem.json", {0, s_nBoundFileBytes, 0}, 1, "OneItem.json: /workPieces/0: an item of 4"},
        // An item and a value of the top object that fit the bound beside many work pieces are read within it,
        // with all that is made of them; a larger item beside them is refused.
        {"LargeItem.json", {s_nBoundFileBytes, s_nMegabyte / 2, 0}, 0, ""},
        {"LargeTopValue.json", {s_nBoundFileBytes, 0, s_nMegabyte / 2}, 0, ""},
        {"LargerItem.json", {s_nBoundFileBytes, 4 * s_nMegabyte, 0}, 1, "LargerItem.json: /workPieces/0: an item of 4"},
        {"OneTopValue.json", {0, 0, 100 * s_nMegabyte}, 1, "OneTopValue.json: /optimisation: a value of 10"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path pathProject = BigProject(folder, c.pszName, c.shape);
        const std::uint64_t nBytes = fs::file_size(pathProject);
        const SHostProgramRun run = RunHostProgram({"check", pathProject.string()}, folder.Path());
        std::cout << c.pszName << ": " << nBytes << " bytes, peak " << run.lPeakKilobytes << " KB, the demo project's peak "
                  << small.lPeakKilobytes << " KB" << std::endl;
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr.substr(0, 2000);
        EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos) << run.strErr.substr(0, 2000);
        if (!c.strErr.empty()) {
            EXPECT_NE(run.strErr.find(c.strErr), std::string::npos) << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find("(four times the file, at least 256 MB)"), std::string::npos) << run.strErr.substr(0, 2000);
            // The item's or value's share and the excess are told, not a need that reads as the bound itself.
            EXPECT_TRUE(std::regex_search(run.strErr, std::regex(R"( bytes[^:]*, about \d+ MB once parsed and made: the reading would )"
                                                                 R"(take about \d+ MB, \d+ (MB|KB|bytes) more than the \d+ MB)")))
                << run.strErr.substr(0, 2000);
        }
        if (s_bMemoryBounded) {
            EXPECT_LE(static_cast<std::uint64_t>(run.lPeakKilobytes - small.lPeakKilobytes) * 1024, 4 * nBytes);
        }
    }
}

// Master data of 80,000 profiles, as a profile master of several makers holds them, is about 21 MB: it is
// read within four times its size (never less than 256 MB) beside the demo project, whose own check it
// passes as with the small master data.
TEST(ReaderMemoryBoundTest, MasterDataOfEightyThousandProfilesIsReadWithinItsBound)
{
    CTemporaryFolder folder;
    const fs::path pathProject = folder.Path() / "DemoProject.json";
    fs::copy_file(BoundDemoProject(), pathProject);
    fs::copy_file(BoundDemoProject().parent_path() / "HostData.json", folder.Path() / "HostData.json");
    const SHostProgramRun small = RunHostProgram({"check", pathProject.string()}, folder.Path());
    ASSERT_EQ(small.iExit, 0) << small.strErr;

    nlohmann::json hostData = nlohmann::json::parse(std::ifstream(folder.Path() / "HostData.json"));
    const char* const apszFamilies[] = {"Window", "Door", "Frame", "Vent", "Mullion", "Transom"};
    for (long i = 0; i < 80000; ++i) {
        const std::string strArticle = std::to_string(1000000 + i);
        hostData["profiles"].push_back({{"article", strArticle},
                                        {"profileType", 1 + i % 5},
                                        {"width", 50.0 + static_cast<double>(i % 30)},
                                        {"depth", 72.0},
                                        {"height", 80.5},
                                        {"chamber", 24.0},
                                        {"outerReinforcement", 25.0},
                                        {"wvArticle", "W" + strArticle},
                                        {"sides", {422, 423}},
                                        {"measures", {{"dInsertDepth", 12.5}, {"lFittingFlags", 0}, {"dGlassRebate", 22.0}}},
                                        {"families", {apszFamilies[i % 6]}},
                                        {"values", {{"innerWidth", 40.5}, {"barHeight", 60.0}}}});
    }
    std::ofstream(folder.Path() / "HostData.json", std::ios::binary) << hostData.dump();
    const std::uint64_t nBytes = fs::file_size(folder.Path() / "HostData.json");
    EXPECT_GT(nBytes, std::uint64_t{20} << 20);

    const SHostProgramRun run = RunHostProgram({"check", pathProject.string()}, folder.Path());
    std::cout << "HostData.json: " << nBytes << " bytes, peak " << run.lPeakKilobytes << " KB, with the small master data "
              << small.lPeakKilobytes << " KB" << std::endl;
    EXPECT_EQ(run.iExit, 0) << run.strErr.substr(0, 2000);
    EXPECT_EQ(run.strOut, small.strOut);
    if (s_bMemoryBounded) {
        EXPECT_LE(static_cast<std::uint64_t>(run.lPeakKilobytes - small.lPeakKilobytes) * 1024,
                  std::max<std::uint64_t>(4 * nBytes, std::uint64_t{256} << 20));
    }
}

// A backup of tens of megabytes of empty elements would take forty times its size once parsed, and one of
// entries at its top level, each told as a fault, fifteen: it is refused with its estimate and the bound
// before the parse, also where the process may take no more than a gigabyte, never "could not allocate
// memory". The parser takes names beginning with letters beyond ASCII ("Ü", "名") as elements, and so
// does the estimate.
TEST(ReaderMemoryBoundTest, ABackupOfEmptyElementsIsRefusedWithTheBoundBeforeItIsParsed)
{
    CTemporaryFolder folder;
    struct SCase
    {
        const char* pszWhat;
        std::function<std::string(long)> fnEntry; // the lth element of the top element
    };
    const SCase aCases[] = {
        {"empty elements", [](long) { return std::string("<a/>"); }},
        {"empty elements beyond ASCII", [](long) { return std::string("<\xC3\x9C/>"); }},
        {"empty elements of a CJK name", [](long) { return std::string("<\xE5\x90\x8D/>"); }},
        {"entries beyond ASCII at the top level",
         [](long l) {
             const std::string strName = "\xC3\x9CNKNOWNDATATYPE" + std::to_string(l);
             return "  <" + strName + " type=\"long\">1</" + strName + ">\n";
         }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const fs::path pathBackup = folder.Path() / "empty.xml";
        {
            std::ofstream out(pathBackup, std::ios::binary);
            out << "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">";
            std::string strEntries;
            for (long l = 0; strEntries.size() < s_nBoundFileBytes; ++l)
                strEntries += c.fnEntry(l);
            out << strEntries;
            out << "</EavSerialize>\n";
        }
        CHostProcess run("restore " + Quoted(pathBackup) + " --answer yes", s_bMemoryBounded ? "ulimit -v 1048576;" : "");
        const CHostProcess::SResult result = run.Wait();
        EXPECT_EQ(result.iExit, 1) << result.strErr;
        for (const char* pszPart : {"empty.xml\" would take about", "(eight times the file of", "it is not read"})
            EXPECT_NE(result.strErr.find(pszPart), std::string::npos) << pszPart << " in\n" << result.strErr.substr(0, 2000);
        EXPECT_EQ(result.strErr.find("allocate"), std::string::npos) << result.strErr.substr(0, 2000);
        EXPECT_EQ(result.strErr.find("bad_alloc"), std::string::npos) << result.strErr.substr(0, 2000);
    }
}

// A backup of 100 MB is read within eight times its size, or refused with its estimate before it is parsed:
// one of rows as a backup writes them is read (and listed), one of a million entries at its top level,
// of which every one would be told as a fault, is refused, never with bad_alloc.
TEST(ReaderMemoryBoundTest, ABackupOfAHundredMegabytesIsReadWithinItsBoundOrRefused)
{
    CTemporaryFolder folder;
    const fs::path pathSmall = fs::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "backup" / "small.xml";
    const SHostProgramRun small = RunHostProgram({"restore", pathSmall.string(), "--list"}, folder.Path());
    ASSERT_EQ(small.iExit, 0) << small.strErr;
    const std::string strSmall = [&] {
        std::ifstream in(pathSmall, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    constexpr std::uint64_t s_nBackupBytes = std::uint64_t{100} << 20;
    struct SCase
    {
        const char* pszName;
        bool bRows; // rows of one data type, or entries at the top level
        int iExit;
    };
    const SCase aCases[] = {{"Rows.xml", true, 0}, {"TopEntries.xml", false, 1}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const fs::path pathBackup = folder.Path() / c.pszName;
        {
            std::ofstream out(pathBackup, std::ios::binary);
            if (c.bRows) {
                // The rows of the small backup's work type 10 B, repeated under new numbers.
                const std::string strCount = "<TARMEXWORKTYPE10BDATA_COUNT type=\"long\">2</TARMEXWORKTYPE10BDATA_COUNT>";
                const size_t nCount = strSmall.find(strCount);
                const size_t nRow = strSmall.find('>', strSmall.find("<TARMEXWORKTYPE10BDATA_2 ", nCount)) + 1;
                const size_t nRowEnd = strSmall.find("</TARMEXWORKTYPE10BDATA_2>", nRow);
                const std::string strEnd = "</TARMEXWORKTYPE10BDATA_1>";
                const size_t nEnd = strSmall.find(strEnd, nRowEnd);
                ASSERT_NE(nEnd, std::string::npos);
                const std::string strRow = strSmall.substr(nRow, nRowEnd - nRow);
                const long lRows = static_cast<long>(s_nBackupBytes / (strRow.size() + 100));
                out << strSmall.substr(0, nCount) << "<TARMEXWORKTYPE10BDATA_COUNT type=\"long\">" << lRows
                    << "</TARMEXWORKTYPE10BDATA_COUNT>\n";
                for (long l = lRows; l >= 1; --l) {
                    const std::string strName = "TARMEXWORKTYPE10BDATA_" + std::to_string(l);
                    out << "      <" << strName << " class=\"CPbzWorkType10BData\">" << strRow << "</" << strName << ">\n";
                }
                out << strSmall.substr(nEnd + strEnd.size());
            } else {
                out << "<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">\n";
                // Names as long as a data type's: each entry alone is under the bound; their faults are not.
                for (long l = 0; static_cast<std::uint64_t>(out.tellp()) < s_nBackupBytes; ++l)
                    out << "  <TARMEXUNKNOWNDATATYPE" << l << " type=\"long\">1</TARMEXUNKNOWNDATATYPE" << l << ">\n";
                out << "</EavSerialize>\n";
            }
        }
        const std::uint64_t nBytes = fs::file_size(pathBackup);
        const SHostProgramRun run = RunHostProgram({"restore", pathBackup.string(), "--list"}, folder.Path());
        std::cout << c.pszName << ": " << nBytes << " bytes, peak " << run.lPeakKilobytes << " KB, the small backup's peak "
                  << small.lPeakKilobytes << " KB" << std::endl;
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr.substr(0, 2000);
        EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos) << run.strErr.substr(0, 2000);
        if (c.iExit == 0) {
            EXPECT_NE(run.strOut.find("Türbeschläge : Bandbohrung am Blendrahmen"), std::string::npos) << run.strOut.substr(0, 2000);
        } else {
            EXPECT_NE(run.strErr.find(std::string(c.pszName) + "\" would take about"), std::string::npos) << run.strErr.substr(0, 2000);
        }
        if (s_bMemoryBounded) {
            EXPECT_LE(static_cast<std::uint64_t>(run.lPeakKilobytes - small.lPeakKilobytes) * 1024, 8 * nBytes);
        }
    }
}

// A project of some 2,000 work pieces with long lists of optimisation numbers, 100 MB: every number is
// held as eight bytes once read, one copy of each list. Numbers of three digits ("101,": four bytes) are
// read within four times the file, the program's whole address space limited to that; one-digit numbers
// ("1,": two bytes) would take more, and are refused naming the list, the numbers and the bound before the
// items are read. Numbers that the optimisation does not list are a warning of every list entry, counted
// as found: the check still keeps within the bound and tells them in one line.
TEST(ReaderMemoryBoundTest, AProjectOfLongListsOfNumbersIsReadWithinFourTimesItsSizeOrRefused)
{
    CTemporaryFolder folder;
    const SHostProgramRun small = RunHostProgram({"check", BoundDemoProject().string()}, folder.Path());
    ASSERT_EQ(small.iExit, 0) << small.strErr;
    constexpr std::uint64_t s_nBytes = std::uint64_t{100} << 20;
    struct SCase
    {
        const char* pszName;
        long lNumber;
        bool bListed;
        int iExit;
        const char* pszErr;
    };
    const SCase aCases[] = {
        {"ThreeDigits.json", 101, true, 0, ""},
        {"ThreeDigitsUnlisted.json", 777, false, 0, ""},
        {"OneDigit.json", 1, true, 1, "OneDigit.json: /workPieces: its items hold "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::uint64_t nListNumbers = 0;
        const fs::path pathProject = ProjectOfLongLists(folder, c.pszName, c.lNumber, s_nBytes, c.bListed, &nListNumbers);
        const std::uint64_t nBytes = fs::file_size(pathProject);
        const SHostProgramRun run =
            RunHostProgram({"check", pathProject.string()}, folder.Path(), {}, s_bMemoryBounded ? 4 * nBytes : 0);
        std::cout << c.pszName << ": " << nBytes << " bytes, peak " << run.lPeakKilobytes << " KB, the demo project's peak "
                  << small.lPeakKilobytes << " KB, within an address space of " << (4 * nBytes >> 20) << " MB" << std::endl;
        EXPECT_EQ(run.iExit, c.iExit) << run.strErr.substr(0, 2000);
        EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos) << run.strErr.substr(0, 2000);
        if (c.iExit != 0) {
            // The refusal counts every number in the lists of the work pieces, each held as eight bytes.
            EXPECT_NE(run.strErr.find(c.pszErr + std::to_string(nListNumbers) + " numbers in lists, each held as 8 bytes once read"),
                      std::string::npos)
                << nListNumbers << " numbers: " << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find("(four times the file, at least 256 MB)"), std::string::npos) << run.strErr.substr(0, 2000);
        }
        if (!c.bListed) {
            // Every entry of every list is warned of, in one line that names the first three.
            EXPECT_EQ(std::count(run.strErr.begin(), run.strErr.end(), '\n'), 1) << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find("at /workPieces/40/optimisationNumbers/0 (number 777), piece 1000 "), std::string::npos)
                << run.strErr.substr(0, 2000);
            EXPECT_NE(run.strErr.find(" more alike: the optimisation number is not listed in /optimisation/articles"),
                      std::string::npos)
                << run.strErr.substr(0, 2000);
        }
        fs::remove(pathProject);
    }
}

// Where the machine has less free than a refusal itself takes (the program's address space limited to
// four times a project of one top-level value of 100 MB), the file is still refused by name, never with
// bad_alloc.
TEST(ReaderMemoryBoundTest, AProjectIsRefusedByNameWhereTheMachineHasLessFreeThanItsRefusalTakes)
{
    CTemporaryFolder folder;
    const fs::path pathProject = BigProject(folder, "OneTopValue.json", {0, 0, std::uint64_t{100} << 20});
    const std::uint64_t nBytes = fs::file_size(pathProject);
    const SHostProgramRun run =
        RunHostProgram({"check", pathProject.string()}, folder.Path(), {}, s_bMemoryBounded ? 4 * nBytes : 0);
    EXPECT_EQ(run.iExit, 1) << run.strErr.substr(0, 2000);
    EXPECT_EQ(run.strErr.find("bad_alloc"), std::string::npos) << run.strErr.substr(0, 2000);
    EXPECT_NE(run.strErr.find("tarmex: error: OneTopValue.json: "), std::string::npos) << run.strErr.substr(0, 2000);
}
