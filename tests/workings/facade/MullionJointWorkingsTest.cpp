// The mullion joint workings: depth comparisons of bar and joined profile, the mirrored second drilling
// and the split-mullion holes chosen by T-cleat type.

#include "FacadeTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestBarBuilder.h"
#include "workings/facade/TarmexMullionJointWorkings.h"

namespace {

using N = std::array<CString, 6>;
// A name slot reading "-1" is unused. All six slots are compared, so the expected arrays have to
// spell out the unused ones too.
const CString s_none = L"-1";

class MullionJointWorkingsTest : public CFacadeTest
{
protected:
    // The system data is reached through a global accessor and outlives the test, so families and
    // article values added in one test would still be there in the next. The destructor also runs
    // when an ASSERT has ended the test body early.
    ~MullionJointWorkingsTest() override { CPbzDBHandling::GetObjectW()->GetSystemData()->Reset(); }

    // A 3000 mm bar (system, profile type, depth; use case 42) joined at 1000 mm on side 4 by 322160
    // (use case, profile type, depth, 30 wide) with the working type on the joint.
    std::unique_ptr<CTestBarBuilder> MakeBar(long lSystem, long lWorkingType, long lProfileType, double dDepth,
                                             double dConnDepth, long lConnUseCase = 61, long lConnType = 77)
    {
        // The bar is the only owner of the piece and the joint. The workings get a raw pointer to
        // the piece, so each test keeps the bar in a local declared before them.
        auto pBar = std::make_unique<CTestBarBuilder>(42, 3000.0, L"322150", lSystem);
        pBar->Piece()->SetCreator(&m_creator);
        pBar->Piece()->SetProfileType(lProfileType);
        pBar->Piece()->SetDepth(dDepth);
        // The joint must exist before the calls below, which reach it and its joined profile by
        // index 0. Its working is the one the tests later fetch with GetFirstWorking().
        pBar->Joint(4, 8, 1000.0, lConnUseCase).Working(2, lWorkingType, 4, 0);
        pBar->GetJoined(0)->SetArticleNo(L"322160");
        pBar->GetJoined(0)->SetProfileType(lConnType);
        pBar->GetJoined(0)->SetDepth(dConnDepth);
        pBar->GetJoined(0)->SetWidth(30.0);
        // This number equals the TVTypeNr of the row that the split-mullion test inserts. Change
        // both together.
        pBar->GetJoint(0)->SetTCleatTypeNr(802517);
        return pBar;
    }
    template <class T>
    static CTVector<CTarmexMacro> Run(T& facade, CTestBarBuilder& bar)
    {
        // Go fills the macro list, while the chosen names stay on the facade object. Tests that
        // only check names therefore ignore the return value.
        CTVector<CTarmexMacro> vct;
        facade.Go(vct, bar.Piece()->GetFirstWorking(), bar.Piece());
        return vct;
    }
    static N Names(const CTarmexFacade& f)
    {
        return {f.GetName1(), f.GetName2(), f.GetName3(), f.GetName4(), f.GetName5(), f.GetName6()};
    }
};

// The screw channel of a Korsa 50 transom at a mullion follows the mullion's I-measure from the master
// data: 15 mm for any transom, 8 mm for a middle one; an end transom of any other measure keeps its plain
// notch.
TEST_F(MullionJointWorkingsTest, ScrewChannelNotchByTheMullionsIMeasure)
{
    CPbzSystemData* pData = CPbzDBHandling::GetObjectW()->GetSystemData();
    // The last case shows that a transom with measure 0.0 loses the notch name as well, whereas an
    // end transom at 8.0 loses only the measure name.
    const struct
    {
        const wchar_t* pszFamily;
        double dIMeasure;
        N names;
    } aCases[] = {
        {L"Korsa50sTransom", 15.0, {L"NotchScrewChannel", L"ConnIMeasure15", L"-1", L"-1", L"-1", L"-1"}},
        {L"Korsa50sEndTransom", 15.0, {L"NotchScrewChannel", L"ConnIMeasure15", L"-1", L"-1", L"-1", L"-1"}},
        {L"Korsa50sTransom", 8.0, {L"NotchScrewChannel", L"ConnIMeasure8", L"-1", L"-1", L"-1", L"-1"}},
        {L"Korsa50sEndTransom", 8.0, {L"NotchScrewChannel", L"-1", L"-1", L"-1", L"-1", L"-1"}},
        {L"Korsa50sTransom", 0.0, {L"-1", L"-1", L"-1", L"-1", L"-1", L"-1"}},
    };
    for (const auto& c : aCases) {
        // Without the reset, article 322150 would collect the transom and the end transom family
        // from successive cases.
        pData->Reset();
        pData->GetArticleFamilies().Add(L"Korsa50sMullion", L"322160");
        pData->GetArticleFamilies().Add(c.pszFamily, L"322150");
        CPbzSystemData::SArticleValues values;
        values.dIMeasure = c.dIMeasure;
        // The measure is stored for 322160, the joined mullion, and not for the bar being worked.
        pData->SetArticleValues(L"322160", values);
        auto pBar = MakeBar(41, 231, 60, 60.0, 60.0);
        CTarmexKorsa50SNotchScrewChannel channel(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(channel, *pBar);
        EXPECT_EQ(Names(channel), c.names) << CString(c.pszFamily).ToUtf8() << " " << c.dIMeasure;
    }
}

TEST_F(MullionJointWorkingsTest, ChangeNotchOnKorsaPlusComparesTheDepths)
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetArticleFamilies().Add(L"DrainageL2", L"322160");
    // Cases that stop after the names take the defaults: system 41, connected article 322160,
    // profile types 6 and 77. With 322160 on system 41 the bar must be more than 5 mm deeper than
    // the joined 50.0: 55.0 gives no notch, 55.1 does.
    const struct
    {
        long lConnUseCase;
        double dDepth;
        N names;
        long lSystem = 41;
        const wchar_t* pszConnected = L"322160"; // of drainage level 2; 322170 is not
        long lProfileType = 6;
        long lConnType = 77;
    } aCases[] = {
        {470, 80.0, {s_none, L"ConnDrainageL2", s_none, s_none, s_none, s_none}},
        {61, 80.0, {L"MullionChangeNotch", L"ConnDrainageL2", s_none, s_none, s_none, s_none}},
        {61, 55.0, {s_none, L"ConnDrainageL2", s_none, s_none, s_none, s_none}},
        {61, 55.1, {L"MullionChangeNotch", L"ConnDrainageL2", s_none, s_none, s_none, s_none}},
        // a connected profile of another level: the bar may be up to 5 mm less deep
        {61, 45.1, {L"MullionChangeNotch", s_none, s_none, s_none, s_none, s_none}, 41, L"322170"},
        {61, 45.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 41, L"322170"},
        {470, 80.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 41, L"322170"},
        {61, 80.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 41, L"322170", 6, 6},
        {61, 80.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 41, L"322160", 5},
        // Nerva 60 V: the bar at most 5.9 mm less deep, whatever the levels and types
        {61, 45.0, {L"MullionChangeNotch", s_none, s_none, s_none, s_none, s_none}, 95, L"322160", 5},
        {61, 44.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 95, L"322160", 5},
        {61, 44.05, {s_none, s_none, s_none, s_none, s_none, s_none}, 95, L"322160", 5},
        {470, 80.0, {L"MullionChangeNotch", L"ConnDrainageL2", s_none, s_none, s_none, s_none}, 99},
        {61, 80.0, {s_none, s_none, s_none, s_none, s_none, s_none}, 7},
    };
    // System 99 belongs to both KorsaPlus and Nerva60V. Its case expects the notch together with
    // the drainage name under use case 470, where system 41 with the same values gives the
    // drainage name alone.
    SetSystems({{95, {L"Facade", L"Nerva60V"}}, {99, {L"Facade", L"KorsaPlus", L"Nerva60V"}}});
    for (const auto& c : aCases) {
        // The joined depth is fixed at 50.0, so the case depths read as differences: on system 95,
        // 45.0 is 5 mm less and keeps the notch, while 44.05 is 5.95 mm less and loses it.
        auto pBar = MakeBar(c.lSystem, 219, c.lProfileType, c.dDepth, 50.0, c.lConnUseCase, c.lConnType);
        // Replaces the article set by MakeBar, and must do so before the notch is built and run.
        pBar->GetJoined(0)->SetArticleNo(c.pszConnected);
        CTarmexChangeNotchFacade notch(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(notch, *pBar);
        EXPECT_EQ(Names(notch), c.names) << c.lSystem << " " << c.lConnUseCase << " " << c.dDepth;
    }
}

TEST_F(MullionJointWorkingsTest, ChangeDrillYieldsEveryRowTwiceAndItsNotchNeedsTheDepth)
{
    // The values 127, 227 and 42 agree with the system, working type and use case of the bar built
    // below. One row is added, and two macros are expected from it.
    AddRows({FacadeRule(1, 127, 227, 8, 42, {L"MullionChangeDrill", L"-1", L"-1", L"-1", L"-1", L"-1"}, 100,
                        {L"Notch"})});
    // The bar is 40.0 deep. A joined profile of 45.0 is 5 mm deeper and gives notch 0; at 44.9 the
    // difference is 4.9 mm and the notch is 30.
    const struct
    {
        double dConnDepth;
        long lNotch;
    } aCases[] = {{45.0, 0}, {44.9, 30}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(127, 227, 6, 40.0, c.dConnDepth);
        CTarmexMuChangeDrillFacade drill(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        CTVector<CTarmexMacro> vct = Run(drill, *pBar);
        // This has to be an ASSERT, because the lines below index both macros.
        ASSERT_EQ(vct.size(), 2u);
        EXPECT_EQ(vct[0].GetMasses().at(1), c.lNotch) << c.dConnDepth;
        // The order counts: the AOL macro comes first and its AOR counterpart second.
        EXPECT_EQ(vct[0].GetReferencePoint(), CString(L"AOL"));
        EXPECT_EQ(vct[1].GetReferencePoint(), CString(L"AOR"));
        EXPECT_DOUBLE_EQ(drill.GetWidthConnProfile(), 30.0);
    }
}

TEST_F(MullionJointWorkingsTest, SplitMullionHolesByTCleatTypeAndWalls)
{
    // Type 123 picks the hole name by the first cleat measure, given in tenths: 210 means one
    // wall, 200 two. Type 111 gets a name of its own in the third slot, and type 5 leaves only the
    // first name.
    const struct
    {
        long lTCleat;
        long lMass1Tenths;
        N names;
    } aCases[] = {
        {123, 210, {L"SplitMullionKorsaPlus", L"separated", L"HoleForOneWall", L"TCleatType", s_none, s_none}},
        {123, 200, {L"SplitMullionKorsaPlus", L"separated", L"HoleForTwoWalls", L"TCleatType", s_none, s_none}},
        {111, 200, {L"SplitMullionKorsaPlus", s_none, L"TCleatType111", s_none, s_none, s_none}},
        {5, 200, {L"SplitMullionKorsaPlus", s_none, s_none, s_none, s_none, s_none}},
    };
    for (const auto& c : aCases) {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        // Emptying the table leaves the row inserted next as the only one, so the previous case's
        // measure for the same article cannot be found.
        sql.Execute(L"DELETE FROM PbzFacadeFileVelmora");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                    L"VALUES (?, 65, 30, ?, 600, 802517, 0, 125, 240, 0)",
                    CDbiParams{CString(L"322160"), c.lMass1Tenths});
        // Cleared after the insert and before the run, so that nothing kept from the previous case
        // decides this one.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        auto pBar = MakeBar(41, 225, 127, 40.0, 50.0);
        // The cleat type chooses the names and is separate from the type number set in MakeBar.
        pBar->GetJoint(0)->SetTCleatType(c.lTCleat);
        CTarmexKorsa50PlusSplitMullion holes(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        Run(holes, *pBar);
        EXPECT_EQ(Names(holes), c.names) << c.lTCleat << " " << c.lMass1Tenths;
    }
}

TEST_F(MullionJointWorkingsTest, SplitMullionRowsNamingTheTCleatTypeMatchItsDigitsAnywhere)
{
    // The type is looked for as text within "111,122": 11 is taken because it occurs inside 111,
    // 122 matches whole, and 13 occurs nowhere.
    const struct
    {
        long lTCleat;
        bool bTaken;
    } aCases[] = {{11, true}, {122, true}, {13, false}};
    for (const auto& c : aCases) {
        auto pBar = MakeBar(41, 225, 127, 40.0, 50.0);
        pBar->GetJoint(0)->SetTCleatType(c.lTCleat);
        CTarmexKorsa50PlusSplitMullion holes(pBar->Piece(), pBar->Piece()->GetFirstWorking());
        // The run comes first, so the name and data set by hand below replace whatever it left in
        // the fourth slot.
        Run(holes, *pBar);
        // A row as the pipeline hands it over: the type list beside the name "TCleatType".
        holes.SetName4(L"TCleatType");
        holes.SetData4(L"111,122");
        EXPECT_EQ(holes.FilterEntries(), c.bTaken) << c.lTCleat;
        // The type list stays in the data, but without the name beside it it no longer filters, so
        // even type 13 passes.
        holes.SetName4(L"-1");
        EXPECT_TRUE(holes.FilterEntries()) << c.lTCleat;
    }
}

} // namespace
