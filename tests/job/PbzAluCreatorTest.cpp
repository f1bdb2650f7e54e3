// The job creator's start of a job: the machine model it makes and renews, the working members and the
// once-only messages it resets.

#include "ClampingFixture.h"

#include "eav/Texts.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzWorkingMembers.h"
#include "support/ScriptedUserInterface.h"
#include "working/TarmexAppearOnceMessages.h"

namespace {

using PbzAluCreatorTest = CClampingTest;

TEST_F(PbzAluCreatorTest, InitMakesTheModelOfTheCurrentTypeAndRenewsItAtEveryJob)
{
    CScriptedUserInterfaceScope ui;
    StoreMachineType(30343, 110.0);
    Execute(L"pbzuser1", L"UPDATE PbzSettings SET MissingTVOption = 2");
    CPbzAluCreator creator;
    EXPECT_EQ(creator.GetTarmexMachine(), nullptr);
    const long lInits = CPbzWorkingMembers::GetObjectW().GetInitCount();
    CTarmexAppearOnceMessages::GetObjectW().DisplayMessageOnce(4711, L"einmal");
    creator.Init();
    ASSERT_NE(creator.GetTarmexMachine(), nullptr);
    EXPECT_EQ(creator.GetTarmexMachine()->GetType(), 30343);
    EXPECT_EQ(creator.GetTarmexMachine()->GetMaxDepthStanding(), 110.0);
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetInitCount(), lInits + 1);
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetMissingTVOption(), 2);
    EXPECT_FALSE(CTarmexAppearOnceMessages::GetObjectW().GetDisplayed(4711));
    EXPECT_EQ(ui->GetMessages().size(), 1u); // only the once-only message before Init

    // The next job follows the settings as they are then.
    StoreMachineType(31516, 90.0);
    creator.Init();
    EXPECT_EQ(creator.GetTarmexMachine()->GetType(), 31516);
    EXPECT_FALSE(creator.GetTarmexMachine()->IsMacroValid(266));
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetMissingTVOption(), 0);
}

TEST_F(PbzAluCreatorTest, WithoutASettingsRowInitWarnsOnceAndTheModelLaysFacadeBarsFlat)
{
    CScriptedUserInterfaceScope ui;
    CPbzAluCreator creator;
    creator.Init(); // no row at all: the default type 30342 on the row's initial values
    ASSERT_EQ(ui->GetMessages().size(), 1u);
    CString strExpected;
    strExpected.Format(DbiGetText(90300), DbiGetText(30342), 30342);
    EXPECT_EQ(ui->GetMessages()[0].strText, strExpected);
    EXPECT_EQ(creator.GetTarmexMachine()->GetMaxDepthStanding(), 0.0);

    AddSystem(41, {L"Facade"});
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"322160", 64, 41, 0.5);
    EXPECT_EQ(creator.GetTarmexMachine()->DetermineRotation(pBar.get(), CTarmexPartData()), 1);
}

TEST_F(PbzAluCreatorTest, DeepFacadeBarsLieInTheirFirstFlatPositionAndWindowBarsNeverTurn)
{
    StoreMachineType(30342, 120.0);
    StoreFlatPos(L"322150", 3, 1);
    AddSystem(41, {L"Facade"});
    AddSystem(12, {L"WF"});
    CPbzAluCreator creator;
    creator.Init();
    CTarmexMachine* pMachine = creator.GetTarmexMachine();
    struct SCase
    {
        const wchar_t* pszArticle;
        long lSystem;
        double dDepth;
        long lRotation;
    };
    const SCase aCases[] = {
        {L"322150", 41, 120.0, 0}, // as deep as the maximum: stands
        {L"322150", 41, 120.1, 3}, // deeper: its Flat1
        {L"322160", 41, 120.1, 1}, // no flat row: 1
        {L"322150", 12, 500.0, 0}, // a window bar never turns
        {L"322150", 0, 500.0, 0},  // nor one of an unknown system
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << CString(c.pszArticle).ToUtf8() << " " << c.lSystem << " " << c.dDepth);
        std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(c.pszArticle, 60, c.lSystem, c.dDepth);
        EXPECT_EQ(pMachine->DetermineRotation(pBar.get(), CTarmexPartData()), c.lRotation);
    }
    // The bar's second article is its article.
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"322160", 60, 41, 130.0);
    pBar->SetArticleNo2(L"322150");
    EXPECT_EQ(pMachine->DetermineRotation(pBar.get(), CTarmexPartData()), 3);
}

} // namespace
