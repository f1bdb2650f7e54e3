// The sliding-system helpers' rules row by row: the centre gasket's refusal, key, side change and the
// chain that decides which joint makes a macro for which row; the weather bar's side changes.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pam/PamCacheManager.h"
#include "pam/PamComponentLoader.h"
#include "pam/PamProfile.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexCentreGasketForSlidingSystemsHelper.h"
#include "workings/fitting/TarmexWeatherBarHelper.h"

#include <vector>

namespace {

// Pins down the rules of the centre gasket and weather bar helpers with one table of cases per
// test. Each case builds its own bar, part and door, so cases share just what the constructor
// stores in shared objects: the rail lookup and three frames with a slide type. For the macros,
// the template goes into the door, the rows go into the helper, and SetMacros then writes its
// result back to the door, where the test reads it.
class SlidingRulesTest : public CDoorHelperTest
{
protected:
    SlidingRulesTest()
    {
        // A vent runs on the rail of its side indicator; the frames RAHMEN-S<n> have slide type n.
        CPbzLookupTable rails;
        // Side indicators 1 to 3 map to the rail of the same number. The vents' locations, and
        // with them the gasket's joint cases, rest on these rows.
        for (const wchar_t* pszRail : {L"1", L"2", L"3"})
            rails.AddRow({{std::nullopt, std::nullopt, CString(pszRail)}, CString(pszRail)});
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"ventRailNo", rails);
        for (const auto& [pszArticle, lSlideType] : {std::pair{L"RAHMEN-S0", 0L}, {L"RAHMEN-S2", 2L}, {L"RAHMEN-S3", 3L}}) {
            CPamProfile frame(pszArticle);
            CEavAttrList measures;
            measures.AddLong(L"lSlideTypOuterFrame", lSlideType);
            frame.SetMeasures(measures);
            CPamCacheManager::GetObjectW()->AddProfile(frame);
        }
    }
    ~SlidingRulesTest() override
    {
        // The frames sit in a cache that outlives the fixture, so it is emptied here to keep them
        // out of later tests.
        CPamCacheManager::GetObjectW()->Reset();
        CPamComponentLoader::GetObjectW()->Reset();
    }

    // The i-th joined bar of the builder becomes a vent of a field of its own: opening type, rail and
    // position code.
    static void MakeVent(CTestBarBuilder& bar, long i, long lFieldID, const wchar_t* pszType, long lRail, long lPositionCode)
    {
        bar.Field(lFieldID, 0);
        CPbzField* pField = bar.GetField(lFieldID);
        pField->SetOpeningType(pszType, 0);
        // The bar exists once its joint has been added, so Joint has to be called before MakeVent.
        // The location later follows from the type and the rail set here: "3E" on rail 2 is 30351.
        CPbzWorkPiece* pVent = bar.GetJoined(i);
        pVent->SetField(pField);
        pVent->SetUseCase(static_cast<PamUseCase::EUseCase>(300));
        pVent->SetSideIndicator(lRail);
        pVent->SetPositionCode(lPositionCode);
    }

    // The bar owns the working and the caller owns the part, so the part has to live as long as
    // the helper uses the returned working.
    static CPbzWorking* AddGasket(CTestBarBuilder& bar, CPbzFittingPart& part)
    {
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(306), PBZ::eSideLeft));
        pWorking->SetFittingPart(&part);
        return pWorking;
    }
};

} // namespace

