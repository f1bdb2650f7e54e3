// The part head: its head and angle lines, their checks, the turns of the bar and the reference points.

#include "JobTestFixture.h"

#include "eav/EavChainRotation.h"
#include "eav/EavException.h"
#include "eav/Texts.h"
#include "job/PbzReferencePoints.h"
#include "job/TarmexHead.h"

#include <array>

namespace {

using CTarmexHeadTest = CJobTest;

// A head that passes every check. Its angles are left at the default 90 degrees, and the 11
// letters of Blendrahmen are one more than the head line's last column holds, so the tests also
// see the name cut.
CTarmexHead SampleHead()
{
    CTarmexHead head;
    head.SetObject(L"JOB1");
    head.SetItem(L"7");
    head.SetOptimizeNumber(12);
    head.SetArticleNumber(L"4711");
    head.SetFixingPosition(0);
    head.SetRepetition(1);
    head.SetLength(65000);
    head.SetSurface(L"EV1");
    head.SetProfileName(L"Blendrahmen");
    return head;
}

// The four angles as one value, so a test compares them in one go. The comparison is exact, which
// holds because the turn tests use whole degrees.
std::array<double, 4> Angles(const CTarmexHead& head)
{
    return {head.GetLocation1(), head.GetLocation2(), head.GetLocation3(), head.GetLocation4()};
}

void SetAngles(CTarmexHead& head, double a, double b, double c, double d)
{
    head.SetLocation1(a);
    head.SetLocation2(b);
    head.SetLocation3(c);
    head.SetLocation4(d);
}

TEST_F(CTarmexHeadTest, DefaultHeadHasNoHeadLineButAnAngleLine)
{
    const CTarmexHead head;
    EXPECT_EQ(head.CreateHeadString(), L"ERROR");
    // Each angle is M and five digits in hundredths of a degree, 90.00 giving M09000. 17 leading
    // characters and four groups of six make the 41.
    EXPECT_EQ(head.CreateAngleString(), L"* BS9999990104LAOM09000M09000M09000M09000");
    EXPECT_EQ(head.CreateAngleString().GetLength(), 41);
}

TEST_F(CTarmexHeadTest, HeadLineColumns)
{
    const CString strLine = SampleHead().CreateHeadString();
    // Counted from 0: object 1 to 6, item 7 to 11, optimisation number 12 to 15, article from 16,
    // directions 26 to 29, repetition 35 to 37, length 39 to 43, surface 49 to 58, name 59 to 68.
    EXPECT_EQ(strLine, L"SJOB1  7    0012P004711.00||||0000W001L65000S0000EV1       Blendrahme");
    EXPECT_EQ(strLine.GetLength(), 69);

    CTarmexHead head = SampleHead();
    head.SetArticleNumber(L"322150");
    head.SetFixingPosition(7);
    head.SetOptimizeNumber(9999);
    head.SetLength(1);
    head.SetRepetition(999);
    head.SetObject(L"12345678");
    // The object is cut to 123456; the 7 behind it is the item, not the object's seventh digit.
    EXPECT_EQ(head.CreateHeadString(), L"S1234567    9999P322150.07||||0000W999L00001S0000EV1       Blendrahme");
    head.SetArticleNumber(L"ABCDEFGHI"); // unknown to the order-number conversion: cut to six characters
    EXPECT_EQ(head.CreateHeadString().Mid(16, 10), L"PABCDEF.07");
}

TEST_F(CTarmexHeadTest, DirectionsAndAngleLine)
{
    CTarmexHead head = SampleHead();
    SetAngles(head, 45.5, 135, 45, 135);
    // Below 90 degrees the first two angles give a backslash and the last two a slash; above 90 it
    // is the other way round. So 45 gives a slash here only because it stands third.
    EXPECT_EQ(head.CreateHeadString().Mid(26, 4), L"\\//\\");
    EXPECT_EQ(head.CreateAngleString(), L"* BS9999990104LAOM04550M13500M04500M13500");
    // A thousandth of a degree off 90 is enough for a slant; only 90 itself gives the upright bar.
    SetAngles(head, 90.0, 89.999, 90.001, 90.0);
    EXPECT_EQ(head.CreateHeadString().Mid(26, 4), L"|\\\\|");
}

TEST_F(CTarmexHeadTest, FailedChecksGiveErrorAndAreTraced)
{
    // Each case breaks one value of a valid head. The limits follow the columns: four digits for
    // the number, three for the repetition, five for the length, and none of these may be 0.
    // Angles must lie strictly between 0 and 180, and only they make the angle line fail, since it
    // carries none of the other values.
    struct SCase
    {
        void (*pfnSpoil)(CTarmexHead&);
        long lText;
        bool bAngleLineFails;
    };
    const SCase aCases[] = {
        {[](CTarmexHead& h) { h.SetOptimizeNumber(0); }, 30490, false},
        {[](CTarmexHead& h) { h.SetOptimizeNumber(10000); }, 30490, false},
        {[](CTarmexHead& h) { h.SetFixingPosition(100); }, 30494, false},
        {[](CTarmexHead& h) { h.SetLocation1(0.0); }, 30491, true},
        {[](CTarmexHead& h) { h.SetLocation4(180.0); }, 30491, true},
        {[](CTarmexHead& h) { h.SetLocation2(-10.0); }, 30491, true}, // a negative angle fails too
        {[](CTarmexHead& h) { h.SetRepetition(1000); }, 30492, false},
        {[](CTarmexHead& h) { h.SetRepetition(0); }, 30492, false},
        {[](CTarmexHead& h) { h.SetLength(0); }, 30493, false},
        {[](CTarmexHead& h) { h.SetLength(100000); }, 30493, false},
    };
    for (const SCase& c : aCases) {
        // A new capture for each case, so that the trace of an earlier case cannot satisfy the
        // check below.
        CTraceCapture trace;
        CTarmexHead head = SampleHead();
        c.pfnSpoil(head);
        CString strFault;
        EXPECT_EQ(head.CreateHeadString(strFault), L"ERROR") << c.lText;
        // Only the start is compared, because the offending value follows the text, as in ", 0"
        // for the length further down.
        EXPECT_EQ(strFault.Left(DbiGetText(c.lText).GetLength()), DbiGetText(c.lText));
        EXPECT_EQ(head.CheckHeadLine(), strFault);
        EXPECT_EQ(head.CreateAngleString() == L"ERROR", c.bAngleLineFails) << c.lText;
        EXPECT_TRUE(trace.Contains(L"Blendrahmen, " + DbiGetText(c.lText))) << trace.Text();
    }
    CTarmexHead head = SampleHead();
    head.SetLength(0);
    CString strFault;
    head.CreateHeadString(strFault);
    EXPECT_EQ(strFault, DbiGetText(30493) + L", 0");
    EXPECT_EQ(SampleHead().CheckHeadLine(), L"");
}

TEST_F(CTarmexHeadTest, RotateByTheTurnTable)
{
    // From position 0 the new fixing position equals the turn. Each row reorders the angles and
    // may replace one by its supplement: turn 1 gives 180-b, a, 180-d, c, hence 160, 10, 140, 30.
    // There is no position 4.
    struct SCase
    {
        long lRotation;
        std::array<double, 4> adAngles;
    };
    // a = 10, b = 20, c = 30, d = 40
    const SCase aCases[] = {
        {0, {10, 20, 30, 40}},   {1, {160, 10, 140, 30}}, {2, {170, 160, 150, 140}}, {3, {20, 170, 40, 150}},
        {5, {30, 140, 10, 160}}, {6, {40, 30, 20, 10}},   {7, {150, 40, 170, 20}},   {8, {140, 150, 160, 170}},
    };
    for (const SCase& c : aCases) {
        CTarmexHead head = SampleHead();
        SetAngles(head, 10, 20, 30, 40);
        EXPECT_TRUE(head.Rotate(c.lRotation));
        EXPECT_EQ(Angles(head), c.adAngles) << c.lRotation;
        EXPECT_EQ(head.GetFixingPosition(), c.lRotation);
    }
}

TEST_F(CTarmexHeadTest, TwoTurnsEqualTheirComposition)
{
    const long alPositions[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (long p : alPositions) {
        for (long r : alPositions) {
            CTarmexHead twice = SampleHead();
            SetAngles(twice, 10, 20, 30, 40);
            CTarmexHead once = twice;
            twice.Rotate(p);
            twice.Rotate(r);
            // The later turn is the first argument. Turn 1 twice, for example, takes 10, 20, 30,
            // 40 to 160, 10, 140, 30 and then to 170, 160, 150, 140, which is turn 2.
            once.Rotate(CEavChainRotation::GetObjectW()(r, p));
            EXPECT_EQ(Angles(twice), Angles(once)) << p << " then " << r;
            EXPECT_EQ(twice.GetFixingPosition(), once.GetFixingPosition()) << p << " then " << r;
        }
    }
}

TEST_F(CTarmexHeadTest, RotateRejectsNoPositionAndChangesNothing)
{
    CTarmexHead head = SampleHead();
    SetAngles(head, 10, 20, 30, 40);
    try {
        head.Rotate(4);
        FAIL() << "no exception";
    } catch (CEavException& e) {
        EXPECT_EQ(e.GetText(), DbiGetText(30498) + L"\nItem = \"7\", Article = \"4711\", Name = \"Blendrahmen\", Spannlage = 4");
        ASSERT_EQ(e.GetPaths().size(), 1u); // the member's own handler names it once
        EXPECT_EQ(e.GetPaths()[0].first, L".\\TarmexHead.cpp");
    }
    EXPECT_EQ(Angles(head), (std::array<double, 4>{10, 20, 30, 40}));
    // The setter takes 4 unchecked; it is the next turn that throws, even though turn 1 itself is
    // valid.
    head.SetFixingPosition(4);
    EXPECT_THROW(head.Rotate(1), CEavException);
    EXPECT_EQ(head.GetFixingPosition(), 4);
}

TEST_F(CTarmexHeadTest, RotateToPositionLandsThere)
{
    for (long lFrom : {0L, 1L, 3L, 5L, 8L}) {
        for (long lTo : {0L, 2L, 3L, 6L, 7L}) {
            CTarmexHead head = SampleHead();
            head.Rotate(lFrom);
            // Takes the target position, whereas Rotate takes a turn relative to the current one.
            head.RotateToPosition(lTo);
            EXPECT_EQ(head.GetFixingPosition(), lTo) << lFrom << " -> " << lTo;
        }
    }
}

TEST_F(CTarmexHeadTest, ChangeProfileAngle)
{
    CTarmexHead head = SampleHead();
    SetAngles(head, 10, 20, 30, 40);
    head.ChangeProfileAngle(5); // change of group only
    EXPECT_EQ(head.GetFixingPosition(), 5);
    EXPECT_EQ(Angles(head), (std::array<double, 4>{30, 140, 10, 160}));

    head = SampleHead();
    SetAngles(head, 10, 20, 30, 40);
    head.ChangeProfileAngle(1); // step 1
    EXPECT_EQ(Angles(head), (std::array<double, 4>{160, 10, 140, 30}));
    EXPECT_EQ(head.GetFixingPosition(), 1);
    // Going back from 1 to 0 needs turn 3, which gives b, 180-a, d, 180-c: 160, 10, 140, 30
    // becomes 10, 20, 30, 40 again.
    head.ChangeProfileAngle(0); // step 3
    EXPECT_EQ(Angles(head), (std::array<double, 4>{10, 20, 30, 40}));
    EXPECT_EQ(head.GetFixingPosition(), 0);

    CTraceCapture trace;
    // Unlike Rotate, this does not throw on position 4: it returns TRUE, traces the text and
    // leaves the head as it was.
    EXPECT_TRUE(head.ChangeProfileAngle(4));
    EXPECT_EQ(head.GetFixingPosition(), 0);
    EXPECT_EQ(Angles(head), (std::array<double, 4>{10, 20, 30, 40}));
    EXPECT_TRUE(trace.Contains(DbiGetText(30498)));
}

TEST_F(CTarmexHeadTest, HeadFromItsOwnLines)
{
    CTarmexHead head = SampleHead();
    SetAngles(head, 45.5, 90, 135, 90);
    head.SetFixingPosition(6);
    // The reader takes the angle set without the leading "* ".
    const CString strAngleSet = head.CreateAngleString().Mid(2);
    CTarmexHead read;
    EXPECT_TRUE(read.SetMemberVariablenFromHeadAngleSet(head.CreateHeadString(), strAngleSet));
    // The lines are compared rather than the names, as the head line carries only ten letters of
    // the name.
    EXPECT_EQ(read.CreateHeadString(), head.CreateHeadString());
    EXPECT_EQ(Angles(read), Angles(head));

    CTraceCapture trace;
    CTarmexHead untouched = SampleHead();
    // One character short of 69, the head line is refused as a whole: no member changes, and only
    // the trace tells, since the result is still TRUE.
    EXPECT_TRUE(untouched.SetMemberVariablenFromHeadAngleSet(head.CreateHeadString().Left(68), strAngleSet));
    EXPECT_EQ(untouched.CreateHeadString(), SampleHead().CreateHeadString());
    EXPECT_TRUE(trace.Contains(DbiGetText(30499)));
}

TEST_F(CTarmexHeadTest, CrossSumsFollowTheLines)
{
    const CTarmexHead head = SampleHead();
    EXPECT_EQ(head.GetCrossSum().GetLength(), 3);
    CTarmexHead other = head;
    // The length stands in the head line only, so the angle line's sum must stay the same.
    other.SetLength(65001);
    EXPECT_NE(other.GetCrossSum(), head.GetCrossSum());
    EXPECT_EQ(other.GetAngleStringCrossSum(), head.GetAngleStringCrossSum());
}

TEST(PbzReferencePoints, FortyEightCodesExactly)
{
    const CPbzReferencePoints points;
    const CTVector<CString> vct = points.GetReferencePoints();
    // One letter from each of the pairs R/L, O/U and A/E, in any order: 6 orders times 8 choices
    // make 48. RRA fails for having no O or U.
    ASSERT_EQ(vct.size(), 48u);
    EXPECT_EQ(vct.front(), L"ROE");
    EXPECT_EQ(vct.back(), L"AUL");
    EXPECT_TRUE(points.IsReferencePointCorrect(L"ROA"));
    EXPECT_FALSE(points.IsReferencePointCorrect(L"roa"));
    EXPECT_FALSE(points.IsReferencePointCorrect(L"RRA"));
    for (const CString& str : vct) {
        EXPECT_EQ(str.GetLength(), 3);
        EXPECT_EQ(str.FindOneOf(L"RL") >= 0 && str.FindOneOf(L"OU") >= 0 && str.FindOneOf(L"AE") >= 0, true) << str;
    }
}

} // namespace
