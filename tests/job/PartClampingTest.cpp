// Completing, turning, clamping and splitting a part.

#include "ClampingFixture.h"

#include "dbi/DbiConnection.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "host/Job.h"
#include "job/PbzAluCreator.h"
#include "job/TarmexJobData.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/TarmexPartData.h"
#include "pam/PamArticleAdmin.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/ScriptedUserInterface.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Fixture of the clamping cases. It owns one creator and one job at a time, and parts refer to
// that job by pointer. The helpers build parts from short macro lists, and ReferencePoints turns
// the result back into a list that can be compared at once. In a reference point such as "AOL" the
// first letter tells the side worked on, which is how the cases choose start, bottom or side
// workings.
class PartClampingTest : public CClampingTest
{
protected:
    void SetUp() override
    {
        CClampingTest::SetUp();
        // Each macro number used by the cases needs its catalogue row. Table 1 and two measures
        // match what Macro() below sets, so a new number in a case must be added here too.
        for (long lMakro : {22L, 51L, 55L, 100L, 259L, 266L, 712L, 770L})
            Execute(L"PBZ", L"INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) "
                            L"VALUES ('m', ?, 2, 1)",
                    CDbiParams{lMakro});
    }
    void TearDown() override
    {
        // The job holds a plain pointer to the creator and therefore goes first. Both go before
        // the base class resets the services they were built on.
        m_pJob.reset();
        m_pCreator.reset();
        CClampingTest::TearDown();
    }

    // A creator of the machine type (its machine model made by Init) and a job of it.
    CTarmexJobData* MakeJob(long lMachineType)
    {
        // The type must be stored before Init, which builds the machine model from the settings as
        // they are at that moment. A second call destroys the earlier creator and job, so parts
        // made for the earlier job must be gone by then.
        StoreMachineType(lMachineType);
        m_pCreator = std::make_unique<CPbzAluCreator>();
        m_pCreator->Init();
        m_pJob = std::make_unique<CTarmexJobData>();
        // The job only borrows the creator; the fixture keeps ownership.
        m_pJob->SetCreator(m_pCreator.get());
        return m_pJob.get();
    }

    // A macro of the catalogue above with measure 1 at 100 mm.
    static CTarmexMacro Macro(long lMakroNr, const wchar_t* pszReferencePoint)
    {
        CTarmexMacro macro;
        macro.SetMakroNr(lMakroNr);
        macro.SetTableNr(1);
        macro.SetReferencePoint(pszReferencePoint);
        // Measures count in tenths of a millimetre, so 1000 is 100 mm and 10 is 1 mm.
        macro.SetMasses({{1, 1000}, {2, 10}});
        return macro;
    }
    // Adds the macros as one working's macros (so that the machine model is asked what they demand).
    static void Add(CTarmexPartData& part, std::vector<CTarmexMacro> vctMacros)
    {
        CPbzWorking working;
        CTVector<CTarmexMacro> vct(vctMacros.begin(), vctMacros.end());
        part.AddMacros(vct, &working);
    }
    // A part of the job for the bar with the macros of one working.
    static CTarmexPartData Part(CTarmexJobData* pJob, CPbzWorkPiece* pBar, std::vector<CTarmexMacro> vctMacros)
    {
        CTarmexPartData part(pJob);
        // The bar is set before the macros come in, because a macro's demand can depend on the
        // profile type: in these cases 259 demands position 2 on type 1161 but 1 on type 61.
        part.SetWorkPiece(pBar);
        Add(part, std::move(vctMacros));
        return part;
    }
    // A part of no job for the bar whose far cut angles (2 and 4) are as given.
    static CTarmexPartData PartWithAngles(CPbzWorkPiece* pBar, double dAngle2, double dAngle4,
                                          std::vector<CTarmexMacro> vctMacros)
    {
        // Without a job there is no creator and no machine model to ask, so the macros bring no
        // demanded position into the overwidth cases.
        CTarmexPartData part = Part(nullptr, pBar, std::move(vctMacros));
        // The head is changed as a copy and takes effect when it is set back; the rest of it stays
        // as the part filled it.
        CTarmexHead head = part.GetHead();
        head.SetLocation2(dAngle2);
        head.SetLocation4(dAngle4);
        part.SetHead(head);
        return part;
    }
    // Lists the macros in their order, a comment as "*" and its description, any other macro as
    // its reference point. One comparison thus covers the order, the turning and the place of the
    // comments.
    static std::vector<CString> ReferencePoints(const CTarmexPartData& part)
    {
        std::vector<CString> vct;
        for (const CTarmexMacro& macro : part.GetMacros())
            vct.push_back(macro.IsComment() ? L"*" + macro.GetDescription() : macro.GetReferencePoint());
        return vct;
    }