// System 238 with use case 197 is the one refused pair. The later calls are made regardless of
// Init's answer, so the first case also shows that a refused gasket still gets its key.
TEST_F(SlidingRulesTest, TheCentreGasketsRefusalKeyAndSideChange)
{
    struct SCase
    {
        long lSystem;
        long lUseCase;
        const wchar_t* pszArticle;
        long lCode;
        bool bInit;
        bool bFrontBack;
        bool bKeyed;
    };
    // Cases three to five differ just in the frame: slide type 3 changes front and back, slide
    // type 2 does not, and neither does RAHMEN-X, which has no profile in the cache. In system 238
    // even slide type 3 changes nothing.
    const SCase aCases[] = {{238, 197, L"RAHMEN-S3", 31706, false, false, true}, {238, 196, L"RAHMEN-S3", 31706, true, false, true},
                            {40, 197, L"RAHMEN-S3", 31706, true, true, true},    {40, 197, L"RAHMEN-S2", 31706, true, false, true},
                            {40, 197, L"RAHMEN-X", 31706, true, false, true},    {40, 196, L"RAHMEN-S3", 31707, true, true, false}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(c.lUseCase, 2000.0, c.pszArticle, c.lSystem);
        CPbzFittingPart gasket(1);
        gasket.SetFittingPartCode(c.lCode);
        gasket.SetArticle(L"DICHTUNG");
        CPbzWorking* pWorking = AddGasket(bar, gasket);
        // Set to a value that no bar here has as its use case, so the key reveals which of the two
        // it was filled from.
        pWorking->SetPbzUseCase(198);
        CDoorWorkingPeer door(bar.Piece());
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        EXPECT_EQ(helper.Init(), c.bInit) << c.lSystem << "/" << c.lUseCase;
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.lSystem << "/" << CString(c.pszArticle).ToUtf8();
        CPbzWorkArticleData key;
        // The key starts with values other than 30404, so the test can tell overwritten fields
        // from those that code 31707 leaves alone.
        key.SetOpeningDirection(30398);
        key.SetInstallationType(30373);
        helper.SetWorkArticleSearchInfo(key);
        if (c.bKeyed) {
            EXPECT_EQ(key.GetArticle(), CString(L"DICHTUNG"));
            EXPECT_EQ(key.GetSystem(), c.lSystem);
            EXPECT_EQ(key.GetPBZUseCaseID(), 198);
            EXPECT_EQ(key.GetOpeningDirection(), 30404);
            EXPECT_EQ(key.GetProfile(), CString(L"30404"));
            EXPECT_EQ(key.GetInstallationType(), 30404);
        } else {
            EXPECT_EQ(key.GetOpeningDirection(), 30398);
            EXPECT_EQ(key.GetInstallationType(), 30373);
        }
    }
}

