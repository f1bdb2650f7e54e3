// The part record: its head from the host's bar, the working indicators, writing one bar, the
// repetition and comparison operations, and the macros with their comment groups.

#include "JobTestFixture.h"

#include "afx/StdioFile.h"
#include "eav/Convert.h"
#include "eav/Texts.h"
#include "host/Item.h"
#include "host/Job.h"
#include "job/TarmexJobData.h"
#include "job/TarmexLineWriter.h"
#include "job/TarmexPartData.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

// Adds two macro numbers and short builders for macros, comments, parts and bars. The tests
// compare macro lists through Lines, so a wrong order, count or measure shows as readable text.
class TarmexPartDataTest : public CJobTest
{
protected:
    void SetUp() override
    {
        CJobTest::SetUp();
        // Both numbers take one measure in table 1. The tests use 100 as an ordinary working and
        // 11 as a notch.
        AddMakroNumber(100, 1, 1);
        AddMakroNumber(11, 1, 1);
    }

    // Hides the base fixture's Macro, so the call inside must name CJobTest; otherwise the lookup
    // would stop at this function and its three parameters.
    static CTarmexMacro Macro(long lMakro, const wchar_t* pszReference, long lMass = 10)
    {
        return CJobTest::Macro(lMakro, 1, pszReference, {{1, lMass}});
    }
    // Leaves the macro number at 0, which together with the text makes the macro a comment.
    static CTarmexMacro Comment(const wchar_t* pszDescription)
    {
        CTarmexMacro comment;
        comment.SetDescription(CTarmexLine::Text(pszDescription));
        return comment;
    }
    // The macros as lines: "* text" for comments, the reference point and first measure otherwise.
    static std::vector<CString> Lines(const CTVector<CTarmexMacro>& vct)
    {
        std::vector<CString> vctLines;
        // For a macro that is no comment the measure with the lowest index is printed, so such a
        // macro needs at least one.
        for (const CTarmexMacro& m : vct)
            vctLines.push_back(m.IsComment() ? L"* " + m.GetDescription()
                                             : m.GetReferencePoint() + L" " + ToString(m.GetMasses().begin()->second));
        return vctLines;
    }
    // Fills a part without a working, so AddMacros puts no comment of its own before the macros.
    static CTarmexPartData PartWith(CTarmexJobData* pJob, std::initializer_list<CTarmexMacro> macros)
    {
        CTarmexPartData part(pJob);
        // AddMacros takes a list it may extend, so the fixed initializer list is copied into a
        // vector first.
        CTVector<CTarmexMacro> vct(macros);
        part.AddMacros(vct, nullptr);
        return part;
    }
    // The caller owns the bar. The parts get a plain pointer to it, so the tests keep the result
    // in a variable while the part is in use.
    static std::unique_ptr<CPbzWorkPiece> Piece(long lID, double dLength)
    {
        auto pPiece = std::make_unique<CPbzWorkPiece>();
        pPiece->SetID(lID);
        pPiece->SetArticleNo(L"322150");
        pPiece->SetProfileName(L"Pfosten");
        pPiece->SetLength(dLength);
        pPiece->SetHostObjects(std::make_shared<IJob>(4711, L"Musterhaus"), std::make_shared<IItem>(3, 4711, L"Pos. 3"));
        return pPiece;
    }
};

TEST_F(TarmexPartDataTest, HeadFromTheWorkPiece)
{
    auto pPiece = Piece(17, 3000.05);
    // The angles become 22.5, 45, 0 and 90. The 0 at number 3 stands for an end without a cut and
    // arrives in the head as 90.
    for (int i = 1; i <= 4; ++i)
        pPiece->SetCutAngle(i, i == 3 ? 0.0 : 45.0 * i / 2);
    CTarmexPartData part(nullptr);
    part.SetWorkPiece(pPiece.get());
    const CTarmexHead& head = part.Head();
    EXPECT_EQ(part.GetWorkPieceID(), 17);
    EXPECT_EQ(head.GetObjectW(), L"4711");
    EXPECT_EQ(head.GetItem(), L"3");
    EXPECT_EQ(head.GetArticleNumber(), L"322150");
    EXPECT_EQ(head.GetProfileName(), L"Pfosten");
    // The head holds the length in tenths, rounded: 3000.05 becomes 30000.5 and then 30001.
    EXPECT_EQ(head.GetLength(), 30001);
    EXPECT_EQ(head.GetRepetition(), 1);
    // With no surface given the field holds blanks, not an empty string.
    EXPECT_EQ(head.GetSurface(), L"          ");
    EXPECT_EQ(head.GetLocation1(), 22.5);
    EXPECT_EQ(head.GetLocation2(), 45.0);
    EXPECT_EQ(head.GetLocation3(), 90.0); // uncut end
    EXPECT_EQ(head.GetLocation4(), 90.0);
}

