// Every general working that makes no macro names what stopped it. The walk runs every general working
// type of the dispatcher on a bank of bars (systems of the families the general classes weigh, use
// cases of frames, vents, couplings and facades, joints on either long face and at the ends, fixed and
// opening fields, position codes, rebates, fittings and the articles of the families), first without
// rule rows, then with a row for every key the runs missed: no run may make nothing and name nothing.

#include "LayoutWorkingsFixture.h"
#include "dbi/DbiRecordset.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexGeneralWorkingData.h"
#include "working/TarmexWorking.h"
#include "workings/RefusalWalk.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives each general working type over a grid of bars and lets a CRefusalWalk record what every
// run made, missed or left unexplained. Shapes supplies the builders, Walk crosses them with
// systems, use cases and articles, and AddRowsForMissedKeys turns the keys missed in one pass into
// rule rows for the next. The order is therefore fixed: a pass without rows, then the rows, then a
// second pass on the same recorder. A last test swaps in a working that refuses silently, to prove
// that the recorder notices one.
class GeneralRefusalWalkTest : public LayoutWorkingsTest
{
protected:
    GeneralRefusalWalkTest()
    {
        m_anchor.SetFittingType(static_cast<PBZ::EPbzFittingType>(84));
        m_anchor.SetFittingPartCode(31853);
    }
    // The summary is reached through a static accessor and outlasts the fixture, so it is emptied
    // here to keep causes out of the next test.
    ~GeneralRefusalWalkTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }

    // The builder receives the fitting as a parameter because Shapes is static and cannot reach
    // m_anchor.
    struct SShape
    {
        std::string strName;
        std::function<void(CTestBarBuilder&, CPbzFittingPart&)> fnBuild;
    };

    static std::vector<SShape> Shapes()
    {
        using Build = std::function<void(CTestBarBuilder&, CPbzFittingPart&)>;
        // The opening value also decides whether there is a field: -1 gives none, 0 a fixed one,
        // above 0 an opening one. Joints stand at 100, 600 and 1100, so three fit on the 1200 mm
        // bar and a fourth, at 1600, would lie beyond its end.
        const auto faces = [](std::vector<std::pair<long, long>> vctJoints, long lOpening) -> Build {
            // Captured by value, because the returned function is called long after the joint list
            // and the opening passed to faces are gone.
            return [=](CTestBarBuilder& bar, CPbzFittingPart&) {
                if (lOpening >= 0)
                    bar.Field(1, lOpening, lOpening > 0 ? 5 : 0, lOpening > 0 ? 1 : 0);
                double dPosition = 100.0;
                for (const auto& [lSide, lType] : vctJoints) {
                    bar.Joint(lSide, lType, dPosition, 27, lOpening >= 0 ? 1 : 0, lOpening >= 0 ? 1 : 0);
                    dPosition += 500.0;
                }
            };
        };
        return {
            {"no joint", [](CTestBarBuilder&, CPbzFittingPart&) {}},
            {"one joint on face 4", faces({{4, 2}}, -1)},
            {"two joints on face 4", faces({{4, 2}, {4, 2}}, -1)},
            {"two joints on face 6", faces({{6, 2}, {6, 2}}, -1)},
            {"default joints on face 6", faces({{6, 101}, {6, 101}, {6, 2}}, -1)},
            {"joints at both ends", faces({{1, 2}, {2, 2}}, -1)},
            {"a fixed field along face 6", faces({{6, 2}, {6, 2}}, 0)},
            {"an opening field along face 6", faces({{6, 2}, {6, 2}}, 300)},
            {"a fixed field along face 4", faces({{4, 8}, {4, 8}}, 0)},
            {"a window stretch along face 6", [](CTestBarBuilder& bar, CPbzFittingPart&) {
                 // Unlike the shapes from faces, the field lies only between the two joints, and
                 // both joined profiles get a chamber value.
                 bar.Field(1, 300, 0, 1).Joint(6, 101, 100.0, 27, 0, 1).Joint(6, 101, 1100.0, 27, 1, 0);
                 bar.GetJoined(0)->SetChamber(20.0);
                 bar.GetJoined(1)->SetChamber(20.0);
             }},
            {"a field with the anchor fitting and a vent", [](CTestBarBuilder& bar, CPbzFittingPart& anchor) {
                 bar.Field(1, 0);
                 bar.Joint(1, 2, 0.0, 27);
                 // Needs the joint on face 1 added just before, whose profile is GetJoined(0). The
                 // next shape leaves out this line alone, so the vent is the only difference.
                 bar.GetField(1)->AddVentProfile(bar.GetJoined(0), 1, 4);
                 bar.GetField(1)->AddFitting(&anchor);
                 bar.Joint(6, 2, 100.0, 9, 1, 1).Joint(6, 2, 1100.0, 9, 1, 1);
             }},
            {"a field with the anchor fitting", [](CTestBarBuilder& bar, CPbzFittingPart& anchor) {
                 bar.Field(1, 0);
                 bar.Joint(1, 2, 0.0, 27);
                 bar.GetField(1)->AddFitting(&anchor);
                 bar.Joint(6, 2, 100.0, 9, 1, 1).Joint(6, 2, 1100.0, 9, 1, 1);
             }},
            {"a bottom bar", [](CTestBarBuilder& bar, CPbzFittingPart&) {
                 bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 1100.0, 8, 1, 0);
                 bar.Piece()->SetPositionCode(4);
             }},
            {"a vertical bar", [](CTestBarBuilder& bar, CPbzFittingPart&) {
                 bar.Field(1, 0).Joint(6, 2, 100.0, 8, 0, 1).Joint(6, 2, 600.0, 8, 1, 0);
                 bar.Piece()->SetPositionCode(1);
             }},
            {"a rebate on face 4", [](CTestBarBuilder& bar, CPbzFittingPart&) { bar.Rebate(4, 3, 23.0, 6.0, 3).Joint(4, 2, 600.0, 8); }},
        };
    }

    // Seven systems, four use cases, three articles and fifteen shapes make 1260 bars per working
    // type, so one more value in a loop lengthens the test noticeably.
    void Walk(CRefusalWalk& walk)
    {
        const std::vector<SShape> vctShapes = Shapes();
        for (long lType : CRefusalWalk::GeneralTypes()) {
            // Called below without a null check: it relies on GeneralTypes listing only types for
            // which the current tables have an entry.
            const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetCurrent().FindGeneral(lType);
            for (long lSystem : {12L, 30L, 42L, 60L, 61L, 105L, 235L}) {
                for (long lUseCase : {8L, 10L, 300L, 400L}) {
                    for (const wchar_t* pszArticle : {L"470010", L"GLIDON", L"UFF-SG"}) {
                        for (const SShape& shape : vctShapes) {
                            CTestBarBuilder bar(lUseCase, 1200.0, pszArticle, lSystem);
                            Join(bar);
                            shape.fnBuild(bar, m_anchor);
                            CPbzWorking working = General(lType);
                            const std::string strFixture = "system " + std::to_string(lSystem) + ", use case " +
                                                           std::to_string(lUseCase) + ", " + CString(pszArticle).ToUtf8() +
                                                           ", " + shape.strName;
                            walk.Run(working, strFixture, [&](CTVector<CTarmexMacro>& vctMacros) {
                                pfnEntry(bar.Piece(), &working, vctMacros);
                            });
                        }
                    }
                }
            }
        }
    }

    // A row for every key the walk missed (macro 642, its formulas empty); the rules are read again.
    static void AddRowsForMissedKeys(const CRefusalWalk& walk)
    {
        CDbiTableSet<CTarmexGeneralWorkingData> set;
        set.Open();
        long lCurrentNr = 1;
        for (const CString& strKey : walk.GetMissedKeys()) {
            // A key such as "WorkID=113 AND Type=0 AND UseCaseID=300 ..." passes: it has to begin
            // with WorkID and name a use case somewhere.
            if (strKey.Find(L"WorkID=") != 0 || strKey.Find(L"UseCaseID=") < 0)
                continue; // another table's key
            set.AddNew();
            // Replaces the whole record, so the number, macro, table and reference point have to
            // be set after it.
            set.m_data = CRefusalWalk::RecordFromKey<CTarmexGeneralWorkingData>(strKey);
            set.m_data.SetCurrentNr(lCurrentNr++);
            set.m_data.SetMacroNr(642);
            set.m_data.SetTableNr(2);
            set.m_data.SetRefPoint(L"AOL");
            set.Update();
        }
        set.Close();
        // Comes after the set is closed; without it the second pass could go on with rules held
        // from the first.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }

    CPbzFittingPart m_anchor{1};
};

} // namespace

