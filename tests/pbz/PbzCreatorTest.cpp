// The job driver: the order in which a job's operations run over a project of two planes, how a cancel
// ends the run, and that the rule data is released whatever happens.

#include "eav/CatchChain.h"
#include "eav/EavSettings.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzProject.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two planes: bar 1 on plane 1, bar 2 on plane 2, bar 3 on both.
std::unique_ptr<CPbzProject> MakeTwoPlaneProject()
{
    auto pProject = std::make_unique<CPbzProject>();
    pProject->AddPlane(std::make_unique<CPbzPlane>(1, L"Fenster"));
    pProject->AddPlane(std::make_unique<CPbzPlane>(2, L"Fassade"));
    const std::vector<std::pair<long, CTVector<long>>> vctBars = {{1, {1}}, {2, {2}}, {3, {1, 2}}};
    for (const auto& [lID, vctPlanes] : vctBars) {
        auto pPiece = std::make_unique<CPbzWorkPiece>();
        pPiece->SetID(lID);
        pPiece->SetProfileName(CEavException::FormatText(L"Bar %ld", lID));
        pPiece->SetPlaneNrs(vctPlanes);
        pProject->AddWorkPiece(std::move(pPiece));
    }
    return pProject;
}

// Records every operation the driver calls, with the plane it was called for; a test can make any
// step fail or cancel through a hook.
class CRecordingCreator : public CPbzCreator
{
public:
    // The log the tests compare as a whole: one entry per call, in call order. Entries carry the
    // plane number and, for WorkOnPlaneParts, the bar ids too, so a wrong plane or bar shows up as
    // a wrong string.
    std::vector<std::string> m_vctCalls;
    std::function<void(const std::string&)> m_fnHook; // called at the start of every operation
    // What EndJob hands back to Run: true ends in eRunJobCreated, false in eRunNoJob.
    bool m_bEndJobResult = true;

    void Init() override { Record("Init"); }
    void StartJob() override { Record("StartJob"); }
    void PartsAnalyse() override
    {
        // Recorded before the base analysis runs, so a hook that throws here leaves the bars
        // without the plane this call would have given them.
        Record("PartsAnalyse " + std::to_string(GetCurrentPlaneNr()));
        CPbzCreator::PartsAnalyse();
    }
    void WorkOnPlaneParts() override
    {
        std::string strCall = "WorkOnPlaneParts " + std::to_string(GetCurrentPlaneNr()) + ":";
        // The walk covers the bars of the whole project, whatever the current plane is, so the
        // step has to pick out its own. On plane 1 that gives "WorkOnPlaneParts 1: 1 3".
        for (CPbzWorkPiece* pPiece = GetFirstWorkPiece(); pPiece; pPiece = GetNextWorkPiece()) {
            if (pPiece->HasPlane(GetCurrentPlaneNr()))
                strCall += " " + std::to_string(pPiece->GetID());
        }
        // Recorded only after the loop because the hook compares the finished string, ids
        // included.
        Record(strCall);
    }
    bool EndJob() override
    {
        Record("EndJob");
        return m_bEndJobResult;
    }
    void ClearDBHandling() override
    {
        // Written straight to the log and not through Record, so no hook fires during the release
        // and a test cannot make the cleanup itself throw.
        m_vctCalls.push_back("ClearDBHandling");
        CPbzCreator::ClearDBHandling();
    }

private:
    // The entry is logged before the hook runs, so a step that throws still appears in the log as
    // the last one reached.
    void Record(const std::string& strCall)
    {
        m_vctCalls.push_back(strCall);
        if (m_fnHook)
            m_fnHook(strCall);
    }
};

class PbzCreatorTest : public ::testing::Test
{
protected:
    // Every test starts from empty settings, and TearDown resets them so that nothing is carried
    // into the next test.
    void SetUp() override { EavSettings::LoadFromJson("{}"); }
    void TearDown() override { EavSettings::Reset(); }

    CScriptedUserInterfaceScope m_UI;
    // Built anew for each test, since gtest creates a fixture object per test. The fixture owns
    // the project; the creators in the test bodies get a plain pointer and end before it does.
    std::unique_ptr<CPbzProject> m_pProject = MakeTwoPlaneProject();
};

// The log of a run that nothing stops. Bar 3 lies on both planes and is therefore worked on twice.
// The cancel test cuts its expected logs from the front of this list, so a changed order here
// shifts the counts there too.
const std::vector<std::string> s_vctFullRun = {"Init",
                                               "StartJob",
                                               "PartsAnalyse 1",
                                               "WorkOnPlaneParts 1: 1 3",
                                               "PartsAnalyse 2",
                                               "WorkOnPlaneParts 2: 2 3",
                                               "EndJob",
                                               "ClearDBHandling"};

} // namespace