TEST_F(TarmexPartDataTest, TurnedOverUseCase42TakesItsAnglesCrosswise)
{
    auto pPiece = Piece(1, 1000);
    // In this use case with turn 5 the two ends change places: locations 3 and 4 come from angles
    // 1 and 2, and the other way round. Angle 1 is taken over as 45, angle 2 becomes 180 - 60 =
    // 120, and the 0 of angle 3 becomes 90 as for an uncut end.
    const double adAngles[] = {45, 60, 0, 90};
    for (int i = 1; i <= 4; ++i)
        pPiece->SetCutAngle(i, adAngles[i - 1]);
    pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(42));
    pPiece->SetProfileRotation(PBZ::eRot5);
    CTarmexPartData part(nullptr);
    part.SetWorkPiece(pPiece.get());
    EXPECT_EQ(part.Head().GetLocation1(), 90.0);
    EXPECT_EQ(part.Head().GetLocation2(), 90.0);
    EXPECT_EQ(part.Head().GetLocation3(), 45.0);
    EXPECT_EQ(part.Head().GetLocation4(), 120.0);

    pPiece->SetProfileRotation(PBZ::eRot2); // any other turn sets no angle
    // A new part is needed because the first one already holds angles. The 90 in location 1, where
    // the bar has 45, shows that nothing was taken over.
    CTarmexPartData other(nullptr);
    other.SetWorkPiece(pPiece.get());
    EXPECT_EQ(other.Head().GetLocation1(), 90.0);
    EXPECT_EQ(other.Head().GetLocation3(), 90.0);
}

TEST_F(TarmexPartDataTest, WorkingIndexAndNotchFlag)
{
    // Number 0 with an empty description is neither a comment nor a working. It stands on the
    // right side by its first letter, yet it must add nothing to the index.
    CTarmexMacro noComment = Macro(0, L"RUA");
    noComment.SetDescription(L"");
    CTarmexPartData part = PartWith(nullptr, {Comment(L"x - ( 3 )"), Macro(100, L"AOR"), Macro(100, L"UAL"), noComment});
    // Adding macros does not fill the index; it stays 0 until CreateAllWorkingIndex runs.
    EXPECT_EQ(part.GetAllWorkingIndex(), 0);
    part.CreateAllWorkingIndex();
    // The first letter of the reference point gives the side. AOR is at the start and UAL at the
    // bottom, and their two bits make 1 + 16 = 17.
    EXPECT_EQ(part.GetAllWorkingIndex(), 17);
    EXPECT_FALSE(part.HasNotchWorking());
    // The index to test is handed in, so the answer depends on the argument and not on the one
    // stored in the part.
    EXPECT_TRUE(part.HasWorkingOfSide(PBZ::eSideStart, 17));
    EXPECT_TRUE(part.HasWorkingOfSide(PBZ::eSideBottom, 17));
    EXPECT_FALSE(part.HasWorkingOfSide(PBZ::eSideEnd, 17));
    EXPECT_TRUE(part.HasWorkingOfSide(static_cast<PBZ::EProfileSide>(9), 32));

    // Macro 11 adds the notch bit 32 and no bit for its side, although its reference point begins
    // with R: 17 becomes 49.
    CTarmexMacro notch = Macro(11, L"ROA");
    part.AddMacro(notch, false);
    part.CreateAllWorkingIndex();
    EXPECT_EQ(part.GetAllWorkingIndex(), 17 | 32);
    EXPECT_TRUE(part.HasNotchWorking());
}

