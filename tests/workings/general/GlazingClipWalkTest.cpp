// Glazing clips: which stretches of a long face the walk hands on (the opening joint on the start face,
// skipped joints, the field of a segment and the closing segment towards the far face), the glass
// support of system 203, the spacing of its house doors, and the system the rule is keyed by.
//
// The segments here are shorter than 450 mm, so each one that gets clips gets a single clip in its
// middle: the clips' first measures tell which segments were machined.

#include "LayoutWorkingsFixture.h"

#include "eav/EavException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexGlazingClip.h"

#include <functional>
#include <numbers>

namespace {

class GlazingClipWalkTest : public LayoutWorkingsTest
{
protected:
    GlazingClipWalkTest()
    {
        AddRule({.lWorkID = 109, .lSystem = 12}, 642, L"AOR");
        AddRule({.lWorkID = 109, .lSystem = 203}, 642, L"AOR");
    }
    std::vector<long> Run(CTestBarBuilder& bar)
    {
        Join(bar);
        CPbzWorking working = General(109);
        return Mass1(CTarmexGlazingClip(bar.Piece()).Go(&working));
    }
};

struct SClipWalkCase
{
    const char* pszName;
    long lUseCase;
    std::function<void(CTestBarBuilder&)> fnBuild; // fields 1 (fixed glazing) and 2 (vent) exist
    std::vector<long> vctExpected;
};

} // namespace

TEST_F(GlazingClipWalkTest, TheWalkHandsOnTheSegmentsOfTheFace)
{
    const SClipWalkCase aCases[] = {
        {"a field before the first joint starts the walk at the joint on the start face", 8,
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8).Joint(6, 2, 300.0, 8, 1, 0); }, {1500}},
        {"without a joint on the start face the first joint only opens the walk", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 300.0, 8, 1, 0); }, {}},
        {"a first joint without a field before it opens the walk itself", 8,
         [](CTestBarBuilder& bar) { bar.Joint(1, 2, 0.0, 8).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 0); },
         {2500}},
        {"a joint without its profile is passed over", 8,
         [](CTestBarBuilder& bar) {
             bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 200.0, 8, 1, 1).Joint(6, 2, 400.0, 8, 1, 0);
             bar.GetJoint(1)->SetConnectedProfile(nullptr);
         },
         {2000}},
        {"after a joined rebate profile (188) the face gets nothing more", 8,
         [](CTestBarBuilder& bar) {
             bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 200.0, 188, 1, 1).Joint(6, 2, 400.0, 8, 1, 1).Joint(6, 2, 600.0, 8, 1, 0);
         },
         {1000}},
        {"a rebate profile itself is walked past its joined rebate profiles", 188,
         [](CTestBarBuilder& bar) {
             bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 200.0, 188, 1, 1).Joint(6, 2, 400.0, 8, 1, 1).Joint(6, 2, 600.0, 8, 1, 0);
         },
         {1000, 3000, 5000}},
        {"the field after the earlier joint when the later one has none before it", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 0, 0); }, {2000}},
        {"the field before the later joint decides over the one after the earlier", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 2, 0); }, {}},
        {"a segment without a field keeps the opening type found last on the face", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 0).Joint(6, 2, 800.0, 8, 0, 0); },
         {2000, 6000}},
        {"a face whose first segment has no field starts without an opening type", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 0).Joint(6, 2, 400.0, 8, 0, 0); }, {}},
        {"with jointing type 18 the field before the earlier joint", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 1, 0).Joint(6, 2, 400.0, 8, 0, 0).Joint(4, 18, 500.0, 8); },
         {2000}},
        {"with jointing type 18 a segment without any field ends the face", 8,
         [](CTestBarBuilder& bar) {
             bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 0, 0).Joint(6, 2, 800.0, 8, 0, 0).Joint(4, 18, 500.0, 8);
         },
         {2000}},
        {"a single joint: the closing segment to the joint on the far face", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8); }, {2000}},
        {"a single joint with a vent after it: no closing segment", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 2).Joint(2, 2, 400.0, 8, 1, 1); }, {}},
        {"no joint on the far face: no closing segment", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1); }, {}},
        {"the last joint of the walk has no field after it: no closing segment", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 0).Joint(2, 2, 800.0, 8, 1, 1); },
         {2000}},
        {"the closing segment after the walk's segments", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 1).Joint(2, 2, 800.0, 8); },
         {2000, 6000}},
        {"side 6 closes by the field after the far joint", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8, 2, 1); }, {2000}},
        {"side 6 closes by the field after the far joint, a vent", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8, 1, 2); }, {}},
        {"side 4 closes by the field before the far joint", 8,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8, 1, 2); }, {2000}},
        {"side 4 closes by the field before the far joint, a vent", 8,
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8, 2, 1); }, {}},
        {"a vent after the last joint and a far joint without fields: none", 8,
         [](CTestBarBuilder& bar) { bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 200.0, 8, 1, 2).Joint(2, 2, 400.0, 8); },
         {1000}},
    };
    for (const SClipWalkCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1200.0);
        bar.Piece()->SetPositionCode(1);
        bar.Field(1, 0).Field(2, 300);
        c.fnBuild(bar);
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
}

