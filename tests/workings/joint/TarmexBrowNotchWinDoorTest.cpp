// The brow notch of window and door profiles: its key by system and profile type, the coupling profile
// of a sliding opening (no joint), its measures and reference points.

#include "NotchTestSupport.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/joint/TarmexBrowNotchWinDoor.h"

#include <cmath>
#include <numbers>

namespace {

using CBrowNotch = CNotchProbe<CTarmexBrowNotchWinDoor>;

// The fixture adds nothing to CNotchTest. The tests follow one pattern: build a bar, add its
// joints and workings, wrap the work piece in a CBrowNotch and query it with the working that
// WorkingOf picks from the bar.
class TarmexBrowNotchWinDoorTest : public CNotchTest
{
};

// Joint angles go into the bar builder in radians, while the Angle measure comes back in degrees,
// so the tests convert only on the way in.
double Radians(double dDegrees)
{
    return dDegrees * std::numbers::pi / 180.0;
}

} // namespace

TEST_F(TarmexBrowNotchWinDoorTest, TheCouplingProfileIsKeyedByWidthAndMeasuredByLengthWithoutAJoint)
{
    // The two widths sit on either side of the limit: 39.9 still takes the narrow name, and
    // exactly 40.0 already takes the plain one.
    struct
    {
        double dWidth;
        const char* pszKey;
    } aCases[] = {
        {39.9, "0|System=228|ProfileType=SHFCouplingProfile narrow|ProfilePosition=Mitte|Dummy=-1"},
        {40.0, "0|System=228|ProfileType=SHFCouplingProfile|ProfilePosition=Mitte|Dummy=-1"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dWidth);
        CTestBarBuilder bar(300, 2400.0, L"SHF-KOPPEL", 228);
        bar.Piece()->SetWidth(c.dWidth);
        // No Joint call comes before this and the joint index is left out, so the key and the
        // length must come from the work piece alone.
        bar.Working(2, 240, 1);
        CBrowNotch notch(bar.Piece());
        // Measures runs on a fresh notch without a Classify call, and the key read afterwards must
        // already be filled in.
        const CEavAttrList measures = notch.Measures(WorkingOf(bar));
        EXPECT_EQ(notch.Key(), c.pszKey);
        // A wrong count ends the whole test here, so the length is not looked up in an unexpected
        // list and the remaining width is not tried.
        ASSERT_EQ(measures.GetCount(), 1);
        EXPECT_EQ(Measure(measures, L"Length"), 2400.0);
    }
}