    // Members are destroyed in reverse order of declaration, so the job, declared after the
    // creator, goes before it here as well.
    std::unique_ptr<CPbzAluCreator> m_pCreator;
    std::unique_ptr<CTarmexJobData> m_pJob;
};

// Checks how a rotation moves the bits of the worked sides. The bottom bit 16 becomes 32 under
// rotation 1, 4 under 2 and 8 under 3, while the start bit 1 stays. Rotations 5 to 8 move the
// bottom bit in the same way but also turn start into end, bit 1 into bit 2: rotation 7 gives 2 +
// 4 = 6. The value -1 leaves the index as it is.
TEST_F(PartClampingTest, TransformWorkingIndexTurnsTheSideBits)
{
    CTarmexPartData part;
    Add(part, {Macro(100, L"AOL"), Macro(100, L"UAL")}); // start and bottom: 1 + 16
    struct SCase
    {
        long lRotation;
        long lIndex;
    };
    const SCase aCases[] = {
        {0, 17},  {5, 18},  // turned over: E and U
        {1, 33},  {2, 5},  {3, 9}, // U -> R -> O -> L
        {6, 34},  {7, 6},  {8, 10}, {-1, 17},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(part.TransformWorkingIndex(static_cast<PBZ::EPrRotation>(c.lRotation)), c.lIndex) << c.lRotation;
    EXPECT_EQ(part.GetAllWorkingIndex(), 17); // built on the way, not changed
}

// The second argument of Rotate decides whether the head records the rotation (true) or goes back
// to position 0 (false); the macros are turned either way. Turns add up: rotation 2 makes LUA of
// ROA, then rotation 5 exchanges L with R and A with E and makes RUE of that. Comments pass
// through unchanged.
TEST_F(PartClampingTest, RotateTurnsHeadAndMacrosAndKeepsOrDropsTheFixingPosition)
{
    CTarmexPartData part;
    CTarmexMacro comment;
    comment.SetDescription(L"Kommentar - ( 1 )");
    Add(part, {comment, Macro(100, L"ROA")});
    part.Rotate(2, true);
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 2);
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"*Kommentar - ( 1 )", L"LUA"}));
    part.Rotate(5, false);
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 0);
    EXPECT_EQ(ReferencePoints(part)[1], CString(L"RUE"));
}

// No fixing position is stored here, so Complete finds no master position and returns false for
// both parts. The user is told of it when the bar has macros; a bar with nothing to work on fails
// silently.
TEST_F(PartClampingTest, CompleteWithoutMasterPositionFailsAndTellsOnlyForABarWithMacros)
{
    CTarmexJobData* pJob = MakeJob(30342);
    AddProfile(L"470010", 1);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"470010", 1);
    pBar->SetOptimNumbers({7, 3});
    const IItem item(3, 4711, L"Fenster");
    {
        // Each block has its own scripted interface, so the messages of one part don't count for
        // the other.
        CScriptedUserInterfaceScope ui;
        CTarmexPartData part(pJob);
        part.SetWorkPiece(pBar.get());
        EXPECT_FALSE(part.Complete(item));
        EXPECT_TRUE(ui->GetMessages().empty());
        // The numbers are taken over although the completion fails: the first one as given, the
        // list in ascending order.
        EXPECT_EQ(part.GetOptimizeNumber(), 7); // the piece's first number
        EXPECT_EQ(part.GetOptimNumberList(), (CTVector<long>{3, 7}));
    }
    {
        CScriptedUserInterfaceScope ui;
        CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, L"AOL")});
        EXPECT_FALSE(part.Complete(item));
        ASSERT_EQ(ui->GetMessages().size(), 1u);
        const CString& strShown = ui->GetMessages()[0].strText;
        EXPECT_EQ(strShown, DbiGetText(30797) + L"[ Item = , ArticleNumber = 470010, ProfileType = 1 ]");
    }
}