TEST_F(TarmexPartDataTest, OptimisationNumbersAndRepetition)
{
    CTarmexPartData part(nullptr);
    part.SetOptimNumberList({5});
    part.AddOptimNumberList({7, 3, 5});
    // The 5 is there already and is not added twice. It keeps its place in front, and the new
    // numbers follow in ascending order.
    EXPECT_EQ(part.GetOptimNumberList(), (CTVector<long>{5, 3, 7}));
    part.SetRepetition(3, 4);
    EXPECT_EQ(part.GetOptimizeNumber(), 3);
    EXPECT_EQ(part.Head().GetRepetition(), 4);
    // The argument is added to the repetition and does not replace it: 4 + 2 = 6.
    part.ChangeRepetition(2);
    EXPECT_EQ(part.Head().GetRepetition(), 6);
}

TEST_F(TarmexPartDataTest, SummarizeByRepetitionOption)
{
    struct SCase
    {
        long lOption;
        bool bOtherItemIsSame;
        bool bOtherJobIsSame;
    };
    // The option says how far bars may be joined: 0 within the same item of the same job, 1 across
    // items, 2 across jobs as well.
    for (const SCase& c : {SCase{0, false, false}, SCase{1, true, false}, SCase{2, true, true}}) {
        SetJobOptions(true, c.lOption, 0);
        CTarmexJobData job;
        CTarmexPartData part = PartWith(&job, {Macro(100, L"ARO", 1)});
        CTarmexHead head = part.GetHead();
        head.SetObject(L"J1");
        head.SetItem(L"3");
        head.SetOptimizeNumber(12);
        part.SetHead(head);

        long lNumber = 0;
        // Mode 1 hands out the bar's optimisation number through the last argument, here 12.
        EXPECT_TRUE(part.Summarize(part, 1, lNumber)) << c.lOption;
        EXPECT_EQ(lNumber, 12);
        // Mode 2 compares the number instead, so 12 fits and the 13 set next does not.
        EXPECT_TRUE(part.Summarize(part, 2, lNumber));
        lNumber = 13;
        EXPECT_FALSE(part.Summarize(part, 2, lNumber));
        // Mode 0 pays no heed to the number and leaves the argument alone.
        EXPECT_TRUE(part.Summarize(part, 0, lNumber));
        EXPECT_EQ(lNumber, 13);

        CTarmexPartData otherItem = part;
        // The head is a copy, so changing it reaches a part only through SetHead.
        head.SetItem(L"4");
        otherItem.SetHead(head);
        EXPECT_EQ(part.Summarize(otherItem, 1, lNumber), c.bOtherItemIsSame) << c.lOption;
        CTarmexPartData otherJob = otherItem;
        head.SetObject(L"J2");
        // The head still carries item 4 from above, so this bar differs from the first in both job
        // and item.
        otherJob.SetHead(head);
        EXPECT_EQ(part.Summarize(otherJob, 1, lNumber), c.bOtherJobIsSame) << c.lOption;
    }
}

TEST_F(TarmexPartDataTest, SummarizeComparesTheBarAndItsMacros)
{
    SetJobOptions(true, 2, 0);
    CTarmexJobData job;
    const CTarmexPartData part = PartWith(&job, {Comment(L"x - ( 1 )"), Macro(100, L"ARO", 1)});
    long lNumber = 0;
    // Option 2 and mode 0 rule out job, item and optimisation number as reasons for a difference,
    // so each of these changes has to be the one that keeps the bars apart.
    const std::vector<std::function<void(CTarmexPartData&)>> vctChanges = {
        [](CTarmexPartData& p) { CTarmexHead h = p.GetHead(); h.SetLength(7); p.SetHead(h); },
        [](CTarmexPartData& p) { CTarmexHead h = p.GetHead(); h.SetArticleNumber(L"x"); p.SetHead(h); },
        [](CTarmexPartData& p) { CTarmexHead h = p.GetHead(); h.SetFixingPosition(2); p.SetHead(h); },
        [](CTarmexPartData& p) { CTarmexHead h = p.GetHead(); h.SetLocation4(89.0); p.SetHead(h); },
        [](CTarmexPartData& p) { p.AddMacro(Macro(100, L"ARO", 1), false); },
        [](CTarmexPartData& p) { CTVector<CTarmexMacro> v{Macro(100, L"ARO", 2)}; p = PartWith(p.GetJob(), {}); p.AddMacros(v, nullptr); },
    };
    for (size_t i = 0; i < vctChanges.size(); ++i) {
        // A fresh copy for each change, so that they do not add up.
        CTarmexPartData other = part;
        vctChanges[i](other);
        EXPECT_FALSE(part.Summarize(other, 0, lNumber)) << i;
    }
    // The comment's text plays no part: only IsEqual of the macros counts.
    CTarmexPartData other = PartWith(&job, {Comment(L"y - ( 1 )"), Macro(100, L"ARO", 1)});
    EXPECT_TRUE(part.Summarize(other, 0, lNumber));
    EXPECT_EQ(part.GetCrossSum().GetLength(), 3);
}