TEST_F(PbzCreatorTest, RunCallsTheOperationsInTheHostsOrderPlaneByPlane)
{
    CRecordingCreator creator;
    creator.SetProject(m_pProject.get());
    EXPECT_EQ(creator.Run(), CPbzCreator::eRunJobCreated);
    EXPECT_EQ(creator.m_vctCalls, s_vctFullRun);
    // Run leaves the plane number at the last plane it worked on.
    EXPECT_EQ(creator.GetCurrentPlaneNr(), 2);
    // The plane analysis told every bar its plane; bar 3 was seen last on plane 2.
    EXPECT_EQ(m_pProject->FindWorkPiece(1)->GetCurrentPlane()->GetPlaneNr(), 1);
    EXPECT_EQ(m_pProject->FindWorkPiece(3)->GetCurrentPlane()->GetPlaneNr(), 2);
    EXPECT_EQ(m_pProject->FindWorkPiece(2)->GetCreator(), &creator);
}

TEST_F(PbzCreatorTest, AnEmptyJobEndsWithoutAJobButStillReleasesTheRuleData)
{
    CRecordingCreator creator;
    // A false from EndJob changes only the result of Run: the log must still equal the full one,
    // with the release at its end.
    creator.m_bEndJobResult = false;
    creator.SetProject(m_pProject.get());
    EXPECT_EQ(creator.Run(), CPbzCreator::eRunNoJob);
    EXPECT_EQ(creator.m_vctCalls, s_vctFullRun);
}

// Each case runs a fresh creator over the same project, stops it at one step and expects
// eRunCancelled. The log must hold the calls up to that step and then the release, with no further
// operation between them.
TEST_F(PbzCreatorTest, ACancelEndsTheRunCleanlyWhereverItHappens)
{
    // How a step stops the job: the cancel exception (also after passing a member's catch chain), a
    // user's abort, or the cancel flag that a working sets.
    enum EHow { eThrowCancel, eThrowCancelThroughChain, eThrowUserAbort, eSetFlag };
    struct SCase
    {
        const char* pszStep;
        EHow eHow;
        // Also the length of the piece taken from the front of s_vctFullRun. For "PartsAnalyse 1"
        // it is 3: Init, StartJob, PartsAnalyse 1; with ClearDBHandling added, four entries are
        // expected.
        size_t nCallsBeforeClear; // calls made, the cancelling one included
    };
    const SCase aCases[] = {
        {"Init", eThrowCancel, 1},
        {"StartJob", eThrowCancelThroughChain, 2},
        {"PartsAnalyse 1", eThrowUserAbort, 3},
        {"WorkOnPlaneParts 1: 1 3", eSetFlag, 4},
        {"WorkOnPlaneParts 2: 2 3", eThrowCancel, 6},
        {"EndJob", eThrowCancelThroughChain, 7},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszStep) + " / " + std::to_string(c.eHow));
        CRecordingCreator creator;
        creator.SetProject(m_pProject.get());
        creator.m_fnHook = [&](const std::string& strCall) {
            // The step name must match the recorded text to the letter. A name that matches
            // nothing would let the run go through to eRunJobCreated and fail the case.
            if (strCall != c.pszStep)
                return;
            switch (c.eHow) {
            case eThrowCancel:
                throw CPbzCancelException(L"", L".\\Test", __LINE__);
            case eThrowCancelThroughChain:
                // The cancel has to come out of the catch chain still recognisable as a cancel, or
                // Run would pass it on as a failure.
                EavCatchChain(L".\\Working", __LINE__, [&] { throw CPbzCancelException(L"", L".\\Test", __LINE__); });
                break;
            case eThrowUserAbort:
                throw CEavUserAbortException(L"stopped");
            case eSetFlag:
                // Nothing is thrown here: the step returns normally, and Run has to look at the
                // flag afterwards. With the flag set in "WorkOnPlaneParts 1: 1 3", "PartsAnalyse
                // 2" must not be called any more.
                creator.SetCancel(true);
                break;
            }
        };
        EXPECT_EQ(creator.Run(), CPbzCreator::eRunCancelled);
        std::vector<std::string> vctExpected(s_vctFullRun.begin(), s_vctFullRun.begin() + static_cast<long>(c.nCallsBeforeClear));
        vctExpected.push_back("ClearDBHandling");
        EXPECT_EQ(creator.m_vctCalls, vctExpected);
    }
}

TEST_F(PbzCreatorTest, AFailingStepLeavesRunWithItsContextAfterTheRuleDataWasReleased)
{
    CRecordingCreator creator;
    creator.SetProject(m_pProject.get());
    creator.m_fnHook = [](const std::string& strCall) {
        if (strCall == "WorkOnPlaneParts 1: 1 3")
            throw CEavException(L"table missing", L".\\PbzAluCreator", 12);
    };
    // Caught by hand instead of with EXPECT_THROW because the text and the paths of the exception
    // are examined too.
    try {
        creator.Run();
        FAIL() << "Run passed the failure over";
    } catch (const CPbzCancelException&) {
        FAIL() << "a failure is no cancel";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetText(), CString(L"table missing"));
        // The first path is the place of the throw, the second is added on the way out through
        // Run. The assertion also guards the access to index 1 below.
        ASSERT_EQ(e.GetPaths().size(), 2u);
        EXPECT_EQ(e.GetPaths()[1].first, CString(L".\\PbzCreator.cpp"));
    }
    EXPECT_EQ(creator.m_vctCalls.back(), "ClearDBHandling");
    // Init, StartJob, PartsAnalyse 1, the failing WorkOnPlaneParts 1, and the release.
    EXPECT_EQ(creator.m_vctCalls.size(), 5u);
}