// The checks build on each other: first the side to examine, then the low bits of J's bar (3) and
// of the next one (1), then two different locations, and last the row against location and slide
// type. The cases fail one condition at a time, so a wrong result points to the rule concerned.
TEST_F(SlidingRulesTest, TheCentreGasketsJointMakesAMacroByLocationSlideTypeAndRow)
{
    // The joint J at 1234.56 on the examined side; the joint after it at 1300. Each row of the lookup is a
    // (installation type, opening direction) pair; the template has one macro per row.
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lJointSide;
        const wchar_t* pszFrame; // its slide type
        const wchar_t* pszType;  // J's vent
        long lRail;
        long lLowBits;
        const wchar_t* pszNextType;
        long lNextRail;
        long lNextLowBits;
        std::vector<std::pair<long, long>> vctRows;
        std::vector<long> vctMacroNumbers; // of the macros made, in order; empty with bUntouched: as the template
        bool bUntouched = false;
    };
    const long lIn = 30400;
    const long lOut = 31711;
    // J on rail 2 of a "2B" lies at 30373, its neighbour on rail 1 at 30374. For slide type 2, the
    // rows 30373 and 30404 make a macro and 30374 does not; for slide type 0, the row 30374 makes
    // one even with direction 31711. With "3E" on rail 2, J lies at 30351 and the row 30374
    // matches, but just with direction 30400.
    const SCase aCases[] = {
        {"30373 beside 30374, slide type 2: row 30373", 197, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {105}},
        {"30373 beside 30374, slide type 2: row 30374", 197, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30374, lIn}}, {}},
        {"30373 beside 30374, slide type 2: row 30404", 197, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30404, lOut}}, {105}},
        {"30373 beside 30374, slide type 3: row 30373", 197, 6, L"RAHMEN-S3", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {105}},
        {"30373 beside 30374, slide type 3: row 30373 of 31711", 197, 6, L"RAHMEN-S3", L"2B", 2, 3, L"2B", 1, 1, {{30373, lOut}}, {}},
        {"30373 beside 30374, slide type 3: row 30374", 197, 6, L"RAHMEN-S3", L"2B", 2, 3, L"2B", 1, 1, {{30374, lIn}}, {}},
        {"30374 beside 30373, slide type 3: row 30374", 197, 6, L"RAHMEN-S3", L"2B", 1, 3, L"2B", 2, 1, {{30374, lIn}}, {105}},
        {"30373 beside 30374, slide type 0: row 30374", 197, 6, L"RAHMEN-S0", L"2B", 2, 3, L"2B", 1, 1, {{30374, lOut}}, {105}},
        {"30351 beside 30374: row 30374", 197, 6, L"RAHMEN-S0", L"3E", 2, 3, L"3E", 1, 1, {{30374, lIn}}, {105}},
        {"30351 beside 30374: row 30374 of 31711", 197, 6, L"RAHMEN-S0", L"3E", 2, 3, L"3E", 1, 1, {{30374, lOut}}, {}},
        {"30351 beside 30374: row 30373", 197, 6, L"RAHMEN-S0", L"3E", 2, 3, L"3E", 1, 1, {{30373, lIn}}, {}},
        {"30407 beside 30374: any row", 197, 6, L"RAHMEN-S2", L"1A", 1, 3, L"2B", 1, 1, {{30374, lOut}}, {105}},
        {"two rows", 197, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30374, lIn}, {30373, lIn}}, {112}},
        {"the same location beside: no joint counts", 197, 6, L"RAHMEN-S2", L"2B", 1, 3, L"2B", 1, 1, {{30404, lIn}}, {}},
        {"the next bar is no frame (low bits 2)", 197, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 2, {{30404, lIn}}, {}},
        {"J's bar has low bits 1", 197, 6, L"RAHMEN-S2", L"2B", 2, 1, L"2B", 1, 1, {{30404, lIn}}, {}},
        {"use case 196 examines side 4", 196, 4, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {105}},
        {"use case 196, joints on side 6", 196, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {}, true},
        {"use case 197, joints on side 4", 197, 4, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {}, true},
        {"use case 198", 198, 6, L"RAHMEN-S2", L"2B", 2, 3, L"2B", 1, 1, {{30373, lIn}}, {}, true},
    };
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(c.lUseCase, 4000.0, c.pszFrame, 40);
        // The order matters: index 0 is J, whose position ends up in the macros, and index 1 is
        // the neighbour it is compared with.
        bar.Joint(c.lJointSide, 2, 1234.56, 300).Joint(c.lJointSide, 2, 1300.0, 300);
        MakeVent(bar, 0, 10, c.pszType, c.lRail, c.lLowBits);
        MakeVent(bar, 1, 11, c.pszNextType, c.lNextRail, c.lNextLowBits);
        CPbzFittingPart gasket(1);
        gasket.SetFittingPartCode(31706);
        CPbzWorking* pWorking = AddGasket(bar, gasket);
        CDoorWorkingPeer door(bar.Piece());
        const std::vector<long> vctTemplate = {105, 112};
        CTVector<CTarmexMacro> vctMacros;
        // Macro i belongs to row i, so a case with one row gets just macro 105 and one with two
        // rows gets 105 and 112.
        for (size_t i = 0; i < c.vctRows.size(); ++i)
            vctMacros.push_back(Macro(vctTemplate[i], {{1, 1}, {2, 22}}));
        door.SetMacros(vctMacros);
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        // The rows are added in table order, which pairs them with the macros. Each row object
        // ends with its pass, so SetExInfo must have taken its values by then.
        for (const auto& [lInstall, lDirection] : c.vctRows) {
            CPbzWorkArticleData row;
            row.SetInstallationType(lInstall);
            row.SetOpeningDirection(lDirection);
            helper.SetExInfo(&row);
        }
        helper.SetMacros();
        const CTVector<CTarmexMacro>& vctAfter = door.GetMacros();
        // Two outcomes must be kept apart: no joint on the examined side leaves the template as it
        // was, with mass 1 still 1, while examined joints without a match leave an empty list.
        if (c.bUntouched) {
            ASSERT_EQ(vctAfter.size(), vctMacros.size()) << c.pszCase;
            EXPECT_EQ(vctAfter[0].GetMasses().at(1), 1) << c.pszCase;
            continue;
        }
        std::vector<long> vctNumbers;
        for (const CTarmexMacro& macro : vctAfter) {
            vctNumbers.push_back(macro.GetMakroNr());
            // Mass 1 is J's position 1234.56 times ten without the fraction, and mass 2 still has
            // the template's 22.
            EXPECT_EQ(macro.GetMasses(), (std::map<long, long>{{1, 12345}, {2, 22}})) << c.pszCase;
        }
        EXPECT_EQ(vctNumbers, c.vctMacroNumbers) << c.pszCase;
    }
}