TEST_F(TarmexPartDataTest, CommentGroupsKeepTheirCounts)
{
    // The count in a comment says how many of the macros after it belong to it. Here it covers the
    // first three, and ROA 4 stands outside the group.
    const CTarmexPartData group = PartWith(nullptr, {Comment(L"w - ( 3 )"), Macro(100, L"ARO", 1), Macro(100, L"ALU", 2),
                                                     Macro(100, L"ERO", 3), Macro(100, L"ROA", 4)});
    CTarmexPartData part = group;
    // Two of the three macros begin with A and go, so the count falls to 1.
    part.DeleteWorkingOfSide(PBZ::eSideStart);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* w - ( 1 )", L"ERO 3", L"ROA 4"}));
    // The deletion changes the part itself, so the group is copied anew before the next side.
    part = group;
    part.DeleteWorkingOfSide(PBZ::eSideEnd);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* w - ( 2 )", L"ARO 1", L"ALU 2", L"ROA 4"}));
    part = group;
    // The macros are copied out under a copy of their comment, whose count is that of the macros
    // taken: 2 of 3.
    EXPECT_EQ(Lines(part.GetWorkingOfSide(PBZ::eSideStart)),
              (std::vector<CString>{L"* w - ( 2 )", L"ARO 1", L"ALU 2"}));
    EXPECT_EQ(Lines(part.GetMacros()), Lines(group.GetMacros()));
    // A macro after the group belongs to none: taken alone, without a comment.
    EXPECT_EQ(Lines(part.GetWorkingOfSide(PBZ::eSideRight)), (std::vector<CString>{L"ROA 4"}));

    CTarmexPartData allStart = PartWith(nullptr, {Comment(L"a - ( 2 )"), Macro(100, L"ARO", 1), Macro(100, L"ALU", 2),
                                                  Comment(L"b - ( 1 )"), Macro(100, L"ERO", 3)});
    // Nothing is left under the first comment, so it goes with its macros, while the second group
    // keeps its count.
    allStart.DeleteWorkingOfSide(PBZ::eSideStart);
    EXPECT_EQ(Lines(allStart.GetMacros()), (std::vector<CString>{L"* b - ( 1 )", L"ERO 3"}));
}

TEST_F(TarmexPartDataTest, EqualCommentsKeepTheirOwnCounts)
{
    // Both comments have the same text, so a count must be tied to the comment's place and not
    // found by its wording. The per cent sign has to come through the rewriting unchanged.
    CTarmexPartData part = PartWith(nullptr, {Comment(L"Gruppe 100% - ( 2 )"), Macro(100, L"ARO", 1), Macro(100, L"ERO", 2),
                                              Comment(L"Gruppe 100% - ( 2 )"), Macro(100, L"ERO", 3), Macro(100, L"ALU", 4)});
    part.DeleteWorkingOfSide(PBZ::eSideStart);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* Gruppe 100% - ( 1 )", L"ERO 2",
                                                             L"* Gruppe 100% - ( 1 )", L"ERO 3"}));
}

TEST_F(TarmexPartDataTest, ParenthesesOfTheTextAreNoCount)
{
    // The count is the number between blanks in parentheses after the dash. "(geteilt)" and
    // "(100)" are plain text, and what follows the count is kept. A comment without a count stays
    // as it is while it still heads a macro.
    CTarmexPartData part = PartWith(nullptr, {Comment(L"Riegel (geteilt) - ( 2 ) - HB (100)"), Macro(100, L"ARO", 1),
                                              Macro(100, L"ERO", 2), Comment(L"ohne Anzahl (Tür)"), Macro(100, L"ARO", 3),
                                              Macro(100, L"ERO", 4)});
    part.DeleteWorkingOfSide(PBZ::eSideStart);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* Riegel (geteilt) - ( 1 ) - HB (100)", L"ERO 2",
                                                             L"* ohne Anzahl (Tür)", L"ERO 4"}));
}

