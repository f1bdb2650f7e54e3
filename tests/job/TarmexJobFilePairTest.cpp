// The pair's rule on the side file, one row a verdict: from what the job file holds (each bar's repetition and
// whether it stands, or "cannot be told"), the side file at hand (written by the run, standing under the name, or
// none) and whether the caller can write its list again, what stands under the side name once the pair is
// published, and the words the user is told. And whose the side name is where it lies in another folder than the
// job file.

#include "afx/FileException.h"
#include "afx/StdioFile.h"
#include "eav/EavSettings.h"
#include "job/TarmexJobFilePair.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using EVerdict = CTarmexJobFilePair::EVerdict;
using ESide = CTarmexJobFilePair::ESide;

class TarmexJobFilePairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarmex-pair-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static CString PathOf(const fs::path& path) { return CString::FromUtf8(path.string()); }
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const CString& strPath, const std::string& strBytes)
    {
        std::ofstream(fs::path(strPath.ToUtf8()), std::ios::binary) << strBytes;
    }
    // The texts shown since the test began, one line each.
    std::string Shown()
    {
        std::string strShown;
        for (const CScriptedUserInterface::SShown& shown : m_ui->GetMessages())
            strShown += shown.strText.ToUtf8() + "\n";
        return strShown;
    }

    fs::path m_dir;
    CScriptedUserInterfaceScope m_ui;
};

// A side file's list written again: "rewritten" where a group is left, nothing where none is.
CTarmexJobFilePair::SideRewriter Rewriter(bool bListed)
{
    return [bListed](CStdioFile& file) {
        if (bListed)
            file.WriteString(L"rewritten");
        return bListed;
    };
}

