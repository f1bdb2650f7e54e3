// The drainage and the side ventilation answer themselves which rule rows they read and whose rebate's
// welt their formulas see, and `tarmex check` asks the same answer: a door step's drainage (use case
// 231) keys its rows by the bar's base system, every other bar by its system; the side ventilation reads
// the welt of the long face opposite the one it works on.

#include "eav/AttrList.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "support/TestBarBuilder.h"
#include "workings/general/TarmexWeltReading.h"

#include <gtest/gtest.h>

TEST(WeltReadingTest, TheRuleKeyAndTheWeltFaceAreThoseTheWorkingReads)
{
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lType;         // 101 drainage, 102 side ventilation
        long lWorkingSide;  // the working info's WorkingSide; 0: none
        long lJointFace;    // the face of the bar's one joint
        long lSystem;       // the rule key that is read
        long lUseCaseID;
        long lWeltFace;     // 0: no welt is read
        long lWorkFace;     // the side ventilation's face
    };
    const SCase aCases[] = {
        {"drainage of a frame", 8, 101, 0, 4, 12, 8, 4, 0},
        {"drainage of a door step: by its base system", 231, 101, 0, 4, 30, 231, 4, 0},
        {"drainage of a vent", 27, 101, 0, 6, 12, 27, 4, 0},
        {"drainage of use case 201 outside system 111", 201, 101, 0, 4, 12, 27, 4, 0},
        {"drainage of a use case without rows of its own", 188, 101, 0, 4, 12, 8, 4, 0},
        {"side ventilation of a mullion on its WorkingSide 4", 9, 102, 4, 6, 12, 8, 6, 4},
        {"side ventilation of a vent on its WorkingSide 6", 27, 102, 6, 4, 12, 27, 4, 6},
        {"side ventilation without a WorkingSide: the face with joints", 8, 102, 0, 6, 12, 8, 4, 6},
        {"side ventilation on an end face reads no welt", 8, 102, 1, 4, 12, 8, 0, 1},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CTestBarBuilder bar(c.lUseCase, 1230.0);
        bar.Piece()->SetSystemIDs(30, 12, 0);
        bar.Joint(c.lJointFace, 101, 600.0, 9);
        CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(c.lType), PBZ::eSideLeft);
        CEavAttrList info;
        if (c.lWorkingSide != 0)
            info.AddLong(L"WorkingSide", c.lWorkingSide);
        working.SetWorkingInfo(info);
        const std::optional<CTarmexWeltReading::SReading> reading = CTarmexWeltReading::Of(*bar.Piece(), working);
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->lWorkID, c.lType);
        EXPECT_EQ(reading->lSystem, c.lSystem);
        EXPECT_EQ(reading->lUseCaseID, c.lUseCaseID);
        EXPECT_EQ(static_cast<long>(reading->eWeltFace), c.lWeltFace);
        EXPECT_EQ(static_cast<long>(reading->eWorkFace), c.lWorkFace);
        EXPECT_EQ(reading->bWorkFaceGiven, c.lType == 102 && c.lWorkingSide != 0);
    }
    // Other workings read no welt that check could miss.
    CTestBarBuilder bar(8, 1230.0);
    EXPECT_FALSE(CTarmexWeltReading::Of(*bar.Piece(), CPbzWorking(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(104), PBZ::eSideLeft)));
    EXPECT_FALSE(CTarmexWeltReading::Of(*bar.Piece(), CPbzWorking(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft)));
}