TEST_F(TarmexPartDataTest, EmptyCommentsAreDropped)
{
    // The first and last comment head no macro. They are dropped even though no macro stands at
    // the start side, so a deletion that finds nothing to delete still tidies the list.
    CTarmexPartData part = PartWith(nullptr, {Comment(L"a - ( 2 )"), Comment(L"b - ( 1 )"), Macro(100, L"ERO", 3),
                                              Comment(L"c - ( 1 )")});
    part.DeleteWorkingOfSide(PBZ::eSideStart);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* b - ( 1 )", L"ERO 3"}));
}

// A group whose comment counts more macros than stand before the next comment ends at that comment:
// its count is rewritten for what was taken from it, and the next comment starts afresh, so that a
// comment without a count heads everything up to the comment after it, whatever the group before it
// left open.
TEST_F(TarmexPartDataTest, ACommentEndsTheGroupLeftOpenBeforeIt)
{
    // The first comment claims three macros but only two come before the next comment.
    const CTarmexPartData shortGroup = PartWith(nullptr, {Comment(L"a - ( 3 )"), Macro(100, L"ARO", 1), Macro(100, L"ERO", 2),
                                                          Comment(L"b - ( 2 )"), Macro(100, L"ERO", 3), Macro(100, L"ARO", 4)});
    // Two of the three claimed macros are still open when the comment without a count begins.
    const CTarmexPartData beforeUncounted = PartWith(nullptr, {Comment(L"a - ( 3 )"), Macro(100, L"ARO", 1),
                                                               Comment(L"ohne Anzahl"), Macro(100, L"ERO", 2),
                                                               Macro(100, L"ERO", 3), Macro(100, L"ERO", 4),
                                                               Macro(100, L"ARO", 5)});
    const CTarmexPartData droppedBeforeUncounted = PartWith(nullptr, {Comment(L"a - ( 3 )"), Macro(100, L"ARO", 1),
                                                                      Comment(L"ohne Anzahl"), Macro(100, L"ARO", 2),
                                                                      Macro(100, L"ARO", 3), Macro(100, L"ARO", 4),
                                                                      Macro(100, L"ERO", 5)});
    struct SGroupCase
    {
        // Refers to the parts above, which live until the test ends.
        const CTarmexPartData& part;
        bool bDelete; // DeleteWorkingOfSide, else GetWorkingOfSide
        std::vector<CString> vctExpected;
    };
    // A deletion lowers the count by what was taken and does not count again: "a - ( 3 )" loses
    // one macro and becomes 2, although a single macro is left under it. When macros are taken
    // out, the count is the number taken.
    const SGroupCase aCases[] = {
        {shortGroup, true, {L"* a - ( 2 )", L"ERO 2", L"* b - ( 1 )", L"ERO 3"}},
        {shortGroup, false, {L"* a - ( 1 )", L"ARO 1", L"* b - ( 1 )", L"ARO 4"}},
        // The comment without a count heads the fourth macro after it as well.
        {beforeUncounted, false, {L"* a - ( 1 )", L"ARO 1", L"* ohne Anzahl", L"ARO 5"}},
        // The first comment heads nothing any more and goes; the second still heads what is left of its
        // macros.
        {droppedBeforeUncounted, true, {L"* ohne Anzahl", L"ERO 5"}},
    };
    for (size_t i = 0; i < std::size(aCases); ++i) {
        // The copy keeps the shared parts unchanged for the cases that use them again.
        CTarmexPartData part = aCases[i].part;
        if (aCases[i].bDelete) {
            part.DeleteWorkingOfSide(PBZ::eSideStart);
            EXPECT_EQ(Lines(part.GetMacros()), aCases[i].vctExpected) << i;
        } else {
            EXPECT_EQ(Lines(part.GetWorkingOfSide(PBZ::eSideStart)), aCases[i].vctExpected) << i;
            // Taking the side's macros leaves the part's own counts as they were.
            EXPECT_EQ(Lines(part.GetMacros()), Lines(aCases[i].part.GetMacros())) << i;
        }
    }
}

