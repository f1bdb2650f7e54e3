// Double-vent, coupling-profile and glazing-bead fixing: one evaluation each, its rule key, measures
// and reference points. Each row's measure 1 tells which key matched.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexCouplingProfileFixing.h"
#include "workings/general/TarmexDoubleVentProfileFixing.h"
#include "workings/general/TarmexGlazingBeadFixing.h"

namespace {

// Sends bars through the complete drivers against rule rows whose first measure is a marker
// number. A wrong key therefore shows as another number or as an empty result, without the key
// itself being read.
class FixingAtOffsetZeroTest : public LayoutWorkingsTest
{
protected:
    // The measure is a formula text, so it can be a plain marker such as "1" or an expression such
    // as "Length". Macro 642 and AOR are the same for each row, which makes an exchanged reference
    // point visible as AOL.
    static void Row(long lWorkID, long lUseCase, long lSystem, const CString& strName1, const CString& strWert1,
                    const CString& strName2, const CString& strWert2, const CString& strMass1, long lType = 0)
    {
        AddRule({.lWorkID = lWorkID, .lType = lType, .lUseCaseID = lUseCase, .lSystem = lSystem, .strName1 = strName1,
                 .strWert1 = strWert1, .strName2 = strName2, .strWert2 = strWert2},
                642, L"AOR", {strMass1});
    }
    // The driver type is named by the caller, the rest is deduced. Whatever the bar needs has to
    // be set before the call, because Go is evaluated here and only its placements are returned.
    template <class TDriver>
    std::vector<SPlaced> Run(CTestBarBuilder& bar, long lType, const CEavAttrList& info = CEavAttrList())
    {
        Join(bar);
        CPbzWorking working = General(lType);
        working.SetWorkingInfo(info);
        return Placed(TDriver(bar.Piece()).Go(&working));
    }
};

} // namespace

// Two rows cover the Vantrix branch, one with a recognised place and one with the fallback pair.
// The third covers the coupling piece. No row exists for two unused pairs, so a joint at 400 of
// 1000 ends in an empty list and not in a marker.
TEST_F(FixingAtOffsetZeroTest, DoubleVentsOfUseCase231KeyTheVantrixPlaceOrACouplingPiece)
{
    Row(110, 231, 12, L"Vantrix", L"1", L"Am Blendrahmen", L"1", L"1");
    Row(110, 231, 12, L"Vantrix", L"1", L"Dummy", L"-1", L"2");
    Row(110, 231, 12, L"Dummy", L"-1", L"Mit Kupplungsstueck", L"1", L"3");
    struct SCase
    {
        const char* pszName;
        long lOpeningType;
        long lFittingKind;
        long lPositionCode;
        PBZ::EPrRotation eRotation;
        double dJoint; // of type 2 on side 4
        std::vector<long> vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"Vantrix on the right at rotation 0", 500, 41, 3, PBZ::eRot0, 100.0, {1}},
        {"Vantrix on the right at rotation 3", 500, 41, 3, PBZ::eRot3, 100.0, {2}},
        {"coupled at the bottom, joint past half", 510, 0, 4, PBZ::eRot0, 600.0, {3}},
        {"coupled at the bottom, joint before half", 510, 0, 4, PBZ::eRot0, 400.0, {}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(231, 1000.0);
        // The joint is of type 2 in each case, so only its position and the opening type decide.
        // At 100 it plays no part for the Vantrix cases.
        bar.Field(1, c.lOpeningType).Joint(4, 2, c.dJoint, 8);
        bar.GetField(1)->SetFittingKind(c.lFittingKind);
        bar.Piece()->SetPositionCode(c.lPositionCode);
        bar.Piece()->SetProfileRotation(c.eRotation);
        std::vector<long> vct;
        for (const SPlaced& placed : Run<CTarmexDoubleVentProfileFixing>(bar, 110))
            vct.push_back(placed.lMass1);
        EXPECT_EQ(vct, c.vctExpected);
    }
}