TEST_F(PbzCreatorTest, ACancelFlagLeftFromAnEarlierRunDoesNotStopTheNextOne)
{
    CRecordingCreator creator;
    creator.SetProject(m_pProject.get());
    // Set before the run starts, so Run has to clear the flag itself before it first looks at it.
    creator.SetCancel(true);
    EXPECT_EQ(creator.Run(), CPbzCreator::eRunJobCreated);
    EXPECT_FALSE(creator.IsCancel());
}

TEST_F(PbzCreatorTest, RunWithoutAProjectFails)
{
    CRecordingCreator creator;
    EXPECT_THROW(creator.Run(), CEavException);
    // The missing project is noticed before the first operation, so not even ClearDBHandling is
    // called.
    EXPECT_TRUE(creator.m_vctCalls.empty());
}

TEST_F(PbzCreatorTest, PartsAnalyseShowsProgressForTheBarsOfTheCurrentPlaneOnly)
{
    // The plain base class is used here, with the plane number set by hand as Run would otherwise
    // do it.
    CPbzCreator creator;
    creator.SetProject(m_pProject.get());
    creator.SetCurrentPlaneNr(2);
    creator.PartsAnalyse();
    ASSERT_FALSE(m_UI->GetProgress().empty());
    // Two of the three bars lie on plane 2, bars 2 and 3, and they alone make up the range of the
    // progress bar.
    EXPECT_EQ(m_UI->GetProgress().back().lUpper, 2);
    EXPECT_EQ(m_pProject->FindWorkPiece(2)->GetCurrentPlane()->GetPlaneNr(), 2);
    // Bar 1 is not on plane 2, and no earlier analysis has touched this project, so it still has
    // no current plane.
    EXPECT_EQ(m_pProject->FindWorkPiece(1)->GetCurrentPlane(), nullptr);

    creator.StepItProgressDlg(L"Bar 2");
    EXPECT_EQ(creator.GetProgressPos(), 1);
    EXPECT_EQ(m_UI->GetProgress().back().strText, CString(L"Bar 2"));
}

TEST_F(PbzCreatorTest, PartsAnalyseOfAPlaneNumberNoPlaneHasDoesNothing)
{
    CPbzCreator creator;
    creator.SetProject(m_pProject.get());
    // The project has planes 1 and 2 only.
    creator.SetCurrentPlaneNr(7);
    creator.PartsAnalyse();
    EXPECT_TRUE(m_UI->GetProgress().empty());
    // Without a progress bar, a step is no fault.
    creator.StepItProgressDlg(L"Bar 1");
    EXPECT_EQ(creator.GetProgressPos(), 0);
}

TEST_F(PbzCreatorTest, TheBarsAreWalkedInProjectOrderAndFoundById)
{
    CPbzCreator creator;
    EXPECT_EQ(creator.GetFirstWorkPiece(), nullptr); // no project yet
    creator.SetProject(m_pProject.get());
    std::vector<long> vctIDs;
    for (CPbzWorkPiece* pPiece = creator.GetFirstWorkPiece(); pPiece; pPiece = creator.GetNextWorkPiece())
        vctIDs.push_back(pPiece->GetID());
    EXPECT_EQ(vctIDs, (std::vector<long>{1, 2, 3}));
    // A further call after the end gives null again and does not start over at the first bar.
    EXPECT_EQ(creator.GetNextWorkPiece(), nullptr); // stays at the end
    EXPECT_EQ(creator.GetWorkPiece(3), m_pProject->FindWorkPiece(3));
    EXPECT_EQ(creator.GetWorkPiece(4), nullptr);
}

TEST_F(PbzCreatorTest, TheBaseAnswersOfTheHostQueriesAreNeutral)
{
    CPbzCreator creator;
    // Kept in a variable so that the check below can show that neither query changes it.
    long lTextNo = 30501;
    EXPECT_EQ(creator.GetFittingTypeIDFromTexNo(lTextNo), 0);
    EXPECT_EQ(creator.GetFittingTypeID(L"HB-100", 1, lTextNo), 0);
    EXPECT_EQ(lTextNo, 30501);
    EXPECT_TRUE(creator.GetBoltData(L"B-1").IsEmpty());
    EXPECT_EQ(creator.GetRebateWeltOuter(L"R-1", 3), 0.0);
    // With this answer, a creator that does not override EndJob never reports a job as created.
    EXPECT_FALSE(creator.EndJob());
}