TEST_F(GlazingClipWalkTest, ASegmentReachesFromFaceToFaceOfTheJoinedProfiles)
{
    // Joined profiles of chamber 20 and 40 at right angles: the clip stretch runs from 110 to 480.
    CTestBarBuilder bar(8, 1200.0);
    bar.Piece()->SetPositionCode(1);
    bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 500.0, 8, 1, 0);
    bar.GetJoined(0)->SetChamber(20.0);
    bar.GetJoined(1)->SetChamber(40.0);
    EXPECT_EQ(Run(bar), (std::vector<long>{2950}));

    // The same stretch as a closing segment towards the joint on the far face.
    CTestBarBuilder closing(8, 1200.0);
    closing.Piece()->SetPositionCode(1);
    closing.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(2, 2, 500.0, 8);
    closing.GetJoined(0)->SetChamber(20.0);
    closing.GetJoined(1)->SetChamber(40.0);
    EXPECT_EQ(Run(closing), (std::vector<long>{2950}));

    // A joint at 60 degrees to a bar of chamber 24: its profile's face lies 10 / sin 60 + 12 / tan 60
    // from the joint, so the stretch runs from 118.475 to 500.
    CTestBarBuilder slanted(8, 1200.0);
    slanted.Piece()->SetPositionCode(1);
    slanted.Piece()->SetChamber(24.0);
    slanted.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1, std::numbers::pi / 3.0).Joint(6, 2, 500.0, 8, 1, 0);
    slanted.GetJoined(0)->SetChamber(20.0);
    EXPECT_EQ(Run(slanted), (std::vector<long>{3092}));
}

TEST_F(GlazingClipWalkTest, System203GlassSupportsTakeTheEndClips)
{
    // A horizontal bar of system 203 with a segment from 100 to 1100: clips at 250, 600 and 950 (the
    // last measured from the bar's end) unless a glass support (joint working 232) stands at the corner
    // and the field carries its fitting (83, 31808): then the middle clip alone.
    const std::vector<long> vctFull{2500, 6000, 2500};
    const std::vector<long> vctMiddle{6000};
    struct
    {
        const char* pszName;
        long lPositionCode;
        long lFace;         // the face the clips go on
        long lSupportSide;  // of the joint working 232, 0: none
        long lSupportSort;
        bool bFitting;
        std::vector<long> vctExpected;
    } aCases[] = {
        {"support on the face", 2, 4, 4, 2, true, vctMiddle},
        {"support on the start face", 2, 4, 1, 2, true, vctMiddle},
        {"support on the far face", 2, 4, 2, 2, true, vctMiddle},
        {"support on the other long face", 2, 4, 6, 2, true, vctFull},
        {"a general working 232 is no support", 2, 4, 4, 1, true, vctFull},
        {"support without the fitting", 2, 4, 4, 2, false, vctFull},
        {"no support", 2, 4, 0, 2, true, vctFull},
        {"only the face of side 4 has it", 2, 6, 4, 2, true, vctFull},
        {"only on horizontal bars", 1, 4, 4, 2, true, vctFull},
    };
    CPbzFittingPart support(1);
    support.SetFittingType(static_cast<PBZ::EPbzFittingType>(83));
    support.SetFittingPartCode(31808);
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1200.0, L"470010", 203);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Field(1, 0).Joint(c.lFace, 2, 100.0, 8, 0, 1).Joint(c.lFace, 2, 1100.0, 8, 1, 0);
        if (c.bFitting)
            bar.GetField(1)->AddFitting(&support);
        if (c.lSupportSide)
            bar.Working(c.lSupportSort, 232, c.lSupportSide);
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
}

