// The profiled notch, the cut-back, the locking-bar notch and the glass support: their keys, measures
// and side marks, and the joints none of the six joint workings of this family can work.

#include "JointWorkingsIIIFixture.h"

#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/PbzWorkerTables.h"
#include "workings/joint/TarmexCutBack.h"
#include "workings/joint/TarmexGlassSupport.h"
#include "workings/joint/TarmexLockingBarNotch.h"
#include "workings/joint/TarmexProfiledNotch.h"
#include "workings/joint/TarmexTCleatHole.h"
#include "workings/joint/TarmexTCleatMarking.h"

#include <functional>
#include <numbers>

namespace {

// A right angle in radians, the unit JointBar takes its joint angle in. Cases given in degrees are
// multiplied by pi/180 first.
constexpr double s_dRight = std::numbers::pi / 2.0;

// Adds the Run helper to the shared joint fixture. It drives a probe through the same steps in the
// same order for each working class, so a test can afterwards read the key, the measures and the
// side marks from one object.
class JointNotchesIIITest : public CJointWorkingsIIITest
{
protected:
    // Runs SetWorkingConditions, and when it holds SetFormulaMeasure and SetRefPointChangeParameter.
    template <class T>
    bool Run(CProbe<T>& working)
    {
        // The probe gets the bar's last working, so a test must put its working info and its side
        // on LastWorking() before it calls Run.
        working.SetWorking(LastWorking());
        // A refused joint ends here with neither measures nor marks set. Tests that read them
        // therefore assert the result of Run first.
        if (!working.SetWorkingConditions())
            return false;
        working.SetFormulaMeasure();
        working.SetRefPointChangeParameter();
        return true;
    }
};

} // namespace

// The limit of 0.1 rad itself still counts as worked on both sides: about 1.4708 and 1.6708 pass,
// 1.6808 is refused.
TEST_F(JointNotchesIIITest, ProfiledNotchWithinATenthOfARadianOfARightAngle)
{
    for (const auto& [dAngle, bWorked] : {std::pair{s_dRight + 0.1, true}, {s_dRight - 0.1, true}, {s_dRight + 0.11, false}}) {
        JointBar(12, 3, 210, 400.0, dAngle);
        // At 400 mm of the 1000 mm bar the joint belongs to the start half, so only the previous
        // side has to be set. The missing next side does no harm here.
        Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
        CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
        EXPECT_EQ(Run(notch), bWorked) << dAngle;
    }
}