// Two turns can happen during Complete: by 7 for a bar whose system is of kind 1, and into the
// master position of its profile type. Either way the head ends at position 0, since the macros
// already carry the turn.
TEST_F(PartClampingTest, CompleteTurnsIntoTheMasterPosition)
{
    CTarmexJobData* pJob = MakeJob(30342);
    AddProfile(L"470010", 1);
    AddProfile(L"470020", 2);
    // The arguments are article, help position, master position and profile type. The rows are
    // stored under "standard" and serve both articles, which have no row of their own: type 1 has
    // master position 1, type 2 has 0.
    StoreFixingPosition(L"standard", 2, 1, 1);
    StoreFixingPosition(L"standard", 2, 0, 2);
    AddSystem(12, {L"WF"}, 2);
    AddSystem(41, {L"Facade"}, 1); // a system of kind 1 turns its bars by 7 first
    const IItem item(3, 4711, L"Fenster");
    struct SCase
    {
        const wchar_t* pszArticle;
        long lProfileType;
        long lSystem;
        const wchar_t* pszReferencePoint;
        long lFixingPosition;
    };
    // The third case differs from the second in its system alone, so its turn can come only from
    // the system's kind.
    const SCase aCases[] = {
        {L"470010", 1, 12, L"ROA", 0}, // master 1: turned, position dropped
        {L"470020", 2, 12, L"ROA", 0}, // master 0: stays
        {L"470020", 2, 41, L"ROA", 0},
    };
    std::vector<CString> vctReferencePoints;
    for (const SCase& c : aCases) {
        std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(c.pszArticle, c.lProfileType, c.lSystem);
        pBar->SetOptimNumbers({1});
        CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, c.pszReferencePoint)});
        EXPECT_TRUE(part.Complete(item));
        EXPECT_EQ(part.GetHead().GetFixingPosition(), c.lFixingPosition);
        vctReferencePoints.push_back(part.GetMacros()[0].GetReferencePoint());
    }
    // The expected points come from turning a single macro by the same rotation. What is tested is
    // thus which rotation Complete chooses, not the letters a rotation yields.
    CTarmexMacro turned = Macro(100, L"ROA");
    turned.ChangeReferencePoint(1, 0);
    CTarmexMacro turned7 = Macro(100, L"ROA");
    turned7.ChangeReferencePoint(7, 0);
    EXPECT_EQ(vctReferencePoints,
              (std::vector<CString>{turned.GetReferencePoint(), L"ROA", turned7.GetReferencePoint()}));

    // An exempt bar ends its completion before any turn, whatever its master position.
    std::unique_ptr<CPbzWorkPiece> pExempt = MakeBar(L"470010", 1, 12);
    // The same article, type and system as in the first case, which was turned; only the exempt
    // mark keeps ROA in place.
    pExempt->SetOptimNumbers({1});
    pExempt->SetExempt(true);
    CTarmexPartData part = Part(pJob, pExempt.get(), {Macro(100, L"ROA")});
    EXPECT_TRUE(part.Complete(item));
    EXPECT_EQ(part.GetMacros()[0].GetReferencePoint(), CString(L"ROA"));
}