TEST_F(GeneralRefusalWalkTest, NoWorkingMakesNothingWithoutNamingWhy)
{
    // One recorder serves both passes: the first one's missed keys feed the second, and the two
    // closing checks judge both together.
    CRefusalWalk walk;
    EXPECT_EQ(walk.Pass([&] { Walk(walk); }), "") << "without rule rows";
    // Without missed keys the second pass would add no rows and only repeat the first, so the test
    // stops here.
    ASSERT_FALSE(walk.GetMissedKeys().empty());
    EXPECT_EQ(walk.Pass([&] {
        AddRowsForMissedKeys(walk);
        Walk(walk);
    }), "") << "with a row for every key";
    // Guards the bank of bars itself: a type that never made a macro, or never refused, would have
    // passed with half its behaviour untried.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverMade()), "") << "never made a macro";
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "") << "never refused";
}

// The walk would see a refusal nobody named: a general working that stops before its rules without a
// word is recorded.
TEST_F(GeneralRefusalWalkTest, TheWalkCatchesAWorkingThatRefusesSilently)
{
    // Refuses in CanWorked and reports no cause, the very behaviour the walk has to find.
    struct CSilent : public CTarmexWorking
    {
        using CTarmexWorking::CTarmexWorking;
        bool CanWorked() override { return false; }
    };
    const CPbzWorkerTables tables({{101, &CPbzWorkerTables::Returned<CSilent>}}, {});
    // Puts the one-entry table in place of the current ones while it lives; the table is declared
    // first and so outlives it.
    CPbzWorkerTablesScope scope(tables);
    CRefusalWalk walk;
    CTestBarBuilder bar(8, 1200.0);
    Join(bar);
    CPbzWorking working = General(101);
    walk.Run(working, "a frame", [&](CTVector<CTarmexMacro>& vctMacros) {
        CPbzWorkerTables::GetCurrent().FindGeneral(101)(bar.Piece(), &working, vctMacros);
    });
    EXPECT_EQ(walk.SilentText(), "101 on a frame\n");
    // The list of types follows the replaced tables too, so a walk in this scope would run type
    // 101 alone.
    EXPECT_EQ(CRefusalWalk::GeneralTypes(), std::vector<long>{101});
}