TEST_F(TarmexPartDataTest, MoveMustFixingPositionWorkings)
{
    // All three macros belong to one comment, but just the first two are bound to turn 2.
    CTarmexMacro a = Macro(100, L"ARO", 1), u = Macro(100, L"URA", 2), r = Macro(100, L"ROA", 3);
    a.SetMustFixedPosition(PBZ::eRot2);
    u.SetMustFixedPosition(PBZ::eRot2);
    CTarmexPartData part = PartWith(nullptr, {Comment(L"m - ( 3 )"), a, u, r});
    const CTVector<CTarmexMacro> vctMoved = part.MoveMustFixingPositionWorkings(PBZ::eRot2);
    // The moved macro brings a copy of its comment with a count of its own. URA 2 is in neither
    // list afterwards, so the count left in the part is 3 - 2 = 1.
    EXPECT_EQ(Lines(vctMoved), (std::vector<CString>{L"* m - ( 1 )", L"ARO 1"}));
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"* m - ( 1 )", L"ROA 3"}));
}

TEST_F(TarmexPartDataTest, AWorkingsMacrosComeBehindAComment)
{
    SetJobOptions(false, 0, 0);
    // This setting turns on the comments for workings. The test without it, further down, gets
    // none for the same kind of working.
    SetSettings("{\"Company\": {\"PbzAddin\": {\"PbzBearbeitungInfo\": 1}}}");
    CTarmexJobData job;
    auto pPiece = Piece(1, 3000);
    CTarmexPartData part(&job);
    part.SetWorkPiece(pPiece.get());

    // Type 101 supplies both the number and the name that open the comment; the count of the
    // macros follows them.
    CPbzWorking drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideBottom);
    CTVector<CTarmexMacro> vct{Macro(100, L"URA", 1), Macro(100, L"URA", 2), Macro(100, L"URE", 3)};
    part.AddMacros(vct, &drainage);
    EXPECT_EQ(Lines(part.GetMacros()),
              (std::vector<CString>{L"* 101, Entwässerung - ( 3 )", L"URA 1", L"URA 2", L"URE 3"}));
    EXPECT_EQ(vct.size(), 4u); // the comment went into the caller's list as well
    // The part passes its job on to each macro it takes in, the comment included.
    for (const CTarmexMacro& m : part.GetMacros())
        EXPECT_EQ(m.GetJob(), &job);

    // A list that holds a comment already, and an empty list, get none.
    CTVector<CTarmexMacro> vctWithComment{Comment(L"own - ( 1 )"), Macro(100, L"ROA", 4)};
    part.AddMacros(vctWithComment, &drainage);
    CTVector<CTarmexMacro> vctEmpty;
    part.AddMacros(vctEmpty, &drainage);
    // Four macros from the first list and two from the second, none from the empty one.
    EXPECT_EQ(part.GetMacros().size(), 6u);

    // A fitting part and a partner bar name themselves after the working's name.
    CPbzFittingPart fitting(1);
    fitting.SetArticle(L"HB-100");
    fitting.SetTBM(true);
    fitting.SetGroupNo(4);
    CPbzWorking hinge(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(23), PBZ::eSideLeft);
    hinge.SetFittingPart(&fitting);
    CTVector<CTarmexMacro> vctHinge{Macro(100, L"LOA", 5)};
    part.AddMacros(vctHinge, &hinge);
    // The six macros so far fill places 0 to 5, so this comment is at 6 and its macro at 7. The
    // next comment follows at 8.
    EXPECT_EQ(part.GetMacros()[6].GetDescription(), L"23, Bandbohrung am Türflügel - ( 1 ) - HB-100, TBM-Gruppe 4");

    CPbzWorkPiece partner;
    partner.SetProfileName(L"Riegel");
    partner.SetArticleNo(L"322200");
    partner.SetProfileType(565);
    CPbzConnection connection;
    connection.SetConnectedProfile(&partner);
    // The bar is 3000 long, so 2000 lies beyond its middle at 1500.
    connection.SetPosition(2000);
    CPbzWorking notch(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(200), PBZ::eSideLeft);
    notch.SetConnection(&connection);
    CTVector<CTarmexMacro> vctNotch{Macro(100, L"LOE", 6)};
    part.AddMacros(vctNotch, &notch);
    EXPECT_EQ(part.GetMacros()[8].GetDescription(), L"200, Ausklinkung - ( 1 ) - Riegel, 322200");
    // A notch against profile type 565 beyond the middle of the bar squares its end.
    EXPECT_EQ(part.Head().GetLocation3(), 90.0);
}