// The demand is looked up while macros are added and kept in the part. Macro 100 demands nothing.
// If several macros demand a position, the first in the list wins, and GetMustFixedPosition hands
// back its number along with the position.
TEST_F(PartClampingTest, AddMacroAsksTheMachineWhatTheMacroDemands)
{
    CTarmexJobData* pJob = MakeJob(30342);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"X", 1161);
    CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, L"AOL")});
    EXPECT_FALSE(part.HasMustFixedPosition());
    Add(part, {Macro(100, L"AOL"), Macro(259, L"ROA"), Macro(712, L"AOL")});
    EXPECT_TRUE(part.HasMustFixedPosition());
    // A value no macro has, so the check below shows that the number was really written.
    long lMacro = -5;
    EXPECT_EQ(part.GetMustFixedPosition(lMacro), 2); // the first demanding macro: 259 on type 1161
    EXPECT_EQ(lMacro, 259);

    // Re-added by the program itself, or without a creator, nothing is asked.
    CTarmexPartData quiet(pJob);
    quiet.SetWorkPiece(pBar.get());
    CTVector<CTarmexMacro> vct = {Macro(712, L"AOL")};
    quiet.AddMacros(vct, nullptr);
    EXPECT_FALSE(quiet.HasMustFixedPosition());
    CTarmexPartData noJob;
    noJob.SetWorkPiece(pBar.get());
    Add(noJob, {Macro(712, L"AOL")});
    EXPECT_FALSE(noJob.HasMustFixedPosition());
    // Without a demand the result is -1 and the argument must keep its old value, which a caller
    // can't take for a macro number.
    lMacro = -5;
    EXPECT_EQ(noJob.GetMustFixedPosition(lMacro), -1);
    EXPECT_EQ(lMacro, -5);
}

// Adapting has a reason to act when there is a bottom working or a demanded position. Help
// position 3 is stored for this bar, yet AOL and ROE lie at the start and on a side, so it isn't
// used: nothing turns and the returned second part is empty.
TEST_F(PartClampingTest, APartWithoutBottomWorkingsOrDemandsStaysAsItIs)
{
    CTarmexJobData* pJob = MakeJob(30342);
    AddProfile(L"470010", 1);
    StoreFixingPosition(L"470010", 3, 0, 1);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"470010", 1);
    CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, L"AOL"), Macro(100, L"ROE")});
    const CTarmexPartData second = part.AdaptOfFixingPosition();
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 0);
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"AOL", L"ROE"}));

    // A bottom working without a help position (or with help position 0) stays too.
    for (long lHelp : {-1L, 0L}) {
        // The first pass leaves the table empty, the second stores a row with help position 0;
        // both must leave the bottom working where it is.
        Execute(L"PBZ", L"DELETE FROM ProfileTypeFixingPosition");
        if (lHelp == 0)
            StoreFixingPosition(L"470010", 0, 0, 1);
        // The handler keeps the rows it has read. Without clearing it after the table was changed,
        // rows read earlier could still answer.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        CTarmexPartData bottom = Part(pJob, pBar.get(), {Macro(100, L"UAL")});
        EXPECT_TRUE(bottom.AdaptOfFixingPosition().IsEmpty()) << lHelp;
        EXPECT_EQ(ReferencePoints(bottom), (std::vector<CString>{L"UAL"})) << lHelp;
    }
}

// Help position 1 is replaced by 2 for type 61 on this machine, unless a macro demands 1. The bar
// is clamped in a single pass, so the returned part is empty, and the position used agrees with
// the demand, so no message appears.
TEST_F(PartClampingTest, OnThePBSMachineType61WithHelpPosition1ClampsIn2UnlessTheSlotDemands1)
{
    CTarmexJobData* pJob = MakeJob(30343);
    AddProfile(L"P61", 61);
    StoreFixingPosition(L"P61", 1, 0, 61);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"P61", 61);
    struct SCase
    {
        std::vector<CTarmexMacro> vctMacros;
        long lPosition;
    };
    // The last case has no bottom working at all: the demand of macro 266 alone is enough to have
    // the bar clamped in 1.
    const SCase aCases[] = {
        {{Macro(100, L"UAL")}, 2},                     // no demand
        {{Macro(100, L"UAL"), Macro(55, L"AOL")}, 2},  // 55 demands 2 on the PBS machine
        {{Macro(100, L"UAL"), Macro(259, L"ROA")}, 1}, // the slot demands 1
        {{Macro(266, L"ROA")}, 1},
    };
    for (const SCase& c : aCases) {
        CScriptedUserInterfaceScope ui;
        CTarmexPartData part(pJob);
        part.SetWorkPiece(pBar.get());
        Add(part, c.vctMacros);
        EXPECT_TRUE(part.AdaptOfFixingPosition().IsEmpty());
        EXPECT_EQ(part.GetHead().GetFixingPosition(), c.lPosition);
        EXPECT_TRUE(ui->GetMessages().empty());
    }

    // The same bar on the PBZ machine keeps the help position.
    pJob = MakeJob(30342);
    CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, L"UAL")});
    part.AdaptOfFixingPosition();
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 1);
}