TEST_F(TarmexBrowNotchWinDoorTest, KeysBySystemAndProfileType)
{
    // A key is the joint type followed by four name=value slots, with Dummy=-1 in the slots not
    // used. All rows use joint type 2, so a leading 0 means that the system or profile leaves the
    // joint type out. The reinforcement text needs system 66 or 67 and article QV-900: QV-900S in
    // system 67 and QV-900 in system 75 get the bare name.
    struct
    {
        const char* pszName;
        long lSystem;
        const wchar_t* pszArticle;
        long lProfileType;
        long lConnUseCase;
        long lConnPosition;
        const char* pszKey;
    } aCases[] = {
        {"a plain system keys the joint type alone", 1, L"470010", 1, 27, 0, "2|Dummy=-1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"a QV-67 sash bar", 67, L"470010", 911, 27, 0, "2|System=67|ProfileType=Sprosse QV24N|Dummy=-1|Dummy=-1"},
        {"a QV-66 vent rail", 66, L"470010", 895, 27, 0, "2|System=66|ProfileType=Fluegelrahmen Oben Unten QV 2X|Dummy=-1|Dummy=-1"},
        {"a QV-67 profile 900 not standard against the bottom rail", 67, L"QV-900", 900, 201, 4,
         "2|System=67|ProfileType=Fluegelrahmen Unten, Verstaerk. seitl. 17,5 mm|Dummy=-1|Dummy=-1"},
        {"a QV-67 profile 900 against the top rail", 67, L"QV-900", 900, 201, 2,
         "2|System=67|ProfileType=Fluegelrahmen Oben, Verstaerk. seitl. 17,5 mm|Dummy=-1|Dummy=-1"},
        {"a QV-67 profile 900 without the standard flag", 67, L"QV-900S", 900, 201, 4,
         "2|System=67|ProfileType=Fluegelrahmen Unten|Dummy=-1|Dummy=-1"},
        {"system 75 names no side reinforcement", 75, L"QV-900", 900, 201, 4,
         "2|System=75|ProfileType=Fluegelrahmen Unten|Dummy=-1|Dummy=-1"},
        {"system 238 always keys the system", 238, L"470010", 1000, 27, 0, "2|System=238|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"system 238 names the centre-pivot profile", 238, L"470010", 1023, 27, 0,
         "2|System=238|ProfileType=Mittelpunktprofil|Dummy=-1|Dummy=-1"},
        {"system 228 keys no joint type", 228, L"470010", 923, 27, 0, "0|System=228|ProfileType=Sprosse QV18N|Dummy=-1|Dummy=-1"},
        {"system 228 with another profile type keys nothing", 228, L"470010", 1000, 27, 0, "0|Dummy=-1|Dummy=-1|Dummy=-1|Dummy=-1"},
        {"a QV-75 sash bar", 75, L"470010", 911, 27, 0, "2|System=75|ProfileType=Sprosse QV20N|Dummy=-1|Dummy=-1"},
        {"a QV-66 sash bar", 66, L"470010", 911, 27, 0, "2|System=66|ProfileType=Sprosse QV24|Dummy=-1|Dummy=-1"},
        {"a QV-66 profile 900 not standard against the bottom rail", 66, L"QV-900", 900, 201, 4,
         "2|System=66|ProfileType=Fluegelrahmen Unten, Verstaerk. seitl. 17,5 mm|Dummy=-1|Dummy=-1"},
        {"a QV bar against the top rail", 75, L"470010", 1, 201, 2, "2|System=75|ProfileType=Fluegelrahmen Oben|Dummy=-1|Dummy=-1"},
        {"a QV sash bar against a side rail keeps its name", 75, L"470010", 911, 201, 3,
         "2|System=75|ProfileType=Sprosse QV20N|Dummy=-1|Dummy=-1"},
        {"a QV sash bar against another use case keeps its name", 67, L"470010", 911, 27, 4,
         "2|System=67|ProfileType=Sprosse QV24N|Dummy=-1|Dummy=-1"},
        {"the QV profile type 903 takes its name from the host for the brow notch", 67, L"QV-903", 903, 201, 4,
         "2|System=67|ProfileType=Braue Unten QV 903|Dummy=-1|Dummy=-1"},
        {"system 238 names the window vent", 238, L"470010", 1021, 27, 0, "2|System=238|ProfileType=Fensterfluegel|Dummy=-1|Dummy=-1"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(27, 800.0, c.pszArticle, c.lSystem);
        bar.Piece()->SetProfileType(c.lProfileType);
        // The last argument of Working is the index of the joint that the notch belongs to, here
        // the only one, added just before.
        bar.Joint(1, 2, 0.0, c.lConnUseCase).Working(2, 241, 1, 0);
        // The position code of the connected piece picks the rail name when its use case is 201: 4
        // gives Unten and 2 gives Oben. With use case 27 the code 4 leaves the name alone. The
        // joined piece can be fetched only once Joint has added it.
        bar.GetJoined(0)->SetPositionCode(c.lConnPosition);
        CBrowNotch notch(bar.Piece());
        EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
        EXPECT_EQ(notch.Key(), c.pszKey);
    }
}

TEST_F(TarmexBrowNotchWinDoorTest, ANotchThatNeedsAJointIsNotKeyedWithoutIt)
{
    // The capture must exist before the first Classify call, because the count at the end covers
    // the messages of all three bars.
    CTraceCapture trace;
    // System 228 leaves the joint type out of its key, yet a bar of use case 27 still needs the
    // joint there, just as in system 1.
    for (long lSystem : {1L, 228L}) {
        SCOPED_TRACE(lSystem);
        CTestBarBuilder bar(27, 800.0, L"470010", lSystem);
        bar.Working(2, 240, 1);
        CBrowNotch notch(bar.Piece());
        EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    }
    // The coupling profile of use case 300 outside system 228 needs its joint as well.
    CTestBarBuilder bar(300, 800.0, L"470010", 1);
    bar.Working(2, 240, 1);
    CBrowNotch notch(bar.Piece());
    EXPECT_FALSE(notch.Classify(WorkingOf(bar)));
    // One message for each refused bar: two from the loop and one from the use case 300 bar. A
    // repeated or missing message would change the count.
    EXPECT_EQ(CountOf(trace.Text(), "connection incomplete for article 470010"), 3u);
}

TEST_F(TarmexBrowNotchWinDoorTest, MeasuresTheNotchWithoutRebates)
{
    // Nearly every input gets its own value, so a measure taken from the wrong piece or the wrong
    // setter shows up as a wrong number.
    CTestBarBuilder bar(27, 800.0, L"470010", 1);
    bar.Piece()->SetWidth(80.0);
    bar.Piece()->SetDepth(81.0);
    bar.Piece()->SetOutReinforce(1.5);
    // The joint stands at 100 degrees and the expected Angle is its supplement, 180 - 100 = 80.
    // The round trip through radians is why that check allows a tolerance.
    bar.Joint(1, 2, 0.0, 27, 0, 0, Radians(100.0)).Working(2, 240, 1, 0);
    bar.GetJoined(0)->SetChamber(24.0);
    bar.GetJoined(0)->SetWidth(70.0);
    bar.GetJoined(0)->SetInReinforce(2.0);
    CBrowNotch notch(bar.Piece());
    const CEavAttrList measures = notch.Measures(WorkingOf(bar));
    // The eight measures checked below are the complete list, so an additional one fails here even
    // though nothing looks it up by name.
    EXPECT_EQ(measures.GetCount(), 8);
    // At the bar end the brow notch keeps the whole connected chamber.
    EXPECT_EQ(Measure(measures, L"ConnChamber"), 24.0);
    EXPECT_EQ(Measure(measures, L"ConnWidth"), 70.0);
    // The bar's own outer reinforcement of 1.5 is reported here, while the connected piece
    // contributes its inner one of 2.0.
    EXPECT_EQ(Measure(measures, L"Reinforce"), 1.5);
    EXPECT_EQ(Measure(measures, L"ConnReinforce"), 2.0);
    EXPECT_EQ(Measure(measures, L"Width"), 80.0);
    EXPECT_EQ(Measure(measures, L"ProfDe"), 81.0);
    EXPECT_NEAR(Measure(measures, L"Angle"), 80.0, 1e-9);
    EXPECT_EQ(Measure(measures, L"Zugabe"), 0.5);

    // A through joint: its position alone.
    CTestBarBuilder through(27, 800.0, L"470010", 1);
    // Joint type 6 at 377.0 on side 4 replaces the eight measures by the single M1, which equals
    // the joint position.
    through.Joint(4, 6, 377.0, 9).Working(2, 240, 4, 0);
    CBrowNotch throughNotch(through.Piece());
    const CEavAttrList throughMeasures = throughNotch.Measures(WorkingOf(through));
    ASSERT_EQ(throughMeasures.GetCount(), 1);
    EXPECT_EQ(Measure(throughMeasures, L"M1"), 377.0);
}

TEST_F(TarmexBrowNotchWinDoorTest, AV_CutTakesTheChamberOfTheDecidingJoint)
{
    CTestBarBuilder bar(27, 800.0, L"470010", 1);
    // Both joints sit at the same bar end, 800.0, and differ in angle, so one of them has to
    // decide the cut for both notches.
    bar.Joint(2, 2, 800.0, 27, 0, 0, Radians(110.0)).Joint(2, 2, 800.0, 27, 0, 0, Radians(100.0));
    // One working for each joint, told apart by the joint index in the last argument.
    bar.Working(2, 240, 2, 0).Working(2, 240, 2, 1);
    bar.GetJoined(0)->SetChamber(30.0);
    bar.GetJoined(1)->SetChamber(20.0);
    // Both notches cut by the 110-degree joint, with its connected chamber.
    for (size_t n : {0u, 1u}) {
        SCOPED_TRACE(n);
        CBrowNotch notch(bar.Piece());
        // Half of the first joint's chamber, 30 / 2 = 15, over the cosine of 180 - 110 = 70
        // degrees gives about 43.86. Using the second joint would give 10 / cos(80), about 57.59,
        // so the result shows which joint was taken.
        EXPECT_NEAR(Measure(notch.Measures(WorkingOf(bar, n)), L"Width"), 15.0 / std::cos(Radians(70.0)), 1e-9);
    }
}

TEST_F(TarmexBrowNotchWinDoorTest, TurnsTheReferencePoint)
{
    // The expected text lists the changes separated by blanks, and an empty text means the
    // reference point stays. The rotation decides for use case 300 in system 228, and the last two
    // rows show that both conditions are needed: with only one of them, the far end gives AE.
    // Against use case 201 the faces react in opposite ways: rotation 2 turns side 4 but not side
    // 6, and rotation 7 the reverse.
    struct
    {
        const char* pszName;
        long lSystem;
        long lUseCase;
        PBZ::EPrRotation eRotation;
        long lSide;
        long lJointType;
        long lConnUseCase;
        const char* pszChanges;
    } aCases[] = {
        {"coupling profile, rotation 2", 228, 300, PBZ::eRot2, 1, 2, 27, "OU"},
        {"coupling profile, rotation 7", 228, 300, PBZ::eRot7, 1, 2, 27, "RL OU"},
        {"coupling profile, rotation 5", 228, 300, PBZ::eRot5, 1, 2, 27, "RL"},
        {"coupling profile, rotation 0", 228, 300, PBZ::eRot0, 2, 2, 27, ""},
        {"system 238 on the left face, rotation 3", 238, 27, PBZ::eRot3, 4, 1, 27, "RL OU"},
        {"system 238, a half-through joint beyond the middle", 238, 27, PBZ::eRot0, 6, 3, 27, "AE"},
        {"against a sliding vent, left face at rotation 2", 1, 27, PBZ::eRot2, 4, 1, 201, "OU"},
        {"against a sliding vent, right face at rotation 7", 1, 27, PBZ::eRot7, 6, 1, 201, "OU"},
        {"against a sliding vent at the far end", 1, 27, PBZ::eRot0, 2, 1, 201, ""},
        {"at the far end", 1, 27, PBZ::eRot0, 2, 2, 27, "AE"},
        {"at the start", 1, 27, PBZ::eRot0, 1, 2, 27, ""},
        {"system 238 at rotation 8", 238, 27, PBZ::eRot8, 6, 1, 27, "OU"},
        {"against a sliding vent, left face at rotation 7", 1, 27, PBZ::eRot7, 4, 1, 201, ""},
        {"against a sliding vent, right face at rotation 2", 1, 27, PBZ::eRot2, 6, 1, 201, ""},
        {"a coupling profile outside system 228 turns by its joint", 1, 300, PBZ::eRot2, 2, 2, 27, "AE"},
        {"another profile of system 228 turns by its joint", 228, 27, PBZ::eRot7, 2, 2, 27, "AE"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 800.0, L"470010", c.lSystem);
        bar.Piece()->SetProfileRotation(c.eRotation);
        // Side 2 is the far end, so its joint must sit at the full length of 800. The other sides
        // use 500, which lies past the middle at 400 and so lets the half-through row of system
        // 238 turn.
        bar.Joint(c.lSide, c.lJointType, c.lSide == 2 ? 800.0 : 500.0, c.lConnUseCase).Working(2, 240, c.lSide, 0);
        CBrowNotch notch(bar.Piece());
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), c.pszChanges);
    }
}