// The two positions sit on either side of the switch from start to far end: 500.0 still uses the
// previous side, 500.01 already needs the next one. Changing the comparison from "greater" to
// "greater or equal" would break the first half.
TEST_F(JointNotchesIIITest, ProfiledNotchTakesTheMiddleAsTheStart)
{
    JointBar(12, 3, 210, 500.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
    CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
    ASSERT_TRUE(Run(notch));
    // Without working info the notch type falls back to 2, and without an outer rebate direction
    // the third pair stays 0.
    EXPECT_EQ(KeyOf(notch), "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS");
    EXPECT_EQ(notch.GetJointingType(), 3);
    // No "AE" mark: the exact middle is treated as the start, which needs no turning of the ends.
    EXPECT_EQ(notch.Marks(), "");

    // Beyond the middle the next side counts: none refuses the joint.
    JointBar(12, 3, 210, 500.01);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
    CProbe<CTarmexProfiledNotch> far(Bar().Piece());
    EXPECT_FALSE(Run(far));
}

// Covers what feeds the four key pairs: the working's own notch type, the inner reinforcement, the
// direction and width of the connected rebate, and the system. System 55 also has two special
// keys, one for profile type 1150 and one for the article CHANGE.
TEST_F(JointNotchesIIITest, ProfiledNotchKeysTheRebateFaceAndTheSystemFamily)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lProfileType, lDirection;
        double dPosition;
        const wchar_t* pszConnArticle;
        const char* pszKey;
        // Runs after the common setup of the loop and may overwrite it, which is how FarEnd
        // replaces the sides and "no welt" the rebate. Null means the common setup is used as it
        // is.
        std::function<void(CTestBarBuilder&)> fnMore = nullptr;
    };
    // Gives back a function that writes the number into the info of the bar's last working. The
    // number is captured by value because the returned function outlives this call.
    const auto NotchType = [](long lNotchType) {
        return [=](CTestBarBuilder& b) {
            CEavAttrList info;
            info.AddLong(L"NotchType", lNotchType);
            b.Piece()->GetWorkingCollection().back()->SetWorkingInfo(info);
        };
    };
    // Swaps the sides for joints beyond the middle, where the next side is the one that counts.
    // With the common setup alone the next side would be none and the joint would be refused.
    const auto FarEnd = [](CTestBarBuilder& b) { b.GetJoint(0)->SetPrevNextSide(PBZ::eSideNone, PBZ::eSideLeft); };
    // Direction 5 gives BackSide and 3 gives FrontSide, while 0 and 1 give 0. A rebate of width 0
    // gives 0 even with direction 5. So does a joint at the connected face: with a half chamber of
    // 12 mm, a position of 12.05 leaves only 0.05 mm, and 1000 - 12.05 leaves the same at the far
    // end. In system 55 the article CHANGE gives 3 for notch type 2 only; with notch type 3 the
    // pair stays 0.
    const SCase aCases[] = {
        {"notch type of the working", 12, 1, 5, 400.0, L"470010", "NotchType=5|ReinforceInside=0|ConnWeltOutside=BackSide|SystemType=LumenoS",
         NotchType(5)},
        {"inner reinforcement", 12, 1, 5, 400.0, L"470010", "NotchType=2|ReinforceInside=1|ConnWeltOutside=BackSide|SystemType=LumenoS",
         [](CTestBarBuilder& b) { b.Piece()->SetInReinforce(0.01); }},
        {"no welt", 12, 1, 5, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS",
         [](CTestBarBuilder& b) { b.GetJoined(0)->SetFalz(PBZ::eSideLeft, CPbzFalz(1, 0.0, 5.0, 5)); }},
        {"another direction", 12, 1, 1, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS"},
        {"far end, front side", 12, 1, 3, 900.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=FrontSide|SystemType=LumenoS",
         FarEnd},
        {"far end at the connected face", 12, 1, 3, 1000.0 - 12.05, L"470010",
         "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS", FarEnd},
        {"Ovin, change flag of another notch type", 55, 1, 0, 400.0, L"CHANGE", "NotchType=3|ReinforceInside=0|ConnWeltOutside=0|SystemType=Ovin/Dorvik",
         NotchType(3)},
        {"Ovin without the change flag", 55, 1, 5, 400.0, L"470010",
         "NotchType=2|ReinforceInside=0|ConnWeltOutside=BackSide|SystemType=Ovin/Dorvik"},
        {"1150 outside Ovin", 12, 1150, 0, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS"},
        {"back side", 12, 1, 5, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=BackSide|SystemType=LumenoS"},
        {"front side", 12, 1, 3, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=FrontSide|SystemType=LumenoS"},
        {"at the connected face", 12, 1, 5, 12.05, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS"},
        {"Ovin, 1150", 55, 1150, 0, 400.0, L"470010", "NotchType=2|ProfileType=Riegel-Rahmen|ConnWeltOutside=0|SystemType=Ovin/Dorvik"},
        {"Ovin, change flag", 55, 1, 0, 400.0, L"CHANGE", "NotchType=2|ReinforceInside=0|ConnWeltOutside=3|SystemType=Ovin/Dorvik"},
    };
    for (const SCase& c : aCases) {
        // A new bar for each case, so that nothing set by the previous case, such as reinforcement
        // or working info, carries over.
        JointBar(c.lSystem, 3, 210, c.dPosition, s_dRight, c.pszConnArticle);
        Bar().Piece()->SetProfileType(c.lProfileType);
        Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideNone);
        // The rebate goes on the left side because that is the side both the common setup and
        // FarEnd name as the neighbour.
        Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 20.0, 5.0, c.lDirection));
        // Has to follow the setup above; run earlier, its changes would be overwritten.
        if (c.fnMore)
            c.fnMore(Bar());
        CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
        ASSERT_TRUE(Run(notch)) << c.pszCase;
        EXPECT_EQ(KeyOf(notch), c.pszKey) << c.pszCase;
    }
}

// Takes a joint at the far end, then the same reinforcement in a WF system, then the systems the
// notch does not work at all.
TEST_F(JointNotchesIIITest, ProfiledNotchMeasures)
{
    // 900 mm puts the joint 100 mm from the far end of the bar, so the next side is set and the
    // mark "AE" is expected.
    JointBar(12, 3, 210, 900.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideNone, PBZ::eSideLeft);
    Bar().Piece()->SetOutReinforce(4.0);
    Conn().SetDepth(72.0);
    Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 20.0, 5.0, 0));
    CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
    ASSERT_TRUE(Run(notch));
    // The measures exist only after Run has called SetFormulaMeasure.
    CEavAttrList measures = notch.Measures();
    EXPECT_EQ(measures.GetDouble(L"ReinforceOutside"), 4.0);
    // The joint's own distance to the face (100 - 12) wins over the rebate's 20.
    EXPECT_EQ(measures.GetDouble(L"ConnWelt"), 88.0);
    EXPECT_EQ(measures.GetDouble(L"ConnDepth"), 72.0);
    // The depth of the rebate is still taken from the connected profile, although its width is
    // replaced by the distance to the face.
    EXPECT_EQ(measures.GetDouble(L"ConnWeltDe"), 5.0);
    EXPECT_EQ(notch.Marks(), "AE");

    // A WF system never counts the reinforcement.
    JointBar(56, 3, 210, 400.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideNone);
    Bar().Piece()->SetOutReinforce(4.0);
    CProbe<CTarmexProfiledNotch> wf(Bar().Piece());
    ASSERT_TRUE(Run(wf));
    // The fallback of -1 tells a measure that is present with value 0 from one that is missing.
    EXPECT_EQ(wf.Measures().GetDouble(L"ReinforceOutside", -1.0), 0.0);

    // CanWorked is asked on its own, without Run, so the systems are refused before any key is
    // built. System 12 is in the list as the counterexample that must pass.
    for (long lSystem : {68L, 79L, 194L, 203L, 12L}) {
        JointBar(lSystem, 3, 210);
        CTarmexProfiledNotch refused(Bar().Piece());
        EXPECT_EQ(refused.CanWorked(), lSystem == 12) << lSystem;
    }
}