// Each row stands for one branch of the narrowness rule. The two rows of use case 27 on system 12
// differ only in the value 1 or 0, so 6.9 and 7.0 on either side of the limit end in markers 2 and
// 3.
TEST_F(FixingAtOffsetZeroTest, DoubleVentNarrownessByBSSystemRebateAndWidth)
{
    Row(110, 27, 60, L"VentProfileNarrow", L"1", L"Dummy", L"-1", L"1");
    Row(110, 27, 12, L"VentProfileNarrow", L"1", L"Dummy", L"-1", L"2");
    Row(110, 27, 12, L"VentProfileNarrow", L"0", L"Dummy", L"-1", L"3");
    Row(110, 8, 29, L"DoubleVentProfileNarrow", L"0", L"Dummy", L"-1", L"4");
    Row(110, 8, 12, L"DoubleVentProfileNarrow", L"1", L"Dummy", L"-1", L"5");
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lSystem;
        double dWelt;
        double dWidth;
        long lExpected;
    };
    // System 29 gets a width of 30, which would be narrow on system 12, and still has to find the
    // row with value 0.
    const std::vector<SCase> vctCases = {
        {"a BS vent is always narrow", 27, 60, 20.0, 90.0, 1},
        {"a vent with a rebate below 7 mm", 27, 12, 6.9, 90.0, 2},
        {"a vent with a rebate of 7 mm", 27, 12, 7.0, 90.0, 3},
        {"system 29 is never narrow", 8, 29, 0.0, 30.0, 4},
        {"a double vent below 55 mm", 8, 12, 0.0, 54.9, 5},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(c.lUseCase, 1000.0, L"470010", c.lSystem);
        bar.Field(1, 300).Rebate(4, 0, c.dWelt);
        bar.Piece()->SetWidth(c.dWidth);
        EXPECT_EQ(Run<CTarmexDoubleVentProfileFixing>(bar, 110), (std::vector<SPlaced>{{642, c.lExpected, L"AOR"}}));
    }
}

// Part code 0 belongs to no weight class and gives -1, hence marker 1. Code 31651 gives "== 130kg"
// and marker 2. The fitting type is 44 both times, so the code alone makes the difference.
TEST_F(FixingAtOffsetZeroTest, TiltSlideVentsKeyTheirWeightClass)
{
    Row(110, 8, 12, L"DoubleVentProfileNarrow", L"0", L"TiltSlideBasicKit", L"-1", L"1");
    Row(110, 8, 12, L"DoubleVentProfileNarrow", L"0", L"TiltSlideBasicKit", L"== 130kg", L"2");
    for (long lCode : {0L, 31651L}) {
        CTestBarBuilder bar(8, 1000.0);
        bar.Field(1, 600);
        bar.GetField(1)->SetOpeningType(L"Hebe-Schiebe-Kipp", 600);
        // Both rows ask for DoubleVentProfileNarrow 0, so the width has to be at least 55.
        bar.Piece()->SetWidth(80.0);
        CPbzFittingPart fitting(1);
        fitting.SetFittingType(static_cast<PBZ::EPbzFittingType>(44));
        fitting.SetFittingPartCode(lCode);
        // The field is given the address of the local fitting, which therefore has to exist until
        // Run has returned.
        bar.GetField(1)->AddFitting(&fitting);
        const std::vector<SPlaced> vct = Run<CTarmexDoubleVentProfileFixing>(bar, 110);
        ASSERT_EQ(vct.size(), 1u) << lCode;
        EXPECT_EQ(vct[0].lMass1, lCode == 0 ? 1 : 2);
    }
}

// The formula multiplies by ten, so the reinforcements 9 and 10 appear as 90 and 100. A depth of
// 14.0001 matches neither value and there is no right rebate to fall back on, which leaves 0 * 10
// = 0. The macro is still made in that case.
TEST_F(FixingAtOffsetZeroTest, TheBarrierFreeSillReinforcementNeedsARebateOfExactly14Or15)
{
    Row(110, 59, 12, L"VentProfileNarrow", L"0", L"Dummy", L"-1", L"OutReinforce * 10");
    for (double dDepth : {14.0, 15.0, 14.0001}) {
        CTestBarBuilder bar(59, 1000.0);
        // The rebate width of 20 is above the 7 mm limit and keeps the vent on the row with
        // VentProfileNarrow 0.
        bar.Field(1, 300).Rebate(4, 0, 20.0, dDepth);
        bar.Piece()->SetProfileType(510);
        const std::vector<SPlaced> vct = Run<CTarmexDoubleVentProfileFixing>(bar, 110);
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].lMass1, dDepth == 14.0 ? 90 : dDepth == 15.0 ? 100 : 0) << dDepth;
    }
}