// Macro 712 demands position 0, while the bottom workings need help position 3. One clamping can't
// serve both, so AdaptOfFixingPosition divides the macros: the part keeps its place and the
// returned part holds the bottom workings, turned by 3.
TEST_F(PartClampingTest, ADemandedPositionZeroMakesASecondPassOfTheBottomWorkings)
{
    CTarmexJobData* pJob = MakeJob(30342);
    AddProfile(L"470010", 1);
    StoreFixingPosition(L"470010", 3, 0, 1);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"470010", 1);
    CTarmexPartData part(pJob);
    part.SetWorkPiece(pBar.get());
    CTarmexMacro comment;
    comment.SetDescription(L"Gruppe - ( 3 )");
    // The number in the comment counts the macros of its group. After the division each part has
    // its own copy with its own count: 3 becomes 1 for AOL and 2 for UAL and UEL.
    Add(part, {comment, Macro(712, L"AOL"), Macro(100, L"UAL"), Macro(100, L"UEL")});
    CScriptedUserInterfaceScope ui;
    const CTarmexPartData second = part.AdaptOfFixingPosition();
    EXPECT_TRUE(ui->GetMessages().empty()); // position 0 is never contradicted
    // The bar keeps what is not on the bottom, unturned; the second pass takes the bottom workings
    // behind their comment and is clamped in the help position.
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"*Gruppe - ( 1 )", L"AOL"}));
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 0);
    // Stops the test here if the second pass is short, as the indexes below would otherwise reach
    // past its end.
    ASSERT_EQ(second.GetMacros().size(), 3u);
    EXPECT_EQ(second.GetMacros()[0].GetDescription(), CString(L"Gruppe - ( 2 )"));
    EXPECT_EQ(second.GetHead().GetFixingPosition(), 3);
    CTarmexMacro turned = Macro(100, L"UAL");
    turned.ChangeReferencePoint(3, 0);
    EXPECT_EQ(second.GetMacros()[1].GetReferencePoint(), turned.GetReferencePoint());
}

// Macro 770 demands position 8, but the stored help position for this profile type is 2. The
// position found wins, and the user gets one message naming the macro, the profile and the
// demanded position. The part isn't divided over this, unlike with a demand for 0.
TEST_F(PartClampingTest, AContradictedDemandIsToldAndTheFoundPositionClamps)
{
    CTarmexJobData* pJob = MakeJob(30342);
    AddProfile(L"P1219", 1219);
    StoreFixingPosition(L"P1219", 2, 0, 1219);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"P1219", 1219);
    pBar->SetProfileName(L"Riegel");
    CTarmexPartData part(pJob);
    part.SetWorkPiece(pBar.get());
    Add(part, {Macro(770, L"AOL")}); // demands 8
    CScriptedUserInterfaceScope ui;
    part.AdaptOfFixingPosition();
    ASSERT_EQ(ui->GetMessages().size(), 1u);
    CString strExpected;
    // The position is written with two digits behind the article, so the middle of the text reads
    // "770, Riegel, P1219.08".
    strExpected.Format(L"%s = %d, %s, %s.%2.2d - %s", DbiGetText(30448), 770, CString(L"Riegel"), CString(L"P1219"), 8,
                       DbiGetText(30602));
    EXPECT_EQ(ui->GetMessages()[0].strText, strExpected);
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 2);
}

// Slot 259 needs an R side, and here it sits on L. A symmetric bar looks the same turned over, so
// CheckRestrictedWorking may exchange its ends and sides without a new fixing position. Traced:
// LOA becomes ROE; UAL becomes UER by the turn and then OER, as slot 22 goes from the bottom to
// the top.
TEST_F(PartClampingTest, ASymmetricBarIsTurnedOverWhenARestrictedSlotWouldWorkTheWrongWay)
{
    CTarmexJobData* pJob = MakeJob(30343);
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"P61", 61);
    pBar->SetSymmetric(true);
    CTarmexPartData part(pJob);
    part.SetWorkPiece(pBar.get());
    Add(part, {Macro(22, L"UAL"), Macro(259, L"LOA")}); // 259 wants an R: turn over
    part.CheckRestrictedWorking();
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 0);
    // Turned by 5 (A/E and R/L exchanged), then the slot 22 is moved to the top.
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"OER", L"ROE"}));

    CTarmexPartData asymmetric(pJob);
    // The same bar, now not symmetric: turning it over would change the piece, so the slot stays
    // at LOA.
    pBar->SetSymmetric(false);
    asymmetric.SetWorkPiece(pBar.get());
    Add(asymmetric, {Macro(259, L"LOA")});
    asymmetric.CheckRestrictedWorking();
    EXPECT_EQ(ReferencePoints(asymmetric), (std::vector<CString>{L"LOA"}));
}