// At a right angle the first pair names the axes of the machine and CleatType is 2. At any other
// angle tried the first pair becomes Dummy=-1 and CleatType 4, so the machine no longer matters
// for the rule lookup.
TEST_F(JointNotchesIIITest, CutBackKeysTheMachineAxesAtARightAngleOnly)
{
    struct SCase
    {
        long lMachineType;
        double dAngle;
        const char* pszKey;
        // Expected angle in degrees. An obtuse joint is given by its supplement: 100 becomes 80
        // and 120 becomes 60.
        double dAngleMeasure;
    };
    // Among these machine types only 30345 and 31516 key as four axes. The case at 1.5e-6 rad over
    // the right angle already has the skew key, but its angle stays at about 90.000086 and is not
    // turned into its supplement.
    for (const SCase& c : {SCase{30343, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{30345, s_dRight, "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{30343, 100.0 * std::numbers::pi / 180.0, "Dummy=-1|ProfileType=-1|CleatType=4|ConnProfileType=-1", 80.0},
                           SCase{30343, 120.0 * std::numbers::pi / 180.0, "Dummy=-1|ProfileType=-1|CleatType=4|ConnProfileType=-1", 60.0},
                           SCase{30343, s_dRight + 1.5e-6, "Dummy=-1|ProfileType=-1|CleatType=4|ConnProfileType=-1",
                                 (s_dRight + 1.5e-6) * 180.0 / std::numbers::pi},
                           SCase{30342, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{30344, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31515, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31516, s_dRight, "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31517, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31518, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31519, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31522, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31523, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31524, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{31918, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{32078, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{32096, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0}}) {
        // Set before the bar is built, and anew in each pass, because the creator is shared by all
        // cases of the test.
        m_creator.SetMachineType(c.lMachineType);
        JointBar(12, 1, 204, 995.0, c.dAngle);
        CProbe<CTarmexCutBack> cut(Bar().Piece());
        ASSERT_TRUE(Run(cut));
        EXPECT_EQ(KeyOf(cut), c.pszKey) << c.lMachineType;
        // The tolerance has to stay this small: 90.000086 and its supplement 89.999914 differ by
        // less than 0.0002 and would otherwise both pass.
        EXPECT_NEAR(cut.Measures().GetDouble(L"Angle"), c.dAngleMeasure, 1e-9) << c.lMachineType;
        // The allowance is the same for each machine and angle tried.
        EXPECT_EQ(cut.Measures().GetDouble(L"Zugabe"), 0.5);
    }

    // Any inner reinforcement refuses the cut-back, even 0.001 mm. The bar is kept between the two
    // passes, and only the reinforcement and the working object change.
    JointBar(12, 1, 204);
    for (const auto& [dReinforce, bWorked] : {std::pair{0.001, false}, {0.0, true}}) {
        Bar().Piece()->SetInReinforce(dReinforce);
        CTarmexCutBack cut(Bar().Piece());
        EXPECT_EQ(cut.CanWorked(), bWorked) << dReinforce;
    }
}

// The connected welt is dropped only when one rebate has direction 3 and the other 5, in either
// order. Equal directions keep it, and so does direction 2 together with 5.
TEST_F(JointNotchesIIITest, CutBackDropsTheConnectedWeltOfAnOppositeRebate)
{
    struct SCase
    {
        long lDirection, lConnDirection;
        double dConnWelt;
    };
    for (const SCase& c : {SCase{3, 5, 0.0}, SCase{2, 5, 17.0}, SCase{5, 5, 17.0}, SCase{5, 2, 17.0}, SCase{5, 3, 0.0},
                           SCase{3, 3, 17.0}}) {
        // 5 mm from the start at a right angle, so neither the far end nor a skew angle can add a
        // mark, and what is left comes from the rebate direction.
        JointBar(12, 1, 204, 5.0);
        // The joint lies on side 6; the rebates opposite: the bar's 4, the connected profile's end (2).
        Bar().Piece()->SetFalz(PBZ::eSideLeft, CPbzFalz(1, 10.0, 6.0, c.lDirection));
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 17.0, 4.0, c.lConnDirection));
        CProbe<CTarmexCutBack> cut(Bar().Piece());
        ASSERT_TRUE(Run(cut));
        EXPECT_EQ(cut.Measures().GetDouble(L"ConnWelt"), c.dConnWelt) << c.lDirection;
        // Width and depth of the connected welt go together: a dropped welt gives 0 for both, a
        // kept one 17 and 4.
        EXPECT_EQ(cut.Measures().GetDouble(L"ConnWeltDe"), c.dConnWelt == 0.0 ? 0.0 : 4.0) << c.lDirection;
        // The bar's own depth and welt measures stay the same in all cases; only the connected
        // welt depends on the pair of directions.
        EXPECT_EQ(cut.Measures().GetDouble(L"WeltDe"), 6.0);
        EXPECT_EQ(cut.Measures().GetDouble(L"Depth"), Bar().Piece()->GetDepth());
        EXPECT_EQ(cut.Measures().GetDouble(L"Welt"), 10.0);
        // Near the start at a right angle: only the rebate of direction 5 turns front and back.
        EXPECT_EQ(cut.Marks(), c.lDirection == 5 ? "OU" : "") << c.lDirection;
    }
}

// The key starts with the system and a profile type made up from use case, profile type, article
// and the field the bar lies in. The article itself enters the third pair only for certain systems
// or articles.
TEST_F(JointNotchesIIITest, LockingBarNotchKeys)
{
    struct SCase
    {
        const char* pszCase;
        long lWorkingType, lUseCase;
        const wchar_t* pszArticle;
        const char* pszKey; // "refused" when the joint is not worked
        // The defaults apply to cases that end after the key. A case that needs fnMore has to
        // spell out both numbers, since aggregate initialisation cannot skip them.
        long lProfileType = 271;
        long lSystem = 12;
        std::function<void(CTestBarBuilder&)> fnMore = nullptr;
    };
    const auto Outward = [](CTestBarBuilder& b) { b.Field(1, 0, 5); };
    const auto PivotVent = [](CTestBarBuilder& b) { b.Field(1, 40); };
    // Gives the bar a base system that differs from its own, so the key shows which of the two was
    // used: 99 is the base system, 12 the other.
    const auto BaseSystem99 = [](CTestBarBuilder& b) {
        b.Field(1, 40);
        b.Piece()->SetSystemIDs(99, 12, 12);
    };
    // Systems 15, 16 and 219 name the article in the third pair, and system 167 does so for FLAGS2
    // but not for FLAGS1. FLAGS2 in system 12 shows that the flag alone is not enough. In system
    // 12 the profile types 251 and 271 make VENT271 a Stulpfluegel, while type 1 leaves it a
    // Fluegel. Use case 230 is refused until the bar has its pivot field.
    const SCase aCases[] = {
        {"door leaf of use case 31", 257, 31, L"470010", "System=12|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"base of use case 30", 257, 30, L"470010", "System=12|ProfileType=Sockel|Dummy=-1|Dummy=-1"},
        {"Vantrix vent opening outwards", 212, 27, L"VANTRIX", "System=12|ProfileType=Fluegel,nach aussen,Vantrix|Dummy=-1|Dummy=-1", 1, 12,
         Outward},
        {"Vantrix smoke vent opening outwards", 212, 27, L"VANTRIXRWA",
         "System=12|ProfileType=Fluegel,nach aussen,Vantrix RWA|Dummy=-1|Dummy=-1", 1, 12, Outward},
        {"Vantrix vent opening inwards", 212, 27, L"VANTRIX", "System=12|ProfileType=Fluegel,nach aussen|Dummy=-1|Dummy=-1", 1},
        {"system 15 names the article", 212, 27, L"VENT271", "System=15|ProfileType=Fluegel,aufschlag|Profile=VENT271|Dummy=-1", 271, 15},
        {"system 16 names the article", 212, 27, L"VENT271", "System=16|ProfileType=Fluegel,aufschlag|Profile=VENT271|Dummy=-1", 271, 16},
        {"system 219 names the article", 257, 166, L"VENT271", "System=219|ProfileType=Tuerfluegel|Profile=VENT271|Dummy=-1", 271, 219},
        {"groove shift", 212, 27, L"GROOVESHIFT", "System=12|ProfileType=|Profile=GROOVESHIFT|Dummy=-1", 1},
        {"double vent 251", 212, 27, L"VENT271", "System=12|ProfileType=Stulpfluegel,aufschlag|Dummy=-1|Dummy=-1", 251},
        {"other type keeps the vent", 212, 27, L"VENT271", "System=12|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1", 1},
        {"167 with fitting flag 2", 212, 27, L"FLAGS2", "System=167|ProfileType=Fluegel,aufschlag|Profile=FLAGS2|Dummy=-1", 1, 167},
        {"167 without fitting flag 2", 212, 27, L"FLAGS1", "System=167|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1", 1, 167},
        {"fitting flag 2 outside 167", 212, 27, L"FLAGS2", "System=12|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1", 1, 12},
        {"pivot vent 230 without a pivot window", 257, 230, L"470010", "refused", 1},
        {"pivot vent 230", 257, 230, L"470010", "System=12|ProfileType=-1|Dummy=-1|Dummy=-1", 1, 12, PivotVent},
        {"pivot vent 231 keys its base system", 257, 231, L"470010", "System=99|ProfileType=-1|Dummy=-1|Dummy=-1", 1, 12, BaseSystem99},
        {"pivot vent 231 asks its vent frame type by its own system", 212, 231, L"PIVOTVENT",
         "System=99|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1", 1, 12, BaseSystem99},
        {"door leaf", 257, 166, L"470010", "System=12|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"other use case", 257, 12, L"470010", "System=12|ProfileType=-1|Dummy=-1|Dummy=-1"},
        {"double vent", 212, 27, L"VENT271", "System=12|ProfileType=Stulpfluegel,aufschlag|Dummy=-1|Dummy=-1"},
        {"groove shift false", 212, 27, L"GROOVE", "System=12|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        // The joint is added before the working because the working's last argument, 0, refers to
        // it by index.
        NewBar(c.lUseCase, 1000.0, c.pszArticle, c.lSystem).Joint(6, 2, 10.0, 9).Working(2, c.lWorkingType, 6, 0);
        Bar().Piece()->SetProfileType(c.lProfileType);
        // Comes after NewBar, which would otherwise replace the bar whose field or system IDs were
        // just set.
        if (c.fnMore)
            c.fnMore(Bar());
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        const bool bWorked = Run(notch);
        // A refusal is mapped to a word that no key can equal, so that refused and worked cases
        // share one table column.
        EXPECT_EQ(bWorked ? KeyOf(notch) : std::string("refused"), c.pszKey) << c.pszCase;
        if (bWorked) {
            EXPECT_EQ(notch.GetJointingType(), 2) << c.pszCase;
        }
    }
}

// The joint is of type 2, a mitre, and the expected 45 is half a right angle. The halving must not
// depend on the end, which shows only in the mark: none at 10 mm, "AE" at 990 mm.
TEST_F(JointNotchesIIITest, LockingBarNotchHalvesAMitreAtBothEnds)
{
    for (double dPosition : {10.0, 990.0}) {
        NewBar(166).Joint(6, 2, dPosition, 9).Working(2, 257, 6, 0);
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        ASSERT_TRUE(Run(notch));
        EXPECT_EQ(notch.Measures().GetDouble(L"Angle"), 45.0) << dPosition;
        EXPECT_EQ(notch.Marks(), dPosition > 500.0 ? "AE" : "") << dPosition;
    }
}

// The refusal needs both a field of type 11 and a position code on one of the two profiles: 0x10
// on the bar or 0x11 on the connected one. The same code in a field of type 3, or with no field,
// is worked.
TEST_F(JointNotchesIIITest, LockingBarNotchRefusesSmokeVentsOfFieldType11)
{
    struct SCase
    {
        long lFieldType, lPositionCode, lConnPositionCode;
        bool bWorked;
    };
    for (const SCase& c : {SCase{11, 0x10, 0, false}, SCase{11, 0, 0x11, false}, SCase{11, 0, 0, true}, SCase{3, 0x10, 0, true},
                           SCase{0, 0x10, 0, true}}) {
        NewBar(166);
        // Type 0 in the table stands for a bar without any field, so none is created.
        if (c.lFieldType) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetTypeNumber(c.lFieldType);
        }
        Bar().Joint(6, 2, 10.0, 9).Working(2, 257, 6, 0);
        Bar().Piece()->SetPositionCode(c.lPositionCode);
        Conn().SetPositionCode(c.lConnPositionCode);
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        EXPECT_EQ(Run(notch), c.bWorked) << c.lFieldType << "/" << c.lPositionCode << "/" << c.lConnPositionCode;
    }
}

// Goes through a through joint with full working info, one without it, the reinforcement limit of
// type 4 and the mitre.
TEST_F(JointNotchesIIITest, GlassSupportKeysAndMeasures)
{
    JointBar(12, 11, 232, 615.0);
    CEavAttrList info;
    // Both strings go unchanged into the key, as its second and third pair.
    info.AddString(L"GlassSupport", L"Tragklotz");
    info.AddString(L"WorkingField", L"Feld 1");
    LastWorking()->SetWorkingInfo(info);
    CProbe<CTarmexGlassSupport> support(Bar().Piece());
    ASSERT_TRUE(Run(support));
    EXPECT_EQ(KeyOf(support), "System=12|GlassSupport=Tragklotz|WorkingField=Feld 1|Dummy=-1");
    // Connection type 11 is keyed as joint type 6, the through joint.
    EXPECT_EQ(support.GetJointingType(), 6);
    // M1 is the position of the joint along the bar.
    EXPECT_EQ(support.Measures().GetDouble(L"M1"), 615.0);
    EXPECT_EQ(support.Measures().GetDouble(L"ConnChamber"), 24.0);

    // Without the working info the kind keeps the cleared value and condition 3 its name.
    JointBar(30, 3, 232);
    // Use case 10 together with system 30 is what produces "AE" below. The same system with use
    // case 8, or use case 10 in system 12, does not.
    Bar().Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(10));
    CProbe<CTarmexGlassSupport> bare(Bar().Piece());
    ASSERT_TRUE(Run(bare));
    EXPECT_EQ(KeyOf(bare), "System=30|GlassSupport=-1|Dummy=-1|Dummy=-1");
    EXPECT_EQ(bare.Marks(), "AE");

    // A reinforcement of 0.1 does not yet count: the connected welt is left out, and the fallback
    // -1 shows it missing. At 0.2 the 21 mm of the rebate appear.
    for (const auto& [dReinforce, bWelt] : {std::pair{0.1, false}, {0.2, true}}) {
        JointBar(12, 4, 232);
        Bar().Piece()->SetOutReinforce(dReinforce);
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 21.0, 5.0, 0));
        CProbe<CTarmexGlassSupport> butt(Bar().Piece());
        ASSERT_TRUE(Run(butt));
        EXPECT_EQ(butt.Measures().GetDouble(L"ConnWelt", -1.0), bWelt ? 21.0 : -1.0) << dReinforce;
    }

    // A mitre turns start and end by the host working's own side.
    JointBar(12, 2, 232);
    LastWorking()->SetProfileSide(PBZ::eSideEnd);
    CProbe<CTarmexGlassSupport> mitre(Bar().Piece());
    ASSERT_TRUE(Run(mitre));
    EXPECT_EQ(mitre.Marks(), "AE");
}

// Goes through the registered entry functions instead of a probe, so the whole path from the table
// to the macro list has to cope with an incomplete joint.
TEST_F(JointNotchesIIITest, AJointWithoutConnectionOrPartnerGivesNoMacrosAndNoException)
{
    for (long lType : {204L, 206L, 207L, 210L, 212L, 232L, 243L, 257L}) {
        // The joint index -1 leaves the working without a joint, and the bar has none either.
        NewBar(166).Working(2, lType, 6, -1);
        CTVector<CTarmexMacro> vctMacros;
        auto pfnEntry = CPbzWorkerTables::GetCurrent().FindJoint(lType);
        // Must be fatal: the pointer is called right below, and a missing table entry would crash
        // the test program instead of failing the test.
        ASSERT_NE(pfnEntry, nullptr) << lType;
        EXPECT_NO_THROW(pfnEntry(Bar().Piece(), LastWorking(), vctMacros)) << lType;
        EXPECT_TRUE(vctMacros.empty()) << lType;

        // A joint whose partner lies on no side is as incomplete.
        NewBar(166).Joint(6, 6, 400.0, 9).Working(2, lType, 6, 0);
        // The joint itself and its partner connection stay; only the side the partner lies on is
        // taken away.
        Bar().GetJoint(0)->GetPartnerConnection()->SetConnectionSide(nullptr);
        // The check above does not stop the test, so a macro it reported must not be counted again
        // here.
        vctMacros.clear();
        EXPECT_NO_THROW(pfnEntry(Bar().Piece(), LastWorking(), vctMacros)) << lType;
        EXPECT_TRUE(vctMacros.empty()) << lType;
    }
}

// For AK and SL profiles the welt depth stands in for a reinforcement, but only at 14 and 15. The
// same table also settles which rebate of the connected profile supplies ConnWelt.
TEST_F(JointNotchesIIITest, ProfiledNotchMeasuresByProfileFamilyAndSide)
{
    // The joint lies on side 6 of the bar, 24.05 mm from its start, at a connected profile of chamber
    // 24 (face 12.05 mm away) that is joined at its start (its first half) unless said otherwise.
    struct SCase
    {
        const char* pszCase;
        std::function<void(CTestBarBuilder&)> fnBuild;
        double dReinforceOutside, dConnWelt, dConnDepth;
    };
    // Changes the bar only: its article, which decides the profile family, its outer reinforcement
    // and the welt depth on the joint's side 6.
    const auto Bar_ = [this](const wchar_t* pszArticle, double dOutReinforce, double dWeltDepth6) {
        return [=, this](CTestBarBuilder&) {
            Bar().Piece()->SetArticleNo(pszArticle);
            Bar().Piece()->SetOutReinforce(dOutReinforce);
            Bar().Rebate(6, 1, 0.0, dWeltDepth6);
        };
    };
    // Changes the connected profile only. The rebate widths 30 and 12 differ so that ConnWelt
    // tells which side was read.
    const auto Conn_ = [this](const wchar_t* pszArticle, double dWeltDepth4, double dWeltDepth6) {
        return [=, this](CTestBarBuilder&) {
            Conn().SetArticleNo(pszArticle);
            Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 30.0, dWeltDepth4, 0));
            Conn().SetFalz(PBZ::eSideRight, CPbzFalz(1, 12.0, dWeltDepth6, 0));
        };
    };
    // Moves the partner joint along the connected profile, which decides whether its left or its
    // right rebate is read. Depths are 0, so ConnDepth stays at the full 72.
    const auto ConnHalf = [this](double dPartnerPosition) {
        return [=, this](CTestBarBuilder&) {
            Bar().GetJoint(0)->GetPartnerConnection()->SetPosition(dPartnerPosition);
            Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 12.1, 0.0, 0));
            Conn().SetFalz(PBZ::eSideRight, CPbzFalz(1, 30.0, 0.0, 0));
        };
    };
    // A welt depth of 14 counts as 9 and 15 as 10, while 14.5 counts as nothing. On the bar this
    // becomes ReinforceOutside, unless a real reinforcement such as 0.1 is set. On the connected
    // profile it is taken off the depth: 72 - 10 = 62, 72 - 9 = 63. The left rebate goes first
    // there: with 14.5 on the left, the 14 on the right is not used. For ConnWelt, 12.1 is kept
    // against a distance of 12.05, but 30 is replaced by it.
    const SCase aCases[] = {
        {"AK bar, welt depth 14", Bar_(L"AKPROF", 0.0, 14.0), 9.0, 12.0, 72.0},
        {"AK bar, welt depth 15", Bar_(L"AKPROF", 0.0, 15.0), 10.0, 12.0, 72.0},
        {"SL bar, welt depth 15", Bar_(L"SLPROF", 0.0, 15.0), 10.0, 12.0, 72.0},
        {"AK bar, welt depth 14.5", Bar_(L"AKPROF", 0.0, 14.5), 0.0, 12.0, 72.0},
        {"plain bar, welt depth 14", Bar_(L"470010", 0.0, 14.0), 0.0, 12.0, 72.0},
        {"AK bar reinforced 0.1", Bar_(L"AKPROF", 0.1, 14.0), 0.1, 12.0, 72.0},
        {"AK connected, left welt depth 15", Conn_(L"AKPROF", 15.0, 14.0), 0.0, 12.0, 62.0},
        {"SL connected, right welt depth 14", Conn_(L"SLPROF", 0.0, 14.0), 0.0, 12.0, 63.0},
        {"AK connected, left welt depth 14.5", Conn_(L"AKPROF", 14.5, 14.0), 0.0, 12.0, 72.0},
        {"plain connected, welt depth 15", Conn_(L"470010", 15.0, 15.0), 0.0, 12.0, 72.0},
        {"both in their first halves: the same side", ConnHalf(0.0), 0.0, 12.05, 72.0},
        {"halves differ: the other side", ConnHalf(600.0), 0.0, 12.1, 72.0},
    };
    for (const SCase& c : aCases) {
        // 24.05 less half the chamber of 24 leaves the 12.05 mm to the connected face.
        JointBar(12, 3, 210, 24.05);
        Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideNone);
        Conn().SetDepth(72.0);
        Conn().SetFalz(PBZ::eSideRight, CPbzFalz(1, 12.0, 0.0, 0));
        // Comes last so that a case can replace the rebate and article set above.
        c.fnBuild(Bar());
        const CEavAttrList measures = MeasuresOfWorking<CTarmexProfiledNotch>();
        EXPECT_EQ(measures.GetDouble(L"ReinforceOutside", -1.0), c.dReinforceOutside) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ConnWelt", -1.0), c.dConnWelt) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ConnDepth", -1.0), c.dConnDepth) << c.pszCase;
    }
}