// Every verdict of the rule, in place and to a target, from a pair begun with the side file at hand, an earlier
// side file under the name or none, the job file's facts and a rewriter or none: the verdict of the decision and
// of the publish, what stands under the side name then (nullopt: nothing), and the words told (empty: none).
TEST_F(TarmexJobFilePairTest, TheSideFilesFateFollowsWhatTheJobFileHolds)
{
    struct SBar
    {
        long lRepetition;
        bool bStands;
    };
    struct SCase
    {
        const char* pszCase;
        ESide eSide;                        // the side file at hand when the pair begins
        bool bEarlier;                      // a side file "earlier" stands under the side name
        bool bTold;                         // what the job file holds can be told
        std::vector<SBar> vctBars;
        std::optional<bool> obRewriter;     // a rewriter, and whether it lists a group
        EVerdict eDecided;
        EVerdict ePublished;
        std::optional<std::string> osSide;  // under the side name afterwards
        std::vector<std::string> vctWords;  // told, in this order
    };
    const std::string strRemovedEarlier = "which an earlier job left beside the job file of this name, was removed: it listed that job's "
                                          "groups of identical bars, and no side file goes with the job file ";
    const std::string strCannotBeTold = "no side file goes with the job file ";
    const std::string strRemovedListed = "as it stood before, and the filter left grouped bars out, which it may name";
    const SCase aCases[] = {
        {"written, every listed bar stands, a bar alone left out", ESide::eWritten, true, true, {{2, true}, {1, false}}, true,
         EVerdict::eUnchanged, EVerdict::eUnchanged, "staged", {}},
        {"written, a listed bar left out, rewritten", ESide::eWritten, true, true, {{1, true}, {3, false}}, true, EVerdict::eRewritten,
         EVerdict::eUnchanged, "rewritten", {}},
        {"written, a listed bar left out, nothing left to list", ESide::eWritten, true, true, {{2, false}}, false, EVerdict::eRewritten,
         EVerdict::eEarlierRemoved, std::nullopt, {strRemovedEarlier}},
        {"written, cannot be told", ESide::eWritten, true, false, {}, true, EVerdict::eCannotBeTold, EVerdict::eCannotBeTold, std::nullopt,
         {strCannotBeTold, strRemovedEarlier}},
        {"written, cannot be told, nothing earlier", ESide::eWritten, false, false, {}, true, EVerdict::eCannotBeTold,
         EVerdict::eCannotBeTold, std::nullopt, {strCannotBeTold}},
        {"in place, a bar alone left out", ESide::eKept, true, true, {{1, false}, {2, true}}, std::nullopt, EVerdict::eUnchanged,
         EVerdict::eUnchanged, "earlier", {}},
        {"in place, a listed bar left out, nobody writes the list", ESide::eKept, true, true, {{1, true}, {2, false}}, std::nullopt,
         EVerdict::eRemoved, EVerdict::eRemoved, std::nullopt, {strRemovedListed}},
        {"in place, a listed bar left out, the list written again", ESide::eKept, true, true, {{2, false}, {2, true}}, true,
         EVerdict::eRewritten, EVerdict::eUnchanged, "rewritten", {}},
        {"in place, cannot be told", ESide::eKept, true, false, {}, std::nullopt, EVerdict::eCannotBeTold, EVerdict::eCannotBeTold,
         std::nullopt, {strCannotBeTold, strRemovedEarlier}},
        {"no side file, an earlier one", ESide::eNone, true, true, {{2, false}}, std::nullopt, EVerdict::eUnchanged,
         EVerdict::eEarlierRemoved, std::nullopt, {strRemovedEarlier}},
        {"no side file, cannot be told, an earlier one", ESide::eNone, true, false, {}, std::nullopt, EVerdict::eUnchanged,
         EVerdict::eEarlierRemoved, std::nullopt, {strRemovedEarlier}},
        {"no side file, none earlier", ESide::eNone, false, true, {{2, false}}, std::nullopt, EVerdict::eUnchanged, EVerdict::eUnchanged,
         std::nullopt, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const fs::path pathFolder = m_dir / std::to_string(&c - aCases);
        fs::create_directories(pathFolder);
        const CString strJob = PathOf(pathFolder / "4711-3.pbz");
        const CString strSide = PathOf(pathFolder / "4711-3.cmp");
        // An earlier side file stands beside the earlier job file of its name, which the pair replaces.
        if (c.bEarlier) {
            WriteBytes(strSide, "earlier");
            WriteBytes(strJob, "earlier job");
        }
        const size_t nShownBefore = m_ui->GetMessages().size();
        CTarmexJobFilePair pair;
        pair.Begin(strJob, strSide, c.eSide, true);
        EXPECT_EQ(pair.DecideSideNameOwner(), EVerdict::eUnchanged);
        WriteBytes(pair.GetStagedJob(), "job");
        if (c.eSide == ESide::eWritten)
            WriteBytes(pair.GetStagedSide(), "staged");
        CTarmexJobFilePair::CHeldBars held = c.bTold ? CTarmexJobFilePair::CHeldBars() : CTarmexJobFilePair::CHeldBars::CannotBeTold();
        for (const SBar& bar : c.vctBars)
            held.Bar(bar.lRepetition, bar.bStands);
        EXPECT_EQ(pair.DecideSide(held, c.obRewriter ? Rewriter(*c.obRewriter) : CTarmexJobFilePair::SideRewriter()), c.eDecided);
        const EVerdict ePublished = pair.Publish();
        EXPECT_EQ(ePublished, c.ePublished);
        pair.Tell(ePublished);
        EXPECT_EQ(ReadBytes(pathFolder / "4711-3.pbz"), "job");
        if (c.osSide)
            EXPECT_EQ(ReadBytes(pathFolder / "4711-3.cmp"), *c.osSide);
        else
            EXPECT_FALSE(fs::exists(pathFolder / "4711-3.cmp"));
        // Nothing staged is left: the job file, its side file (where one stands) and the folder's lock alone.
        for (const fs::directory_entry& entry : fs::directory_iterator(pathFolder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        const std::vector<CScriptedUserInterface::SShown>& vctShown = m_ui->GetMessages();
        ASSERT_EQ(vctShown.size() - nShownBefore, c.vctWords.size()) << Shown();
        for (size_t i = 0; i < c.vctWords.size(); ++i) {
            const std::string strText = vctShown[nShownBefore + i].strText.ToUtf8();
            EXPECT_NE(strText.find(c.vctWords[i]), std::string::npos) << strText;
            // The files named are the pair's own, by their final names.
            EXPECT_NE(strText.find((pathFolder / "4711-3.pbz").string()), std::string::npos) << strText;
        }
    }
}

// A side file that cannot be written again leaves the pair as it was: the staged side file stays the one to
// publish, the new one goes, and the fault passes on naming the file.
TEST_F(TarmexJobFilePairTest, ASideFileThatCannotBeWrittenAgainLeavesThePairAsItWas)
{
    const CString strJob = PathOf(m_dir / "4711-3.pbz");
    const CString strSide = PathOf(m_dir / "4711-3.cmp");
    CTarmexJobFilePair pair;
    pair.Begin(strJob, strSide, ESide::eWritten, true);
    WriteBytes(pair.GetStagedJob(), "job");
    WriteBytes(pair.GetStagedSide(), "staged");
    CTarmexJobFilePair::CHeldBars held;
    held.Bar(2, false);
    bool bFault = false;
    try {
        pair.DecideSide(held, [&](CStdioFile&) -> bool { CFileException::ThrowErrno(ENOSPC, strSide); });
    } catch (CFileException* pException) {
        bFault = pException->m_cause == CFileException::diskFull;
        pException->Delete();
    }
    EXPECT_TRUE(bFault);
    EXPECT_EQ(pair.GetSide(), ESide::eWritten);
    size_t nStaged = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
        nStaged += entry.path().filename().string().rfind("4711-3.cmp.tmp-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(nStaged, 1u);
    EXPECT_EQ(pair.Publish(), EVerdict::eUnchanged);
    EXPECT_EQ(ReadBytes(m_dir / "4711-3.cmp"), "staged");
}

// A released job's side file lies in the output folder, its job file in another: where a job file of its name
// stands beside the side name, the name is that job file's. A pair with a side file to write is refused; one
// without leaves that side file as it is, whatever it decides later and through the publish; without such a job
// file the name is the pair's.
TEST_F(TarmexJobFilePairTest, ASideNameBesideAJobFileOfItsNameIsThatJobFiles)
{
    struct SCase
    {
        const char* pszCase;
        ESide eSide;
        bool bOwner; // a job file of the pair's name stands beside the side name
        EVerdict eVerdict;
        const char* pszWords; // told, empty: nothing
    };
    const SCase aCases[] = {
        {"with a side file", ESide::eWritten, true, EVerdict::eRefusedForItsJob, "its name belongs to the side file of the job file "},
        {"without a side file", ESide::eNone, true, EVerdict::eLeftToItsJob, " is left as it is: it belongs to the job file "},
        {"no job file beside it", ESide::eNone, false, EVerdict::eUnchanged, ""},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const fs::path pathItems = m_dir / std::to_string(&c - aCases) / "ModelItems";
        const fs::path pathOut = m_dir / std::to_string(&c - aCases) / "out";
        fs::create_directories(pathItems);
        fs::create_directories(pathOut);
        WriteBytes(PathOf(pathOut / "4711-3.cmp"), "earlier");
        if (c.bOwner)
            WriteBytes(PathOf(pathOut / "4711-3.pbz"), "earlier job");
        const size_t nShownBefore = m_ui->GetMessages().size();
        CTarmexJobFilePair pair;
        pair.Begin(PathOf(pathItems / "4711-3.pbz"), PathOf(pathOut / "4711-3.cmp"), c.eSide, true);
        const EVerdict eVerdict = pair.DecideSideNameOwner();
        EXPECT_EQ(eVerdict, c.eVerdict);
        pair.Tell(eVerdict);
        const std::vector<CScriptedUserInterface::SShown>& vctShown = m_ui->GetMessages();
        if (*c.pszWords == '\0') {
            EXPECT_EQ(vctShown.size(), nShownBefore) << Shown();
        } else {
            ASSERT_EQ(vctShown.size(), nShownBefore + 1) << Shown();
            const std::string strText = vctShown.back().strText.ToUtf8();
            EXPECT_NE(strText.find(c.pszWords + (pathOut / "4711-3.pbz").string()), std::string::npos) << strText;
        }
        if (eVerdict == EVerdict::eRefusedForItsJob)
            continue;
        WriteBytes(pair.GetStagedJob(), "job");
        EXPECT_EQ(pair.DecideSide(CTarmexJobFilePair::CHeldBars::CannotBeTold()), EVerdict::eUnchanged);
        EXPECT_EQ(pair.Publish(), c.bOwner ? EVerdict::eUnchanged : EVerdict::eEarlierRemoved);
        EXPECT_EQ(ReadBytes(pathItems / "4711-3.pbz"), "job");
        EXPECT_EQ(fs::exists(pathOut / "4711-3.cmp"), c.bOwner);
    }
}

// A side file with no job file of its name beside it is no side file of a job beside it: a pair of that name in its
// folder neither replaces nor removes it, whatever the settings. Where the folder of released jobs holds a job file of the
// name, it is that release's; where the settings name no installation folder, or none of the name lies there, whose it
// is cannot be told, and the words say so.
TEST_F(TarmexJobFilePairTest, ASideFileWithNoJobFileBesideItIsNoPairsOfItsFolder)
{
    struct SCase
    {
        const char* pszCase;
        ESide eSide;
        bool bInstallFolder; // the settings name an installation folder
        bool bReleased;      // its ModelItems holds a job file of the name
        EVerdict eVerdict;
        const char* pszWords;
    };
    const SCase aCases[] = {
        {"without a side file, no installation folder", ESide::eNone, false, false, EVerdict::eLeftToItsJob,
         " is left as it is: it belongs to a job file that does not stand beside it: no job file of its name stands in "},
        {"with a side file, no installation folder", ESide::eWritten, false, false, EVerdict::eRefusedForItsJob,
         "its name belongs to the side file of a job file that does not stand beside it: no job file of its name stands in "},
        {"without a side file, none of the name released", ESide::eNone, true, false, EVerdict::eLeftToItsJob,
         " holds none of this name"},
        {"without a side file, released", ESide::eNone, true, true, EVerdict::eLeftToItsJob, " is left as it is: it belongs to the released job file "},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        const fs::path pathInstall = m_dir / std::to_string(&c - aCases) / "install";
        const fs::path pathOut = m_dir / std::to_string(&c - aCases) / "out";
        fs::create_directories(pathInstall / "ModelItems");
        fs::create_directories(pathOut);
        if (c.bReleased)
            WriteBytes(PathOf(pathInstall / "ModelItems" / "4711-3.pbz"), "released job");
        EavSettings::LoadFromJson(c.bInstallFolder ? "{\"Company\": {\"PbzAddin\": {\"InstallDirectory\": \"" + pathInstall.string() + "\"}}}"
                                                   : std::string("{}"));
        WriteBytes(PathOf(pathOut / "4711-3.cmp"), "alone");
        const size_t nShownBefore = m_ui->GetMessages().size();
        CTarmexJobFilePair pair;
        pair.Begin(PathOf(pathOut / "4711-3.pbz"), PathOf(pathOut / "4711-3.cmp"), c.eSide, true);
        const EVerdict eVerdict = pair.DecideSideNameOwner();
        EXPECT_EQ(eVerdict, c.eVerdict);
        pair.Tell(eVerdict);
        ASSERT_EQ(m_ui->GetMessages().size(), nShownBefore + 1) << Shown();
        EXPECT_NE(m_ui->GetMessages().back().strText.ToUtf8().find(c.pszWords), std::string::npos) << Shown();
        if (eVerdict == EVerdict::eLeftToItsJob) {
            WriteBytes(pair.GetStagedJob(), "job");
            EXPECT_EQ(pair.Publish(), EVerdict::eUnchanged);
            EXPECT_EQ(ReadBytes(pathOut / "4711-3.pbz"), "job");
        }
        EXPECT_EQ(ReadBytes(pathOut / "4711-3.cmp"), "alone");
        EavSettings::Reset();
    }
}

} // namespace