// In these cases the cut angles 2 and 4 decide. With one above 90 and the other below, the bar is
// split into two passes. With one or both above 90 and none below, the whole bar is turned over
// instead. With both at 90 nothing happens.
TEST_F(PartClampingTest, OverwidthSplitsByTheCutAnglesOfTheEnds)
{
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"X", 1);
    struct SCase
    {
        double dAngle2;
        double dAngle4;
        bool bTurned;
        std::vector<CString> vctKept;
        std::vector<CString> vctSecond; // empty: not split
    };
    const CString strSplit = L"*" + DbiGetText(30732);
    // In the first case the workings at end A stay and those at end E go to the second part,
    // turned over by 5: EOL becomes AOR and LUE becomes RUA. The second case is its mirror image,
    // with the E workings kept.
    const SCase aCases[] = {
        {100.0, 80.0, false, {L"AOL", L"ROA"}, {strSplit, L"AOR", L"RUA"}}, // E split off, turned over
        {80.0, 100.0, false, {L"EOL", L"LUE"}, {strSplit, L"EOR", L"LOE"}},
        {90.0, 90.0, false, {L"AOL", L"EOL", L"ROA", L"LUE"}, {}},
        {95.0, 90.0, true, {}, {}},
        {100.0, 100.0, true, {}, {}},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.dAngle2 << " / " << c.dAngle4);
        CTarmexPartData part = PartWithAngles(pBar.get(), c.dAngle2, c.dAngle4,
                                              {Macro(100, L"AOL"), Macro(100, L"EOL"), Macro(100, L"ROA"), Macro(100, L"LUE")});
        // Adjusting comes before splitting and must leave alone a bar that is to be split; the
        // lists compared below would otherwise hold turned points.
        part.AdjustForOverwidth(1);
        // Comparing the first macro is enough, since a turn by 5 makes EOR of AOL.
        const bool bTurned = ReferencePoints(part)[0] != CString(L"AOL");
        EXPECT_EQ(bTurned, c.bTurned);
        // The turned cases end here, which is why their two lists are left empty.
        if (c.bTurned) {
            EXPECT_EQ(part.GetHead().GetFixingPosition(), 5); // a standing bar that is not symmetric keeps it
            continue;
        }
        const CTarmexPartData second = part.SplitForOverwidth(1);
        EXPECT_EQ(ReferencePoints(part), c.vctKept);
        EXPECT_EQ(ReferencePoints(second), c.vctSecond);
    }

    // A symmetric standing bar turned for overwidth is back in position 0.
    pBar->SetSymmetric(true);
    // Both angles are above 90 again, so the bar is turned as in the last case above. The macro
    // list is empty because only the position in the head matters.
    CTarmexPartData part = PartWithAngles(pBar.get(), 100.0, 100.0, {});
    part.AdjustForOverwidth(1);
    EXPECT_EQ(part.GetHead().GetFixingPosition(), 0);
}

// These angles split off end E, as in the first overwidth case, but the only working lies at A.
// The returned part is then empty although its head still has the bar's length, so a caller must
// ask IsEmpty rather than look at the head.
TEST_F(PartClampingTest, ASplitWhoseOtherEndHasNoWorkingsGivesAHeadOnly)
{
    std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"X", 1);
    CTarmexPartData part = PartWithAngles(pBar.get(), 100.0, 80.0, {Macro(100, L"AOL")});
    const CTarmexPartData second = part.SplitForOverwidth(1);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(second.GetHead().GetLength(), part.GetHead().GetLength());
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"AOL"}));
}

