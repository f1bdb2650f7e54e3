// What the notches share: the angle tolerances, the machine's axis class and the door-system step.

#include "NotchTestSupport.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexTools.h"
#include "workings/joint/TarmexJointTools.h"
#include "workings/joint/TarmexNotchTools.h"

#include <numbers>

namespace {

// Checks four calculations the notch workings rely on against tables of literal results: whether
// an angle counts as right, the acute angle of a notch, the axis class of a machine and the
// door-step system. Angles go in as radians. The last two start from a work piece and reach the
// machine type through its creator and the door system through its field; without that link they
// fall back to a default.
class TarmexNotchToolsTest : public CNotchTest
{
};

constexpr double s_dRightAngle = std::numbers::pi / 2.0;

} // namespace

TEST(TarmexNotchTools, ARightAngleIsWithinTheToleranceStrictlyOrInclusively)
{
    // The last argument of IsRightAngle picks the comparison: with false a deviation equal to the
    // tolerance fails, with true it passes. The case 1.5 sits on that boundary because its
    // tolerance is the very difference to the right angle.
    struct
    {
        double dAngle;
        double dTolerance;
        bool bStrict;
        bool bInclusive;
    } aCases[] = {
        {s_dRightAngle, 1e-6, true, true},
        {s_dRightAngle + 0.5e-6, 1e-6, true, true},
        {s_dRightAngle - 2e-6, 1e-6, false, false},
        {1.5, s_dRightAngle - 1.5, false, true}, // exactly at the tolerance
        {s_dRightAngle - 0.0011, 0.001, false, false},
        {0.0, 0.001, false, false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dAngle);
        EXPECT_EQ(CTarmexJointTools::IsRightAngle(c.dAngle, c.dTolerance, false), c.bStrict);
        EXPECT_EQ(CTarmexJointTools::IsRightAngle(c.dAngle, c.dTolerance, true), c.bInclusive);
    }
}

TEST(TarmexNotchTools, TheNotchAngleIsTheAcuteSideInDegrees)
{
    // 2.0 rad is 114.591559 degrees, so the result is 180 - 114.591559 = 65.408441. Just above 90
    // there is a small margin: 90.00005 comes back as it is, 90.0002 is folded to 89.9998.
    EXPECT_NEAR(CTarmexJointTools::GetNotchAngle(2.0), 65.408441, 1e-6);
    EXPECT_NEAR(CTarmexJointTools::GetNotchAngle(s_dRightAngle), 90.0, 1e-12);
    EXPECT_NEAR(CTarmexJointTools::GetNotchAngle(90.00005 * std::numbers::pi / 180.0), 90.00005, 1e-9);
    EXPECT_NEAR(CTarmexJointTools::GetNotchAngle(90.0002 * std::numbers::pi / 180.0), 89.9998, 1e-9);
}

TEST(TarmexNotchTools, TheFiveAxisMachinesAreNamedByTheirType)
{
    CPbzCreator creator;
    CPbzWorkPiece piece;
    EXPECT_EQ(CTarmexJointTools::GetMachineAxisClass(&piece), L"4 Achsen"); // outside a job
    piece.SetCreator(&creator);
    // The types are a list, not a range: 31516 lies between two of them and still gives four axes.
    for (long lType : {30342L, 30343L, 30344L, 31515L, 31517L, 31518L, 31519L, 31522L, 31523L, 31524L, 31918L, 32078L, 32096L}) {
        creator.SetMachineType(lType);
        EXPECT_EQ(CTarmexJointTools::GetMachineAxisClass(&piece), L"5 Achsen") << lType;
    }
    for (long lType : {0L, 30345L, 31516L, 32097L}) {
        creator.SetMachineType(lType);
        EXPECT_EQ(CTarmexJointTools::GetMachineAxisClass(&piece), L"4 Achsen") << lType;
    }
}

TEST_F(TarmexNotchToolsTest, TheDoorSystemStepTakesTheQVSystemOfADoorSystemOfItsOwn)
{
    struct
    {
        long lDoorSystem;
        long lExpected;
    } aCases[] = {
        {0, 30},       // no door system
        {1000, 30},    // not above 1000
        {1203, 203},   // mapped below 1000
        {1204, 30},    // mapped to another door system
        {1999, 30},    // unknown to the master data: maps to itself
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.lDoorSystem);
        CPbzField field(1);
        field.SetDoorSystem(c.lDoorSystem, 0);
        CPbzWorkPiece piece;
        piece.SetField(&field);
        EXPECT_EQ(CTarmexTools::GetDoorStepSystem(&piece, 30), c.lExpected);
    }
    // A piece without a field and a null piece both give the caller's default.
    CPbzWorkPiece piece;
    EXPECT_EQ(CTarmexTools::GetDoorStepSystem(&piece, 30), 30);
    EXPECT_EQ(CTarmexTools::GetDoorStepSystem(nullptr, 30), 30);
}