TEST_F(TarmexBrowNotchWinDoorTest, TheCouplingProfileOutsideSystem228TakesNoConnectedProfile)
{
    // A coupling profile of system 75 against the bottom rail of a sliding vent: no joint type and no
    // name by the connected vent; its sash-bar name stays.
    CTestBarBuilder bar(300, 800.0, L"470010", 75);
    bar.Piece()->SetProfileType(911);
    // The joint has type 2 and meets use case 201 at position 4, which would give another bar a
    // leading 2 and possibly a rail name. The expected key has neither.
    bar.Joint(1, 2, 0.0, 201).Working(2, 241, 1, 0);
    bar.GetJoined(0)->SetPositionCode(4);
    CBrowNotch notch(bar.Piece());
    EXPECT_TRUE(notch.Classify(WorkingOf(bar)));
    EXPECT_EQ(notch.Key(), "0|System=75|ProfileType=Sprosse QV20N|Dummy=-1|Dummy=-1");

    // A sash bar of system 228 in use case 300 is keyed as the sash bar.
    CTestBarBuilder sashBar(300, 800.0, L"470010", 228);
    sashBar.Piece()->SetProfileType(923);
    // There is no joint here, and Classify still succeeds because of use case 300. The same call
    // fails for use case 27 in system 228.
    sashBar.Working(2, 240, 1);
    CBrowNotch sashBarNotch(sashBar.Piece());
    EXPECT_TRUE(sashBarNotch.Classify(WorkingOf(sashBar)));
    // Profile type 923 takes precedence over the coupling profile name that use case 300 would
    // otherwise give in system 228.
    EXPECT_EQ(sashBarNotch.Key(), "0|System=228|ProfileType=Sprosse QV18N|Dummy=-1|Dummy=-1");
}