// Use case 300 and system 228 must both apply for the rotation rule; with 299 or with system 40
// the joint decides.
TEST_F(SlidingRulesTest, TheWeatherBarTurnsByRotationOrByItsFirstJoint)
{
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lSystem;
        long lRotation;
        long lJointSide; // 0: no joint
        long lJoinedUseCase;
        bool bFrontBack;
        bool bLeftRight;
        bool bStartEnd;
    };
    // "300 of 228, rotation 3" has a joint that would change start and end under the joint rule,
    // and it must have no effect. "300 of 40" is the reverse: rotation 2 would change front and
    // back, but the joined 8 on side 2 changes start and end. For a joined 201, side and rotation
    // must fit together: 4 with 2, or 6 with 7.
    const SCase aCases[] = {{"300 of 228, rotation 2", 300, 228, 2, 0, 0, true, false, false},
                            {"300 of 228, rotation 7", 300, 228, 7, 0, 0, true, true, false},
                            {"300 of 228, rotation 5", 300, 228, 5, 0, 0, false, true, false},
                            {"300 of 228, rotation 3", 300, 228, 3, 2, 8, false, false, false},
                            {"300 of 40: by the joint", 300, 40, 2, 2, 8, false, false, true},
                            {"299 of 228: by the joint", 299, 228, 7, 4, 201, false, false, false},
                            {"joined 201 on side 4, rotation 2", 8, 40, 2, 4, 201, true, false, false},
                            {"joined 201 on side 6, rotation 7", 8, 40, 7, 6, 201, true, false, false},
                            {"joined 201 on side 4, rotation 7", 8, 40, 7, 4, 201, false, false, false},
                            {"joined 201 on side 6, rotation 2", 8, 40, 2, 6, 201, false, false, false},
                            {"joined 201 on side 2", 8, 40, 2, 2, 201, false, false, false},
                            {"joined 8 on side 2", 8, 40, 2, 2, 8, false, false, true},
                            {"joined 8 on side 4", 8, 40, 2, 4, 8, false, false, false},
                            {"no joint", 8, 40, 2, 0, 0, false, false, false}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(c.lUseCase, 2000.0, L"480010", c.lSystem);
        bar.Piece()->SetProfileRotation(static_cast<PBZ::EPrRotation>(c.lRotation));
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(84), PBZ::eSideLeft));
        // The joint is both added to the bar and set as the working's connection. With side 0
        // neither happens, which covers a working without a joint.
        if (c.lJointSide != 0) {
            bar.Joint(c.lJointSide, 2, 100.0, c.lJoinedUseCase);
            pWorking->SetConnection(bar.GetJoint(0));
        }
        CDoorWorkingPeer door(bar.Piece());
        // True is expected in all cases, also where nothing turns, so the three flags below are
        // the real check.
        EXPECT_TRUE(CTarmexWeatherBarHelper(pWorking, bar.Piece(), &door).SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.pszCase;
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.pszCase;
        EXPECT_EQ(door.StartEnd(), c.bStartEnd) << c.pszCase;
    }
}