// Exchanges start and end and measures from the other end: measure 0 becomes length minus measure,
// 30000 - 2500 = 27500. Measure 1 stays at 40. Only the letters A and E change places; L stays L,
// unlike in a turn by 5, which also exchanges the sides.
TEST_F(PartClampingTest, ChangeStartEndWithXChangeMeasuresFromTheOtherEnd)
{
    CTarmexPartData part;
    CTarmexHead head;
    head.SetLength(30000); // a 3000 mm bar
    part.SetHead(head);
    CTarmexMacro comment;
    comment.SetDescription(L"Kommentar");
    comment.SetMasses({{0, 5}});
    CTarmexMacro atA = Macro(100, L"AOL");
    atA.SetMasses({{0, 2500}, {1, 40}});
    CTarmexMacro noMeasure = Macro(100, L"EOL");
    // Replaces the two measures set by Macro() with none. A missing measure 0 counts as 0, so it
    // comes out as the full length, 30000 - 0.
    noMeasure.SetMasses({});
    CTVector<CTarmexMacro> vct = {comment, atA, noMeasure};
    part.AddMacros(vct, nullptr);
    part.ChangeStartEndWithXChange();
    EXPECT_EQ(ReferencePoints(part), (std::vector<CString>{L"*Kommentar", L"EOL", L"AOL"}));
    // A comment has no place on the bar, so its measure isn't converted even if it has one.
    EXPECT_EQ(part.GetMacros()[0].GetMasses(), (std::map<long, long>{{0, 5}}));
    EXPECT_EQ(part.GetMacros()[1].GetMasses(), (std::map<long, long>{{0, 27500}, {1, 40}}));
    EXPECT_EQ(part.GetMacros()[2].GetMasses(), (std::map<long, long>{{0, 30000}}));
}

// A comment alone doesn't count as length-reducing. One such macro, here 51, is enough for the
// whole part, wherever it stands in the list.
TEST_F(PartClampingTest, LengthReducingWorkingsOfAPart)
{
    CTarmexPartData part;
    CTarmexMacro comment;
    comment.SetDescription(L"Kommentar");
    CTVector<CTarmexMacro> vct = {comment};
    part.AddMacros(vct, nullptr);
    EXPECT_FALSE(part.HasLengthReduceWorking());
    Add(part, {Macro(100, L"AOL"), Macro(51, L"EOL")});
    EXPECT_TRUE(part.HasLengthReduceWorking());
}

// The tables are read once per job: a thousand bars cost the statements of ten.
TEST_F(PartClampingTest, CompletingAndClampingRunsNoStatementPerBar)
{
    AddProfile(L"P61", 61, {L"P61-1"});
    StoreFixingPosition(L"standard", 1, 0, 61);
    StoreFlatPos(L"P61", 3, 1);
    auto statementsOf = [&](long lBars) {
        // Each run starts with nothing read, and the count begins before the job is made. The
        // fixed cost of reading the tables is therefore in both results, and a difference can come
        // only from the number of bars.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        const long long llBefore = CDbiConnection::GetStatementCount();
        CTarmexJobData* pJob = MakeJob(30343);
        std::unique_ptr<CPbzWorkPiece> pBar = MakeBar(L"P61-1", 61);
        pBar->SetOptimNumbers({1});
        const IItem item(3, 4711, L"Fenster");
        for (long l = 0; l < lBars; ++l) {
            // The mix takes every bar through the longer path: a bottom working together with
            // macro 712, the first to demand a position, gives a second part each time. A bar that
            // needs no adapting could hide a statement run later on.
            CTarmexPartData part = Part(pJob, pBar.get(), {Macro(100, L"UAL"), Macro(712, L"AOL"), Macro(55, L"AOL")});
            EXPECT_TRUE(part.Complete(item));
            // Alternates between 0 and 1, so both states are covered within the ten bars of the
            // short run.
            part.SetRotated(l % 2);
            EXPECT_FALSE(part.AdaptOfFixingPosition().IsEmpty());
        }
        return CDbiConnection::GetStatementCount() - llBefore;
    };
    const long long llTen = statementsOf(10);
    // A single statement per bar would already make this run 990 statements dearer than the one of
    // ten.
    EXPECT_EQ(statementsOf(1000), llTen);
}

} // namespace
