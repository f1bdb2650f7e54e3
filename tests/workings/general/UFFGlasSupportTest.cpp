// Unitised-facade glass supports: two supports per segment of side 4, their distance by isolator and
// field, the key by profile type and isolator size.

#include "LayoutWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/TestHostData.h"
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupport.h"

namespace {

// How the transom's joints are made: the joined profiles, the system, the side, the field behind each joint.
struct SGlasSupportJoints
{
    // The default 60 adds no distance to a joined profile, so a case that leaves it alone sees the
    // plain 98.5 or 48.5 mm.
    long lJoinedUseCase = 60;
    // Only the pointer is kept, so it has to outlive the run; the cases pass string literals.
    const wchar_t* pszJoinedArticle = nullptr; // the transom's own when null
    long lSystem = 42;
    long lSide = 4;
    // The same number is handed to both field arguments of each joint. Run defines field 1 and no
    // other, so 1 and 0 are the usable values.
    long lField = 1; // 0: no field
};

// Builds a bar, runs the glass supports over it and hands back the placed macros. Positions in the
// expectations are tenths of a millimetre, counted from the bar's start for reference points
// beginning with A and from its end for those beginning with E.
class UFFGlasSupportTest : public LayoutWorkingsTest
{
protected:
    // A transom of the article on the joints, each field after a joint of the given measure.
    std::vector<SPlaced> Run(const wchar_t* pszArticle, const std::vector<double>& vctJoints, double dFieldMeasure,
                             long lUseCase = 400, const SGlasSupportJoints& joints = {})
    {
        // The last joint also gives the bar's length, so the list must not be empty and its
        // largest position must come last.
        CTestBarBuilder bar(lUseCase, vctJoints.back(), pszArticle, joints.lSystem);
        Join(bar);
        // Set explicitly because the rule rows are keyed by "PrType64"; with another profile type
        // none of them would match.
        bar.Piece()->SetProfileType(64);
        bar.Field(1, 0);
        // The measure is set even when the joints name no field. That lets a case with field 0
        // show that an unconnected field has no influence.
        bar.GetField(1)->SetMeasure(dFieldMeasure);
        for (size_t i = 0; i < vctJoints.size(); ++i) {
            bar.Joint(joints.lSide, 8, vctJoints[i], joints.lJoinedUseCase, joints.lField, joints.lField);
            // The joined profile is fetched by the index of the joint just added, so this has to
            // follow the Joint call of the same pass.
            if (joints.pszJoinedArticle)
                bar.GetJoined(static_cast<long>(i))->SetArticleNo(joints.pszJoinedArticle);
        }
        CPbzWorking working = General(116);
        CTVector<CTarmexMacro> vctResult;
        CTarmexUFFGlasSupport(bar.Piece()).Go(vctResult, &working);
        return Placed(vctResult);
    }
};

} // namespace

TEST_F(UFFGlasSupportTest, SupportsStandInsideEachSegmentAndTheLastIsMeasuredFromTheEnd)
{
    // The row carries no measures of its own, so the positions expected below come from the
    // working and not from the rule.
    AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    struct SCase
    {
        const char* pszName;
        std::vector<double> vctJoints;
        double dFieldMeasure;
        std::vector<SPlaced> vctExpected;
    };
    // With the 42.5 mm isolator a support stands 98.5 mm inside its segment, or 48.5 mm under the
    // deep field. A segment's second support is set back a further 105 mm when it is measured from
    // the bar's start: 1500 - 98.5 - 105 = 1296.5, hence 12965. The second segment begins at 1500
    // + 98.5 = 1598.5. The bar's last support counts from the end, where the 105 mm do not enter,
    // hence 985.
    const std::vector<SCase> vctCases = {
        {"one segment, shallow field", {0.0, 1500.0}, 180.0, {{642, 985, L"AOR"}, {642, 985, L"EOR"}}},
        {"one segment, deep field", {0.0, 1500.0}, 220.0, {{642, 485, L"AOR"}, {642, 485, L"EOR"}}},
        {"two segments",
         {0.0, 1500.0, 3000.0},
         180.0,
         {{642, 985, L"AOR"}, {642, 12965, L"AOR"}, {642, 15985, L"AOR"}, {642, 985, L"EOR"}}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Run(L"UFF425", c.vctJoints, c.dFieldMeasure), c.vctExpected);
    }
}