TEST_F(GlazingClipWalkTest, TheFittingOfASupportIsLookedForOnTheBarsOwnFieldFirst)
{
    // The bar's own field carries the fitting; the segment's field does not.
    CPbzFittingPart support(1);
    support.SetFittingType(static_cast<PBZ::EPbzFittingType>(83));
    support.SetFittingPartCode(31808);
    CTestBarBuilder bar(8, 1200.0, L"470010", 203);
    bar.Piece()->SetPositionCode(2);
    bar.Field(1, 300).Field(2, 0).Joint(4, 2, 100.0, 8, 0, 2).Joint(4, 2, 1100.0, 8, 2, 0).Working(2, 232, 4);
    bar.GetField(1)->AddFitting(&support);
    EXPECT_EQ(Run(bar), (std::vector<long>{6000}));
}

TEST_F(GlazingClipWalkTest, System203HouseDoorsTakeTheCloserSpacing)
{
    // A vertical segment of 1050: the 750 between the end clips hold one clip below 400 mm spacing,
    // two below 350.
    struct
    {
        const char* pszName;
        long lOpeningKind;
        std::vector<long> vctExpected;
    } aCases[] = {
        {"a house door", 7, {1500, 6500, 4000, 1500}},
        {"a window", 1, {1500, 5250, 1500}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1050.0, L"470010", 203);
        bar.Piece()->SetPositionCode(1);
        bar.Field(1, 0, 0, c.lOpeningKind).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 1050.0, 8, 1, 0);
        EXPECT_EQ(Run(bar), c.vctExpected);
    }
}

TEST_F(GlazingClipWalkTest, TheRuleIsKeyedByTheEffectiveSystem)
{
    // Base system 99, first system 12: the row of system 12 is found.
    CTestBarBuilder bar(8, 1200.0);
    bar.Piece()->SetSystemIDs(99, 12, 0);
    bar.Piece()->SetPositionCode(1);
    bar.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 0);
    EXPECT_EQ(Run(bar), (std::vector<long>{2000}));
    // Base system 12 under another first system: none.
    CTestBarBuilder other(8, 1200.0);
    other.Piece()->SetSystemIDs(12, 99, 0);
    other.Piece()->SetPositionCode(1);
    other.Field(1, 0).Joint(6, 2, 0.0, 8, 0, 1).Joint(6, 2, 400.0, 8, 1, 0);
    EXPECT_TRUE(Run(other).empty());
}

TEST_F(GlazingClipWalkTest, AJointWithoutItsProfileWhereTheWalkMeasuresFromItIsReported)
{
    struct
    {
        const char* pszName;
        std::function<void(CTestBarBuilder&)> fnBuild;
    } aCases[] = {
        {"the joint on the start face that opens the walk",
         [](CTestBarBuilder& bar) {
             bar.Joint(1, 2, 0.0, 8).Joint(6, 2, 300.0, 8, 1, 0);
             bar.GetJoint(0)->SetConnectedProfile(nullptr);
         }},
        {"the joint the closing segment starts at",
         [](CTestBarBuilder& bar) {
             bar.Joint(6, 2, 0.0, 8, 0, 1).Joint(2, 2, 400.0, 8);
             bar.GetJoint(0)->SetConnectedProfile(nullptr);
         }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, 1200.0);
        bar.Piece()->SetPositionCode(1);
        bar.Field(1, 0);
        c.fnBuild(bar);
        try {
            Run(bar);
            ADD_FAILURE() << "a joint without its profile must be reported";
        } catch (const CEavException& e) {
            EXPECT_NE(e.GetText().Find(L"pConnProf != NULL"), -1) << e.GetText().ToUtf8();
        }
    }
}