TEST_F(TarmexPartDataTest, WithoutWorkingInformationNoComment)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexPartData part(&job);
    CPbzWorking drainage(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideBottom);
    CTVector<CTarmexMacro> vct{Macro(100, L"URA", 1)};
    // The working is given as in the test above; without the setting the macro goes in alone.
    part.AddMacros(vct, &drainage);
    EXPECT_EQ(Lines(part.GetMacros()), (std::vector<CString>{L"URA 1"}));
}

TEST_F(TarmexPartDataTest, WorkgroupsAddTheirRowsBehindAComment)
{
    // The measures begin with a comma because the first field of a row is skipped, so 250 becomes
    // measure 1. The name is given in the first row of the group only.
    AddWorkgroupRow(5, 1, L"Griffloch", 100, 1, L"ROA", L",250");
    AddWorkgroupRow(5, 2, L"", 100, 1, L"LOA", L",300");
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexPartData part(&job);
    // Group 5 gets one comment for its two rows, even though the comments for workings are not
    // turned on here. Group 7 has no rows, adds nothing and is reported in a box.
    part.AddWorkGroups({5, 7}, true);
    EXPECT_EQ(Lines(part.GetMacros()),
              (std::vector<CString>{L"* " + DbiGetText(30638) + L": 5, Griffloch, " + DbiGetText(31047) + L" - ( 2 )",
                                    L"ROA 250", L"LOA 300"}));
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    CString strExpected;
    strExpected.Format(DbiGetText(30752), CString(L"7"));
    EXPECT_EQ(m_ui->GetMessages()[0].strText, strExpected);
    // An empty list adds no macro and no comment either.
    part.AddWorkGroups({}, false);
    EXPECT_EQ(part.GetMacros().size(), 3u);
}

TEST_F(TarmexPartDataTest, WriteOneBar)
{
    // The process number in the name keeps test runs at the same time from writing to one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarmex-part-" + std::to_string(::getpid()) + ".pbz");
    auto write = [&](const CTarmexPartData& part, std::vector<STarmexLineFault>* pvct) {
        CStdioFile file;
        // modeCreate empties a file that exists, so the second writing below does not find the
        // lines of the first.
        EXPECT_TRUE(file.Open(CString(path.wstring()), CFile::modeCreate | CFile::modeWrite));
        CTarmexLineWriter writer(file);
        part.WriteJobSegment(writer, pvct);
        // The file is closed before it is read, so that everything written has reached it.
        file.Close();
        // Read as binary, so that the carriage returns at the line ends stay visible to the
        // comparison.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    CTarmexPartData part(nullptr);
    CTarmexHead head;
    head.SetOptimizeNumber(1);
    head.SetLength(10);
    head.SetProfileName(L"P");
    part.SetHead(head);
    EXPECT_TRUE(part.IsEmpty());
    // A part without macros still gives two lines: the bar's own, with number 0001 and length
    // 00010, and one that begins with "* ".
    EXPECT_EQ(write(part, nullptr), "S           0001P000000.00||||0000W001L00010S0000          P         \r\n"
                                    "* BS9999990104LAOM09000M09000M09000M09000\r\n");

    std::vector<STarmexLineFault> vctFaults;
    // An angle of 0 in the head is not accepted. The whole bar is then left out of the file, the
    // valid macro added below with it.
    head.SetLocation2(0.0);
    part.SetHead(head);
    part.AddMacro(Macro(100, L"ROA"), false);
    EXPECT_EQ(write(part, &vctFaults), "");
    ASSERT_EQ(vctFaults.size(), 1u);
    EXPECT_EQ(vctFaults[0].strCheck, DbiGetText(30491));
    // The fault lies in the head, so there is no macro line to name.
    EXPECT_EQ(vctFaults[0].strMacroLine, L"");
    std::filesystem::remove(path);
}

} // namespace