TEST_F(UFFGlasSupportTest, TheIsolatorRoundsToTenthsInKeyAndDistance)
{
    // All three rows give the same macro, so a wrong key shows as a missing support and a wrong
    // distance as a wrong position.
    for (const wchar_t* pszSize : {L"IsolatorSize425", L"IsolatorSize424", L"IsolatorSize0"})
        AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
                 .strName2 = pszSize, .strWert2 = L"0"}, 642, L"AOR");
    // UFF4246 behaves like the 42.5 mm isolator and comes closer under the field of 220. UFF424
    // finds its own row but keeps 98.5 mm under the same field, and 470010 is keyed with size 0
    // and keeps 98.5 mm too.
    EXPECT_EQ(Run(L"UFF4246", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 485, L"AOR"}, {642, 485, L"EOR"}}));
    EXPECT_EQ(Run(L"UFF424", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 985, L"EOR"}}));
    EXPECT_EQ(Run(L"470010", {0.0, 1500.0}, 220.0), (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 985, L"EOR"}}));
}

TEST_F(UFFGlasSupportTest, OnlyTransomsOfTheUnitisedFacadeGetSupports)
{
    // A row for use case 27 exists, so the empty result comes from the working turning the bar
    // away and not from a failed lookup.
    AddRule({.lWorkID = 116, .lUseCaseID = 27, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"});
    EXPECT_TRUE(Run(L"UFF425", {0.0, 1500.0}, 180.0, 27).empty());
}

TEST_F(UFFGlasSupportTest, ASupportPlacedBeforeTheBarsStartIsLeftOutAndTold)
{
    // Segment 0 to 150 keeps its first support at 98.5 mm. The next segment starts at 150 + 98.5 =
    // 248.5 mm, so dropping one support does not end the walk.
    AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    // The first segment's second support would stand at 150 - 98.5 - 105 = -53.5 mm.
    EXPECT_EQ(Run(L"UFF425", {0.0, 150.0, 1500.0}, 180.0),
              (std::vector<SPlaced>{{642, 985, L"AOR"}, {642, 2485, L"AOR"}, {642, 985, L"EOR"}}));
    // The count is asserted first because the next line indexes the list. It also proves that the
    // supports which were placed raised no message.
    ASSERT_EQ(m_ui->GetMessages().size(), 1u);
    EXPECT_NE(m_ui->GetMessages()[0].strText.Find(L"-53.5"), -1);
}

namespace {

// System 42 of the SL family here; mullions (396) and intermediate profiles (397) with their distances
// and widths; a static transom with the isolator of 42.5 mm.
const char* const s_pszGlasSupportHostData = R"({
  "format": "tarmex-host-data",
  "systems": [ { "id": 42, "name": "Elementfassade", "kind": 1, "families": ["SL"] },
               { "id": 43, "name": "Pfosten-Riegel", "kind": 1, "families": ["AK"] } ],
  "useCases": [ { "id": 396, "name": "Elementpfosten" }, { "id": 397, "name": "Elementzwischenprofil" },
                { "id": 400, "name": "Elementriegel" } ],
  "profiles": [
    { "article": "UFF425", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dIsolatorSize": 42.5 }, "values": { "isolatorSize": 42.5 } },
    { "article": "UFF-ST", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dIsolatorSize": 42.5 }, "values": { "isolatorSize": 42.5 }, "families": ["StaticTransom"] },
    { "article": "UFF-M", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dDistance": 10.0, "dProfWi": 20.0 } },
    { "article": "UFF-Z", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dProfWi": 30.0 } }
  ]
})";

// Repeats the runs over host data of its own, in which the joined profiles have distances and
// widths and system 43 stands beside 42, so that each influence on the distance can be varied
// alone.
class UFFGlasSupportLayoutTest : public UFFGlasSupportTest
{
protected:
    UFFGlasSupportLayoutTest()
    {
        // The cases depend on articles such as UFF-M and UFF-ST, which need this host data before
        // a bar is built from them.
        LoadTestHostData(s_pszGlasSupportHostData);
        AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strName1 = L"PrType64", .strWert1 = L"0",
                 .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    }
    // A transom of 1500 mm with joints at 0 and 1500.
    std::vector<SPlaced> Supports(const wchar_t* pszArticle, double dFieldMeasure, const SGlasSupportJoints& joints = {})
    {
        // Both joints get the same joined profile and field, so the two supports lie symmetrically
        // and one expected number serves both ends.
        return Run(pszArticle, {0.0, 1500.0}, dFieldMeasure, 400, joints);
    }
};

} // namespace

TEST_F(UFFGlasSupportLayoutTest, SupportsKeepTheirDistanceFromJoinedMullionsAndIntermediateProfiles)
{
    struct SCase
    {
        const char* pszName;
        long lJoinedUseCase;
        const wchar_t* pszJoinedArticle;
        long lExpected; // tenths from either end
    };
    // The joined profile's share is added to the basic 98.5 mm. The mullion gives 10 + 20 = 30,
    // hence 1285; the intermediate profile gives 30 / 2 = 15, hence 1135. A missing measure counts
    // as 0. Use case 60 ignores the measures even though UFF-M has them.
    const std::vector<SCase> vctCases = {
        {"a mullion: its distance and width", 396, L"UFF-M", 1285},
        {"an intermediate profile: half its width", 397, L"UFF-Z", 1135},
        {"a mullion without the measures", 396, L"UFF425", 985},
        {"an intermediate profile without a width", 397, L"UFF425", 985},
        {"another profile: none", 60, L"UFF-M", 985},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Supports(L"UFF425", 180.0, {.lJoinedUseCase = c.lJoinedUseCase, .pszJoinedArticle = c.pszJoinedArticle}),
                  (std::vector<SPlaced>{{642, c.lExpected, L"AOR"}, {642, c.lExpected, L"EOR"}}));
    }
}

TEST_F(UFFGlasSupportLayoutTest, SupportsComeCloserUnderAFieldDeeperThanTheLimitOfTheTransom)
{
    struct SCase
    {
        const char* pszName;
        const wchar_t* pszArticle;
        double dFieldMeasure;
        long lExpected;
        // Stands last with a default so that only the case without a field has to name it.
        long lField = 1;
    };
    // The comparison is strict: exactly 200 keeps 98.5 mm and 200.01 drops to 48.5 mm. The
    // StaticTransom family raises the limit to 250, so 220 is deep for UFF425 but not for UFF-ST.
    const std::vector<SCase> vctCases = {
        {"a field of 200: not deeper", L"UFF425", 200.0, 985},
        {"a field of 200.01", L"UFF425", 200.01, 485},
        {"a static transom under a field of 220", L"UFF-ST", 220.0, 985},
        {"a static transom under a field of 250: not deeper", L"UFF-ST", 250.0, 985},
        {"a static transom under a field of 250.01", L"UFF-ST", 250.01, 485},
        {"no field behind the joint: measure 0", L"UFF425", 220.0, 985, 0},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Supports(c.pszArticle, c.dFieldMeasure, {.lField = c.lField}),
                  (std::vector<SPlaced>{{642, c.lExpected, L"AOR"}, {642, c.lExpected, L"EOR"}}));
    }
}

TEST_F(UFFGlasSupportLayoutTest, OnlySide4OfAUnitisedFacadeTransomGetsSupports)
{
    // This row differs from the fixture's in the system alone. System 43 is therefore refused for
    // its family and not for want of a rule.
    AddRule({.lWorkID = 116, .lUseCaseID = 400, .lSystem = 43, .strName1 = L"PrType64", .strWert1 = L"0",
             .strName2 = L"IsolatorSize425", .strWert2 = L"0"}, 642, L"AOR");
    EXPECT_TRUE(Supports(L"UFF425", 180.0, {.lSystem = 43}).empty());
    EXPECT_TRUE(Supports(L"UFF425", 180.0, {.lSide = 6}).empty());
}

namespace {

// Rules of system 42 for the profile types that read every formula measure in measure 2; rules are
// read once per job, so all before the first support.
void AddGlasSupportMeasureRules(std::initializer_list<long> lstProfileTypes)
{
    // Each profile type needs a row because its number is part of the key name.
    for (long lProfileType : lstProfileTypes) {
        LayoutWorkingsTest::SKey key{.lWorkID = 116, .lUseCaseID = 400, .lSystem = 42, .strWert1 = L"0",
                                     .strName2 = L"IsolatorSize425", .strWert2 = L"0"};
        key.strName1.Format(L"PrType%d", static_cast<int>(lProfileType));
        // The formula packs four measures into one number, each in its own decimal places, so a
        // single comparison shows which of them was wrong. This works while every measure but the
        // last stays below 100.
        LayoutWorkingsTest::AddRule(key, 642, L"AOR",
                                    {L"0", L"OutReinforce * 10 + Depth * 1000 + Chamber * 100000 + Welt * 10000000"});
    }
}

// Measure 2 of the first support of the transom.
long GlasSupportMeasures(long lProfileType, double dWeltDepth, CPbzWorkPiece* pPiece)
{
    // Must agree with a row added beforehand, since the key is built from this value.
    pPiece->SetProfileType(lProfileType);
    pPiece->SetOutReinforce(3.0);
    pPiece->SetDepth(4.0);
    pPiece->SetChamber(5.0);
    // The 6.0 is what the formula reads as Welt. The depth after it only matters where the
    // reinforcement is derived from the rebate.
    pPiece->SetFalz(PBZ::eSideLeft, CPbzFalz(0, 6.0, dWeltDepth, 0));
    CPbzWorking working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(116), PBZ::eSideNone);
    CTVector<CTarmexMacro> vctResult;
    CTarmexUFFGlasSupport(pPiece).Go(vctResult, &working);
    // -1 marks both a missing support and a missing measure 2; no packed value can be negative, so
    // neither can pass for a result.
    if (vctResult.empty())
        return -1;
    const std::map<long, long> mapMasses = vctResult.front().GetMasses();
    const auto it = mapMasses.find(2);
    return it == mapMasses.end() ? -1 : it->second;
}

} // namespace

// The outer reinforcement of the profiles 506, 514 and 515 of AK and SL systems lies in the left
// rebate's welt depth of 14 or 15 mm, less 5 mm; the other formula measures are the bar's own.
TEST_F(UFFGlasSupportTest, FormulasSeeTheBarsDimensionsAndTheRebatesReinforcement)
{
    struct SCase
    {
        const char* pszName;
        long lProfileType;
        double dWeltDepth;
        long lOutReinforce; // mm
    };
    // Profile 506 with 14 gives 14 - 5 = 9, and 514 with 15 gives 10. A depth of 14.5 matches
    // neither value and is not rounded to one, so the 3 set on the bar stays. Profile 64 keeps 3
    // although its depth would fit.
    const std::vector<SCase> vctCases = {
        {"profile 506, welt depth 14", 506, 14.0, 9},
        {"profile 514, welt depth 15", 514, 15.0, 10},
        {"profile 515, welt depth 14", 515, 14.0, 9},
        {"profile 506, welt depth 14.5: the bar's", 506, 14.5, 3},
        {"another profile: the bar's", 64, 14.0, 3},
    };
    // One call covers all the cases, since rows added after the first case's run would not be
    // read.
    AddGlasSupportMeasureRules({506, 514, 515, 64});
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(400, 1500.0, L"UFF425", 42);
        Join(bar);
        bar.Joint(4, 8, 0.0, 60).Joint(4, 8, 1500.0, 60);
        // Welt 6, chamber 5 and depth 4 give 60000000 + 500000 + 4000 = 60504000; a reinforcement
        // of 9 adds 90.
        EXPECT_EQ(GlasSupportMeasures(c.lProfileType, c.dWeltDepth, bar.Piece()),
                  60504000 + c.lOutReinforce * 10);
    }
}

TEST_F(UFFGlasSupportLayoutTest, AnSLSystemTakesTheRebatesReinforcementToo)
{
    AddGlasSupportMeasureRules({514});
    CTestBarBuilder bar(400, 1500.0, L"UFF425", 42);
    Join(bar);
    bar.Joint(4, 8, 0.0, 60).Joint(4, 8, 1500.0, 60);
    // The depth of 15 gives 15 - 5 = 10, so 60504000 + 100. The bar's own 3 would have given
    // 60504030.
    EXPECT_EQ(GlasSupportMeasures(514, 15.0, bar.Piece()), 60504100);
}