// Bar and connected profile are classified separately, each into its own key pair, and an unknown
// kind gives -1.
TEST_F(JointNotchesIIITest, CutBackKeysByTheProfileKindsOfBothBars)
{
    struct SCase
    {
        long lType, lConnType;
        const wchar_t* pszArticle;
        const char* pszKey;
    };
    // Connected types 3, 15, 74, 75 and 1101 are all T profiles, and 76 is the nearest number that
    // is not. In the last case the bar's article GLIDON turns the connected type 3 from T-Profil
    // into GlidonWindow.
    const SCase aCases[] = {
        {58, 1, L"470010", "PbzType=4 Achsen|ProfileType=Dehnungsprofil|CleatType=2|ConnProfileType=-1"},
        {47, 1, L"470010", "PbzType=4 Achsen|ProfileType=FEBL|CleatType=2|ConnProfileType=-1"},
        {1, 58, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=Dehnungsprofil"},
        {1, 3, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=T-Profil"},
        {1, 15, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=T-Profil"},
        {1, 74, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=T-Profil"},
        {1, 75, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=T-Profil"},
        {1, 1101, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=T-Profil"},
        {1, 76, L"470010", "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1"},
        {58, 3, L"GLIDON", "PbzType=4 Achsen|ProfileType=Dehnungsprofil|CleatType=2|ConnProfileType=GlidonWindow"},
    };
    // A four-axis machine for all cases; the joints keep their right angle, so the first pair is
    // the same in each key.
    m_creator.SetMachineType(30345);
    for (const SCase& c : aCases) {
        JointBar(12, 1, 204);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetArticleNo(c.pszArticle);
        Conn().SetProfileType(c.lConnType);
        EXPECT_EQ(KeyOfWorking<CTarmexCutBack>(), c.pszKey) << c.lType << "/" << c.lConnType;
    }
}

TEST_F(JointNotchesIIITest, CutBackSideMarks)
{
    // The joint's angle as seen from the nearer end decides left and right; the rebate opposite the
    // joint (or the connected one, behind a rebate of type 2) front and back.
    struct SCase
    {
        const char* pszCase;
        long lSide;
        double dPosition, dDegrees;
        long lRebateType, lDirection, lConnDirection;
        const char* pszMarks;
    };
    // On side 6 an angle above 90 degrees gives "RL" near the start and one below 90 near the far
    // end. On side 4 it is the other way round, and a right angle gives none. The last three cases
    // use a right angle, so that "OU" can only come from a rebate of direction 5: the bar's own
    // for rebate type 1, the connected one for type 2.
    const SCase aCases[] = {
        {"start, 100 degrees on side 6", 6, 400.0, 100.0, 1, 0, 0, "RL"},
        {"start, 80 degrees on side 6", 6, 400.0, 80.0, 1, 0, 0, ""},
        {"start, 80 degrees on side 4", 4, 400.0, 80.0, 1, 0, 0, "RL"},
        {"start, 100 degrees on side 4", 4, 400.0, 100.0, 1, 0, 0, ""},
        {"far end, 100 degrees on side 4", 4, 600.0, 100.0, 1, 0, 0, "AE RL"},
        {"far end, 100 degrees on side 6", 6, 600.0, 100.0, 1, 0, 0, "AE"},
        {"far end, 80 degrees on side 6", 6, 600.0, 80.0, 1, 0, 0, "AE RL"},
        {"middle counts as the start", 6, 500.0, 100.0, 1, 0, 0, "RL"},
        {"right angle", 4, 400.0, 90.0, 1, 0, 0, ""},
        {"own rebate opening out", 6, 400.0, 90.0, 1, 5, 3, "OU"},
        {"rebate type 2: the connected one opening out", 6, 400.0, 90.0, 2, 3, 5, "OU"},
        {"rebate type 2: the connected one opening in", 6, 400.0, 90.0, 2, 5, 3, ""},
    };
    for (const SCase& c : aCases) {
        NewBar(8).Joint(c.lSide, 1, c.dPosition, 9, 0, 0, c.dDegrees * std::numbers::pi / 180.0).Working(2, 204, c.lSide, 0);
        // The bar's rebate goes opposite the joint, on side 4 for a joint on side 6 and the
        // reverse, because that is the one the front and back mark looks at.
        Bar().Piece()->SetFalz(CPbzTools::GetOppositeSide(static_cast<PBZ::EProfileSide>(c.lSide)),
                               CPbzFalz(c.lRebateType, 10.0, 5.0, c.lDirection));
        // The partner joint lies on the connected profile's start: its opposite is the end.
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 10.0, 5.0, c.lConnDirection));
        EXPECT_EQ(MarksOfWorking<CTarmexCutBack>(), c.pszMarks) << c.pszCase;
    }
}

// Normally a joint on side 4 gives "RL". For the pivot vent of use case 231 the joint's side does
// not matter: a rebate of type 12 on side 4 of the bar decides instead.
TEST_F(JointNotchesIIITest, LockingBarNotchSideMarksAndAngle)
{
    struct SCase
    {
        const char* pszCase;
        long lSide, lUseCase, lLeftRebateType;
        double dPosition;
        const char* pszMarks;
    };
    const SCase aCases[] = {
        {"side 4", 4, 27, 1, 10.0, "RL"},
        {"side 6", 6, 27, 12, 10.0, ""},
        {"pivot vent, side 4, rebate 12", 4, 231, 12, 10.0, "RL"},
        {"pivot vent, side 4, another rebate", 4, 231, 1, 10.0, ""},
        {"pivot vent, side 6, rebate 12", 6, 231, 12, 10.0, "RL"},
        {"pivot vent, side 6, another rebate", 6, 231, 1, 10.0, ""},
        {"beyond the middle", 6, 27, 1, 500.01, "AE"},
        {"in the middle", 6, 27, 1, 500.0, ""},
    };
    for (const SCase& c : aCases) {
        // The rebate is put on side 4 in each case, even when the joint lies on side 6, since the
        // pivot vent cases depend on that side alone.
        NewBar(c.lUseCase).Rebate(4, c.lLeftRebateType, 10.0).Joint(c.lSide, 2, c.dPosition, 9).Working(2, 212, c.lSide, 0);
        EXPECT_EQ(MarksOfWorking<CTarmexLockingBarNotch>(), c.pszMarks) << c.pszCase;
    }
    // Only a mitre halves the angle.
    NewBar(27).Joint(6, 1, 10.0, 9, 0, 0, 100.0 * std::numbers::pi / 180.0).Working(2, 212, 6, 0);
    // Joint type 1 keeps its 100 degrees. The comparison allows for rounding, as the angle goes
    // from degrees to radians and back.
    EXPECT_DOUBLE_EQ(MeasuresOfWorking<CTarmexLockingBarNotch>().GetDouble(L"Angle"), 100.0);
}

// The connection type decides the joint ID, and the ID decides which measures appear and what the
// marks depend on.
TEST_F(JointNotchesIIITest, GlassSupportJointIDsMeasuresAndMarks)
{
    struct SCase
    {
        const char* pszCase;
        long lConnectionType, lSystem, lUseCase, lJointSide, lWorkingSide;
        long lJointID;
        bool bM1, bConnWelt;
        const char* pszMarks;
    };
    // Types 3, 5 and 6 all become joint ID 6, and only these carry M1. Their marks follow the
    // side, not the position: 615 mm is beyond the middle, yet side 4 gives just "RL". System 30
    // with use case 10 gives "AE" there instead. The mitre has its joint on side 2 and its working
    // on side 6, and the empty mark shows that the working's side wins.
    const SCase aCases[] = {
        {"fitted joint as a through joint", 5, 12, 8, 6, 6, 6, true, false, ""},
        {"butt through joint on side 4", 3, 12, 8, 4, 4, 6, true, false, "RL"},
        {"through joint of system 30, use case 10", 6, 30, 10, 4, 4, 6, true, false, "AE"},
        {"through joint of system 30, use case 8", 6, 30, 8, 4, 4, 6, true, false, "RL"},
        {"through joint of use case 10 in system 12", 6, 12, 10, 6, 6, 6, true, false, ""},
        {"butt joint at the far end", 1, 12, 8, 2, 2, 1, false, false, "AE"},
        {"butt joint on side 6", 1, 12, 8, 6, 6, 1, false, false, ""},
        {"reinforced joint at the far end", 4, 12, 8, 2, 2, 4, false, false, "AE"},
        {"mitre: the working's own side", 2, 12, 8, 2, 6, 2, false, true, ""},
    };
    for (const SCase& c : aCases) {
        NewBar(c.lUseCase, 1000.0, L"470010", c.lSystem).Joint(c.lJointSide, c.lConnectionType, 615.0, 9).Working(2, 232, c.lWorkingSide, 0);
        // The rebate is there in each case, so a missing ConnWelt is due to the kind of joint and
        // not to a missing rebate.
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 21.0, 5.0, 0));
        CProbe<CTarmexGlassSupport> support(Bar().Piece());
        ASSERT_TRUE(Run(support)) << c.pszCase;
        EXPECT_EQ(support.GetJointingType(), c.lJointID) << c.pszCase;
        // Asks whether the measure exists at all, because a value of 0 would not tell a missing
        // measure from an empty one.
        EXPECT_EQ(support.Measures().Includes(L"M1"), c.bM1) << c.pszCase;
        EXPECT_EQ(support.Measures().Includes(L"ConnWelt"), c.bConnWelt) << c.pszCase;
        EXPECT_EQ(support.Marks(), c.pszMarks) << c.pszCase;
    }
}