TEST_F(TarmexBrowNotchWinDoorTest, OnlyAThroughJointIsMeasuredByItsPositionAlone)
{
    // The outer reinforcement counts only above 0.1: at exactly 0.1 the inner 1.5 is reported, and
    // at 0.2 the outer value wins although it is smaller. The last row has joint type 6, but
    // system 228 does not key it, so the full eight measures remain.
    struct
    {
        const char* pszName;
        long lSystem;
        long lJointType;
        double dOutReinforce;
        double dInReinforce;
        int iCount;
        double dReinforce;
    } aCases[] = {
        {"a half-through joint", 1, 3, 0.0, 1.5, 8, 1.5},
        {"an outer reinforcement of 0.1 gives way to the inner one", 1, 2, 0.1, 1.5, 8, 1.5},
        {"an outer reinforcement above 0.1", 1, 2, 0.2, 1.5, 8, 0.2},
        {"a through joint of system 228 keys no joint type", 228, 6, 0.0, 0.0, 8, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(27, 800.0, L"470010", c.lSystem);
        bar.Piece()->SetOutReinforce(c.dOutReinforce);
        bar.Piece()->SetInReinforce(c.dInReinforce);
        bar.Joint(4, c.lJointType, 377.0, 9).Working(2, 240, 4, 0);
        CBrowNotch notch(bar.Piece());
        const CEavAttrList measures = notch.Measures(WorkingOf(bar));
        EXPECT_EQ(measures.GetCount(), c.iCount);
        EXPECT_EQ(Measure(measures, L"Reinforce"), c.dReinforce);
        // M1 belongs to the measuring by position alone and must not appear beside the full set.
        EXPECT_FALSE(measures.Includes(L"M1"));
    }
}

TEST_F(TarmexBrowNotchWinDoorTest, System238TurnsAHalfThroughJointOnlyBeyondTheMiddle)
{
    // The bar is 800 long, so 400.0 is exactly the middle and does not turn yet, while 400.5 does.
    // Both pairs deduce to double and const char*, which the braced list needs in order to have
    // one element type.
    for (const auto& [dPosition, pszChanges] : {std::pair{400.0, ""}, std::pair{400.5, "AE"}}) {
        SCOPED_TRACE(dPosition);
        CTestBarBuilder bar(27, 800.0, L"470010", 238);
        bar.Joint(6, 3, dPosition, 27).Working(2, 240, 6, 0);
        CBrowNotch notch(bar.Piece());
        EXPECT_EQ(notch.RefChanges(WorkingOf(bar)), pszChanges);
    }
}