// With no field there is no handle height, and HandlePosInside counts as 0 in the formula. The
// added 7 shows that the formula was evaluated: 0 + 7 = 7.
TEST_F(FixingAtOffsetZeroTest, ADoubleVentWithoutFieldIsKeyedWithoutOne)
{
    Row(110, 8, 12, L"DoubleVentProfileNarrow", L"0", L"Dummy", L"-1", L"HandlePosInside + 7");
    CTestBarBuilder bar(8, 1000.0);
    bar.Piece()->SetWidth(80.0);
    EXPECT_EQ(Run<CTarmexDoubleVentProfileFixing>(bar, 110), (std::vector<SPlaced>{{642, 7, L"AOR"}}));
}

// The bars of use case 300 have no joint and still get their macro. The wide row uses "Length", so
// 40.0 gives 1000 and 39.9 gives the marker 1.
TEST_F(FixingAtOffsetZeroTest, CouplingProfilesAreNarrowBelowFortyMillimetres)
{
    Row(113, 300, 12, L"SHFCouplingProfile narrow", L"1", L"Dummy", L"-1", L"1");
    Row(113, 300, 12, L"SHFCouplingProfile narrow", L"0", L"Dummy", L"-1", L"Length");
    Row(113, 27, 12, L"SHFCouplingProfile narrow", L"1", L"Dummy", L"-1", L"3");
    for (double dWidth : {39.9, 40.0}) {
        CTestBarBuilder bar(300, 1000.0);
        bar.Piece()->SetWidth(dWidth);
        const std::vector<SPlaced> vct = Run<CTarmexCouplingProfileFixing>(bar, 113);
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].lMass1, dWidth < 40.0 ? 1 : 1000) << dWidth;
    }
    // A vent takes the flag from the working alone, and needs a joint on side 4 or 6.
    CTestBarBuilder vent(27, 1000.0);
    vent.Piece()->SetWidth(30.0);
    CEavAttrList info;
    info.AddBool(L"CouplingProfileNarrow", true);
    // The matching row exists and the flag is set, so the empty result is due to the missing joint
    // alone. The same bar then gets a joint on side 6 and finds marker 3.
    EXPECT_TRUE(Run<CTarmexCouplingProfileFixing>(vent, 113, info).empty());
    vent.Joint(6, 2, 500.0, 8);
    EXPECT_EQ(Run<CTarmexCouplingProfileFixing>(vent, 113, info), (std::vector<SPlaced>{{642, 3, L"AOR"}}));
}

// The two rows differ in nothing but their type, 0 or 3. A bead without the info takes the first
// and yields its length of 800, the one with fixing type 3 takes the second and yields 5.
TEST_F(FixingAtOffsetZeroTest, GlazingBeadsKeyTheirFixingType)
{
    Row(117, 90, 12, L"Dummy", L"-1", L"Dummy", L"-1", L"Length", 0);
    Row(117, 90, 12, L"Dummy", L"-1", L"Dummy", L"-1", L"5", 3);
    CTestBarBuilder bead(90, 800.0);
    bead.Piece()->SetPositionCode(2); // a top bead: left and right exchanged
    EXPECT_EQ(Run<CTarmexGlazingBeadFixing>(bead, 117), (std::vector<SPlaced>{{642, 800, L"AOL"}}));
    CEavAttrList info;
    info.AddLong(L"FixingType", 3);
    // No position code is set on this bead, so its reference point stays AOR as the row gives it.
    CTestBarBuilder typed(90, 800.0);
    EXPECT_EQ(Run<CTarmexGlazingBeadFixing>(typed, 117, info), (std::vector<SPlaced>{{642, 5, L"AOR"}}));
}
