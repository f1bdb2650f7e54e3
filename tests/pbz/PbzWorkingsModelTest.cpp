// What the workings read of a bar beyond its plain values: the joint offset at an angle, the position
// classes, joints and workings found on the bar, links, and the test bar that the working tests use.

#include "pbz/PbzTools.h"
#include "pbz/PbzWorkingAtSideFinder.h"
#include "pbz/PbzWorkingTypeFinder.h"
#include "support/TestBarBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(PbzToolsTest, VersatzMitWinkelIsTheFaceDistanceOfAJointAtAnAngle)
{
    const double dPi = std::numbers::pi;
    struct SCase
    {
        const char* pszName;
        double dAngle;
        double dExpected; // a = 12, b = 20
    };
    // The expected value is b / sin + a / tan, taken at 60 degrees for the 120 degree row as well:
    // the sine is the same, but the tangent of 120 degrees is negative and would subtract the
    // second part. At 0 and at pi the sine vanishes, so these angles give plain b = 20 instead of
    // a division by almost 0.
    const SCase aCases[] = {
        {"right angle", dPi / 2.0, 20.0},
        {"60 degrees", dPi / 3.0, 20.0 / std::sin(dPi / 3.0) + 12.0 / std::tan(dPi / 3.0)},
        {"120 degrees", 2.0 * dPi / 3.0, 20.0 / std::sin(dPi / 3.0) + 12.0 / std::tan(dPi / 3.0)},
        {"no angle counts as right", 0.0, 20.0},
        {"within the tolerance of 0", 1e-9, 20.0},
        {"a straight joint counts as right", dPi, 20.0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The distance must not depend on which of the two sides the joint lies on.
        for (long lSide : {4L, 6L}) {
            const double d = CPbzTools::VersatzMitWinkel(lSide, 12.0, 20.0, c.dAngle);
            EXPECT_TRUE(std::isfinite(d));
            EXPECT_NEAR(d, c.dExpected, 1e-9);
        }
    }
    EXPECT_NEAR(CPbzTools::VersatzMitWinkel(4, 12.0, 20.0, dPi / 3.0), 30.0222, 1e-4); // 23.0940 + 6.9282
}

TEST(PbzToolsTest, PositionCodesClassifyByTheirLowFourBits)
{
    struct SCase
    {
        long lPositionCode;
        bool bHorizontal, bVertical;
    };
    // 1 left, 2 top, 3 right, 4 bottom; higher bits are other flags of the code.
    const SCase aCases[] = {{1, false, true}, {2, true, false}, {3, false, true}, {4, true, false}, {0, false, false},
                            {5, false, false}, {0x1002, true, false}, {0x3011, false, true}, {0x12, true, false}, {0xF0, false, false}};
    for (const SCase& c : aCases) {
        EXPECT_EQ(CPbzTools::IsHorizontal(c.lPositionCode), c.bHorizontal) << c.lPositionCode;
        EXPECT_EQ(CPbzTools::IsVertical(c.lPositionCode), c.bVertical) << c.lPositionCode;
    }
}

TEST(TestBarBuilderTest, ABarWithJointsFieldsRebatesAndWorkingsInFiveLines)
{
    CTestBarBuilder bar(8, 1230.0);
    // A joint is given by side, jointing type, position and the use case of the profile joined
    // there, then optionally the fields before and after it. Joints are counted from 0 in the
    // order of these calls, while fields go by their own number. The last argument of the second
    // working is such a joint index.
    bar.Field(1, 300).Field(2, 0).Rebate(4, 3, 23.0, 6.0, 3)
        .Joint(1, 2, 0.0, 8).Joint(2, 2, 1230.0, 8)
        .Joint(4, 101, 615.0, 9, 1, 2).Joint(6, 101, 80.0, 27)
        .Working(1, 101, 4).Working(2, 201, 1, 0);

    const CPbzWorkPiece* pBar = bar.Piece();
    EXPECT_EQ(pBar->GetUseCase(), 8);
    // The bar itself belongs to the first field given, not to the last.
    EXPECT_EQ(pBar->GetField(), bar.GetField(1));
    EXPECT_EQ(pBar->GetFalzLeft(), CPbzFalz(3, 23.0, 6.0, 3));
    for (int iSide : {1, 2, 4, 6}) {
        const CPbzConnectionSide* pSide = pBar->GetConnectionSide(static_cast<PBZ::EProfileSide>(iSide));
        // The pointer is used in the next line, so a missing side has to end the test here.
        ASSERT_TRUE(pSide) << iSide;
        EXPECT_EQ(pSide->GetConnectionCollection().size(), 1u);
    }
    const CPbzConnection* pMullion = bar.GetJoint(2);
    EXPECT_EQ(pMullion->GetProfileSide(), PBZ::eSideLeft);
    EXPECT_EQ(pMullion->GetPosition(), 615.0);
    EXPECT_EQ(pMullion->GetFieldBefore(), bar.GetField(1));
    EXPECT_EQ(pMullion->GetFieldAfter(), bar.GetField(2));
    EXPECT_EQ(bar.GetJoined(2)->GetUseCase(), 9);
    // The partner lies on the joined profile and names the joint back.
    const CPbzConnection* pPartner = pMullion->GetPartnerConnection();
    ASSERT_TRUE(pPartner);
    EXPECT_EQ(pPartner->GetProfile(), bar.GetJoined(2));
    EXPECT_EQ(pPartner->GetPartnerConnection(), pMullion);
    EXPECT_EQ(pPartner->GetConnectedProfile(), pBar);
    // The count is asserted first because the next line reads the second working by index.
    ASSERT_EQ(pBar->GetWorkingCount(), 2);
    EXPECT_EQ(pBar->GetWorkingCollection()[1]->GetConnection(), bar.GetJoint(0));
}

TEST(PbzToolsTest, JointsAndWorkingsAreFoundOnAnySideOfTheBar)
{
    CTestBarBuilder bar(8, 1230.0);
    bar.Joint(1, 2, 0.0, 8).Joint(6, 18, 300.0, 27).Working(2, 232, 1, 0).Working(1, 104, 5);
    // Marks the second working, type 104, as executed, so that the searches below meet one of each
    // state.
    bar.Piece()->GetWorkingCollection()[1]->SetExecuted(true);

    EXPECT_TRUE(CPbzTools::HasWorkPieceJointingType(bar.Piece(), 18));
    EXPECT_TRUE(CPbzTools::HasWorkPieceJointingType(bar.Piece(), 2));
    EXPECT_FALSE(CPbzTools::HasWorkPieceJointingType(bar.Piece(), 101));
    // A null bar is answered with false, not with an exception.
    EXPECT_FALSE(CPbzTools::HasWorkPieceJointingType(nullptr, 18));

    // Executed workings are found too, whatever the search flag.
    for (bool bFlag : {false, true}) {
        EXPECT_TRUE(bar.Piece()->HasWorking(CPbzWorkingTypeFinder(104), bFlag));
        EXPECT_FALSE(bar.Piece()->HasWorking(CPbzWorkingTypeFinder(105), bFlag));
        // The finder takes sort, type and side, and all three have to match. The next two lines
        // change one each, first the side and then the sort.
        EXPECT_TRUE(bar.Piece()->HasWorking(CPbzWorkingAtSideFinder(2, 232, 1), bFlag));
        EXPECT_FALSE(bar.Piece()->HasWorking(CPbzWorkingAtSideFinder(2, 232, 4), bFlag));
        EXPECT_FALSE(bar.Piece()->HasWorking(CPbzWorkingAtSideFinder(1, 232, 1), bFlag));
    }
}

TEST(PbzProfileTest, ALinkNumberNamesTheGroupOfTheLinkedProfile)
{
    CTestBarBuilder bar(9, 1380.0);
    bar.Joint(4, 1, 500.0, 9);
    CPbzConnection* pJoint = bar.GetJoint(0);
    // Make the joint a link of its side; the linked profile is in link group 4.
    CPbzConnectionSide* pSide = bar.Piece()->GetConnectionSide(PBZ::eSideLeft);
    // HasLinkProfile goes through the links of the sides, so an ordinary joint to a profile of
    // group 4 has to be entered as a link first.
    pSide->AddLink(pJoint);
    // The group number is set on the joined profile, not on the bar that is asked.
    bar.GetJoined(0)->SetLinkNo(4);
    EXPECT_TRUE(bar.Piece()->HasLinkProfile(4));
    EXPECT_FALSE(bar.Piece()->HasLinkProfile(5));
    bar.GetJoined(0)->SetLinkNo(0);
    EXPECT_FALSE(bar.Piece()->HasLinkProfile(0)); // unlinked profiles share no group
}
