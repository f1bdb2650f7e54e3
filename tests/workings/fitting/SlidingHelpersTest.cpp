// The sliding-system helpers: the vent location of a sliding opening, the centre gasket's refusal, key,
// side change and macros per row and joint, the weather bar's key and side changes, and the magnetic
// switch's position.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pam/PamCacheManager.h"
#include "pam/PamComponentLoader.h"
#include "pam/PamProfile.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexCentreGasketForSlidingSystemsHelper.h"
#include "workings/fitting/TarmexMagneticSwitchHelper.h"
#include "workings/fitting/TarmexWeatherBarHelper.h"

namespace {

// Checks the vent location, centre gasket, weather bar and magnetic switch helpers against tables
// of cases. Cases set up a bar and usually a working with its fitting part, hand them to a helper
// and compare the search key, the side changes or the macros that come out. The tests lean on two
// things the constructor puts into shared objects: the ventRailNo lookup, which turns a vent's
// side indicator into its rail, and frame profiles that carry a slide type. The destructor resets
// the profile cache and the component loader, so that these profiles do not reach the next test.
class SlidingHelpersTest : public CDoorHelperTest
{
protected:
    SlidingHelpersTest()
    {
        // A vent runs on the rail of its side indicator.
        CPbzLookupTable rails;
        // The first two key columns stay open and the third holds the side indicator as text, so
        // side indicator 2 gives rail "2". There is no row for 4; the "3E" case on rail 4 uses
        // that gap and expects the fallback 30407.
        for (const wchar_t* pszRail : {L"1", L"2", L"3"})
            rails.AddRow({{std::nullopt, std::nullopt, CString(pszRail)}, CString(pszRail)});
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"ventRailNo", rails);
        // The frames RAHMEN-S<n> have slide type n.
        for (const auto& [pszArticle, lSlideType] : {std::pair{L"RAHMEN-S0", 0L}, {L"RAHMEN-S2", 2L}, {L"RAHMEN-S3", 3L}}) {
            // The gasket helper finds the slide type through the frame's article. It decides the
            // front/back change and which lookup row makes a macro at a joint. An article that is
            // not added, such as RAHMEN-X, has no slide type to find.
            CPamProfile frame(pszArticle);
            CEavAttrList measures;
            measures.AddLong(L"lSlideTypOuterFrame", lSlideType);
            frame.SetMeasures(measures);
            CPamCacheManager::GetObjectW()->AddProfile(frame);
        }
    }
    ~SlidingHelpersTest() override
    {
        // Both objects are reached through a static accessor and outlive the fixture. Without the
        // reset, the frames added here and the profiles single tests add, such as NS-0, could
        // still be found by tests that run later in the same process.
        CPamCacheManager::GetObjectW()->Reset();
        CPamComponentLoader::GetObjectW()->Reset();
    }

    // A vent profile of a sliding field of this opening type on the rail lRail.
    CPbzWorkPiece* Vent(CTestBarBuilder& bar, const wchar_t* pszType, long lRail, long lUseCase = 300, long lProfileType = 500)
    {
        // The field ID is 10 plus the number of vents made so far in this test, so the first vent
        // gets 10 and the second 11, even on a new builder. This line and the next both compute it
        // from the vector's size, so the push_back has to stay after them.
        bar.Field(static_cast<long>(m_vctFields.size()) + 10, 0);
        CPbzField* pField = bar.GetField(static_cast<long>(m_vctFields.size()) + 10);
        m_vctFields.push_back(pField);
        pField->SetOpeningType(pszType, 0);
        // Here the bar itself plays the vent, while MakeVent turns a bar joined to it into one.
        // The use case is written to the piece again, so callers pass the same value they gave the
        // builder.
        CPbzWorkPiece* pVent = bar.Piece();
        pVent->SetField(pField);
        pVent->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        pVent->SetProfileType(lProfileType);
        pVent->SetSideIndicator(lRail);
        return pVent;
    }

    // The i-th joined bar of the builder becomes a vent of a field of its own: opening type, rail and
    // position code.
    static void MakeVent(CTestBarBuilder& bar, long i, long lFieldID, const wchar_t* pszType, long lRail, long lPositionCode)
    {
        // The caller picks the field ID. Two vents of one bar need different IDs, 10 and 11 in the
        // joint test, to have opening types of their own. The joint with index i must have been
        // added before, as its bar is fetched below.
        bar.Field(lFieldID, 0);
        CPbzField* pField = bar.GetField(lFieldID);
        pField->SetOpeningType(pszType, 0);
        CPbzWorkPiece* pVent = bar.GetJoined(i);
        pVent->SetField(pField);
        pVent->SetUseCase(static_cast<PamUseCase::EUseCase>(300));
        pVent->SetSideIndicator(lRail);
        pVent->SetPositionCode(lPositionCode);
    }

    // The unique_ptr hands the working to the bar, so the returned pointer is good as long as the
    // bar keeps the working. The part is passed by address and stays with the caller, who has to
    // keep it alive while a helper works with it.
    static CPbzWorking* AddGasket(CTestBarBuilder& bar, CPbzFittingPart& part)
    {
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(306), PBZ::eSideLeft));
        pWorking->SetFittingPart(&part);
        return pWorking;
    }

    // Its size supplies the next field ID in Vent; the pointers themselves are not read again.
    std::vector<CPbzField*> m_vctFields;
};

} // namespace

// The location follows from the opening type, the rail and, for use case 299, the profile type.
// Rail 1 gives 30374. In "2A", "2B" and "2D" rail 2 gives 30373; in "3E" rail 2 is the middle one
// with 30351, and rail 3 gives 30373. What fits no rule ends at 30407.
TEST_F(SlidingHelpersTest, AVentsLocationFollowsItsRailInTwoAndThreeRailOpenings)
{
    struct SCase
    {
        const wchar_t* pszType;
        long lRail;
        long lUseCase;
        long lProfileType;
        long lExpected;
    };
    // With "2B" on rail 2, use case 300 gives 30373, while 299 gives it for profile types 903, 921
    // and 1023 but not for 500 or 922. Rail 3 has a row in the lookup but no place in a two-rail
    // opening, so "2B" on rail 3 gives 30407. The suffixes ".2" and "/1" change nothing: "2A/1.2"
    // on rail 2 gives 30373, as "2B" does.
    const SCase aCases[] = {{L"2B", 2, 300, 500, 30373},    {L"2B", 2, 299, 500, 30407},    {L"2B", 2, 299, 921, 30373},
                            {L"2B", 2, 299, 903, 30373},    {L"2B", 2, 299, 1023, 30373},   {L"2B", 2, 299, 922, 30407},
                            {L"2B", 3, 300, 500, 30407},    {L"2B", 1, 300, 500, 30374},    {L"3E", 1, 300, 500, 30374},
                            {L"3E", 2, 300, 500, 30351},    {L"3E", 3, 300, 500, 30373},    {L"3E", 4, 300, 500, 30407},
                            {L"3F", 1, 300, 500, 30374},    {L"3F", 2, 300, 500, 30351},    {L"3E.2", 3, 300, 500, 30373},
                            {L"3E/1", 2, 300, 500, 30351},  {L"3E/1.2", 1, 300, 500, 30374}, {L"2A", 1, 300, 500, 30374},
                            {L"2A.2", 2, 300, 500, 30373},  {L"2A/1", 1, 300, 500, 30374},  {L"2A/1.2", 2, 300, 500, 30373},
                            {L"2D", 1, 300, 500, 30374},    {L"2D/1", 2, 300, 500, 30373},  {L"2D/1", 3, 300, 500, 30407},
                            {L"2C", 1, 300, 500, 30407},    {L"1A", 1, 300, 500, 30407}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(c.lUseCase, 2000.0, L"480010", 40);
        CPbzWorkPiece* pVent = Vent(bar, c.pszType, c.lRail, c.lUseCase, c.lProfileType);
        EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(*pVent, pVent), c.lExpected)
            << CString(c.pszType).ToUtf8() << " rail " << c.lRail << " use case " << c.lUseCase;
    }
    // A null vent and a vent without a field both lack an opening type to look at. The two calls
    // must return the fallback 30407 instead of following a null pointer.
    CPbzWorkPiece withoutField;
    withoutField.SetUseCase(static_cast<PamUseCase::EUseCase>(300));
    EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(withoutField, nullptr), 30407);
    EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(withoutField, &withoutField), 30407);
}

// A row works on the template macro at the same index, so the order of the SetExInfo calls must
// match the order of the door's macros. A macro that is made keeps its number and its other
// masses; mass 1 is replaced by a value taken from the joint's position.
TEST_F(SlidingHelpersTest, TheCentreGasketMakesOneMacroPerRowAndCountingJoint)
{
    CPamProfile frame(L"RAHMEN-S");
    CEavAttrList measures;
    measures.AddLong(L"lSlideTypOuterFrame", 2);
    frame.SetMeasures(measures);
    CPamCacheManager::GetObjectW()->AddProfile(frame);
    // For use case 196 the joints on side 4 are examined, hence the 4 in both Joint calls; 197
    // would need side 6. The joint at 1300 serves as the neighbour of the one at 1234.56 and makes
    // no macro itself, because its bar gets low bits 1.
    CTestBarBuilder bar(196, 4000.0, L"RAHMEN-S", 40);
    bar.Field(1, 0).Joint(4, 2, 1234.56, 300).Joint(4, 2, 1300.0, 300);
    // The joint's vent (low bits 3) runs on rail 2 of a "2B" (30373); the next vent (low bits 1) on rail 1.
    for (const auto& [i, lRail, lCode] : {std::tuple{0L, 2L, 3L}, {1L, 1L, 1L}}) {
        // Both vents share field 1, so just the rail tells their locations apart: rail 2 gives
        // 30373 and rail 1 gives 30374. With equal locations the joint would not count.
        CPbzWorkPiece* pVent = bar.GetJoined(i);
        bar.GetField(1)->SetOpeningType(L"2B", 0);
        pVent->SetField(bar.GetField(1));
        pVent->SetProfileType(500);
        pVent->SetSideIndicator(lRail);
        pVent->SetPositionCode(lCode);
    }
    CPbzFittingPart gasket(1);
    gasket.SetFittingPartCode(31706);
    CPbzWorking* pWorking = bar.Piece()->AddWorking(
        std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(306), PBZ::eSideLeft));
    pWorking->SetFittingPart(&gasket);

    struct SCase
    {
        std::vector<long> vctInstallTypes;
        size_t nMacros;
    };
    // 30404 and 30373 both make a macro (slide type 2); 30374 does not.
    const SCase aCases[] = {{{30404, 30373}, 2}, {{30374, 30373}, 1}};
    for (const SCase& c : aCases) {
        // Door and helper are new for each case: SetMacros changes the door's macros, and the
        // helper collects rows over its SetExInfo calls, so leftovers from the first case would
        // shift the pairing of rows and macros in the second.
        CDoorWorkingPeer door(bar.Piece());
        // Mass 1 starts at 1 so that a replaced value shows. Masses 2 and 3 have values of their
        // own to prove that they come through unchanged.
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 1}, {2, 22}}), Macro(112, {{1, 1}, {3, 33}})};
        door.SetMacros(vctMacros);
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        for (long lInstall : c.vctInstallTypes) {
            // The row is destroyed at the end of each pass, before SetMacros runs, so the test
            // relies on SetExInfo taking over the values it needs during the call.
            CPbzWorkArticleData row;
            row.SetInstallationType(lInstall);
            row.SetOpeningDirection(30400);
            helper.SetExInfo(&row);
        }
        helper.SetMacros();
        const CTVector<CTarmexMacro>& vctAfter = door.GetMacros();
        // This is an ASSERT because the checks below index the vector; a wrong count ends the test
        // here.
        ASSERT_EQ(vctAfter.size(), c.nMacros);
        // The expected 12345 is 1234.56 times ten with the fraction cut off; rounding would give
        // 12346.
        for (const CTarmexMacro& macro : vctAfter)
            EXPECT_EQ(macro.GetMasses().at(1), 12345);
        if (c.nMacros == 2) {
            EXPECT_EQ(vctAfter[0].GetMakroNr(), 105);
            EXPECT_EQ(vctAfter[0].GetMasses().at(2), 22);
            EXPECT_EQ(vctAfter[1].GetMakroNr(), 112);
            EXPECT_EQ(vctAfter[1].GetMasses().at(3), 33);
        }
    }

    // Rows but no counting joint: no macros. Rows without a lookup of this working: as made.
    bar.GetJoined(1)->SetPositionCode(3);
    // With low bits 3 on the second vent, the first joint loses the neighbour with low bits 1 that
    // it needs, and the second joint has no joint after it. So neither counts.
    CDoorWorkingPeer door(bar.Piece());
    CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 1}})};
    door.SetMacros(vctMacros);
    CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
    // No row has been given yet, so the helper leaves the macro alone. Once a row is added, the
    // same call empties the list, because joints are then examined and none of them counts.
    helper.SetMacros();
    EXPECT_EQ(door.GetMacros().size(), 1u);
    CPbzWorkArticleData row;
    row.SetInstallationType(30404);
    helper.SetExInfo(&row);
    helper.SetMacros();
    EXPECT_TRUE(door.GetMacros().empty());
}

// The installation type in the part's info is kept when it fits the vent's location: 30353 goes
// with rail 1 of a "2B", 30352 with rail 2. A mismatch or a missing value becomes 30404. The key's
// profile is the article itself for the listed articles and the text "30404" for the others.
TEST_F(SlidingHelpersTest, TheWeatherBarKeysByTheVentsLocationAndTheListedProfiles)
{
    // NS-0 is a profile marked no standard profile, ST-0 one marked standard.
    for (const auto& [pszArticle, bStandard] : {std::pair{L"NS-0", false}, {L"ST-0", true}}) {
        CPamProfile profile(pszArticle);
        CEavAttrList measures;
        measures.AddBool(L"bIsStandard", bStandard);
        profile.SetMeasures(measures);
        CPamCacheManager::GetObjectW()->AddProfile(profile);
    }
    struct SCase
    {
        const wchar_t* pszArticle;
        long lRail;
        long lGiven; // the part's "InstallationType", 0: none
        long lInstall;
        const wchar_t* pszProfile;
        long lProfileType = 500;
        long lCode = 31662;
    };
    // Article 864290 with profile type 921 falls back to 30404 although rail 1 and 30353 fit. An
    // unlisted article keeps the given type if it is marked no standard profile and has profile
    // type 900, as NS-0 shows on both rails. Profile type 901, the standard ST-0, and 480010,
    // which this test does not add to the cache, give 30404. With code 31663 the installation type
    // stays 0.
    const SCase aCases[] = {{L"864290", 1, 30353, 30353, L"864290"},       {L"864290", 2, 30352, 30352, L"864290"},
                            {L"864290", 2, 30353, 30404, L"864290"},       {L"864290", 1, 30352, 30404, L"864290"},
                            {L"864290", 1, 0, 30404, L"864290"},           {L"864317", 1, 30353, 30353, L"864317"},
                            {L"864751", 1, 30353, 30353, L"864751"},       {L"864782", 2, 30352, 30352, L"864782"},
                            {L"864303", 1, 30353, 30353, L"864303"},       {L"864766", 2, 30352, 30352, L"864766"},
                            {L"829068", 1, 30353, 30353, L"829068"},       {L"864290", 1, 30353, 30404, L"864290", 921},
                            {L"480010", 1, 30353, 30404, L"30404"},        {L"NS-0", 1, 30353, 30404, L"30404"},
                            {L"NS-0", 1, 30353, 30353, L"30404", 900},     {L"NS-0", 2, 30352, 30352, L"30404", 900},
                            {L"NS-0", 1, 30353, 30404, L"30404", 901},     {L"480010", 1, 30353, 30404, L"30404", 900},
                            {L"ST-0", 1, 30353, 30404, L"30404", 900},     {L"864290", 1, 30353, 0, L"30404", 500, 31663}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(300, 2000.0, c.pszArticle, 40);
        CPbzWorkPiece* pVent = Vent(bar, L"2B", c.lRail, 300, c.lProfileType);
        CPbzFittingPart part(1);
        part.SetFittingPartCode(c.lCode);
        CEavAttrList info;
        // For 0 the entry is left out of the info, so the case covers a missing value and not a
        // stored zero.
        if (c.lGiven != 0)
            info.AddLong(L"InstallationType", c.lGiven);
        part.SetInfo(info);
        CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(84), PBZ::eSideLeft);
        working.SetFittingPart(&part);
        CPbzWorkArticleData key;
        // The door argument is null because the key is built from the working and the vent alone.
        CTarmexWeatherBarHelper(&working, pVent, nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetInstallationType(), c.lInstall)
            << CString(c.pszArticle).ToUtf8() << " rail " << c.lRail << " given " << c.lGiven << " type " << c.lProfileType;
        EXPECT_EQ(key.GetProfile(), CString(c.pszProfile)) << CString(c.pszArticle).ToUtf8();
    }
}

// Fold-sliding comes before the opening type, the house door after it. With low bits 1, kind 7
// turns the 30374 of "2A" into 31111, while kind 8 leaves it at 30374. "Dreh" is no sliding type
// and gets 30353 from kind 8, otherwise 31111.
TEST_F(SlidingHelpersTest, TheMagneticSwitchTakesItsPositionFromTheOpeningTypeAndTheBarsSide)
{
    // Kind 7 opens fold-sliding, kind 8 is a house door.
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.SetKindFamily(L"FoldSlidingOpening", {7});
    data.SetKindFamily(L"HouseDoor", {8});
    long lID = 600;
    // The types get the IDs 600 to 612 and are registered as sliding openings. "Dreh" is not among
    // them.
    for (const wchar_t* pszType : {L"3E.2", L"3E/1", L"3E/1.2", L"2A.2", L"2A/1", L"2A/1.2", L"1A", L"1A.2", L"1B", L"3F", L"2D/1", L"2C", L"1D"})
        data.AddOpeningType({lID++, pszType, {L"SlidingOpening"}});
    struct SCase
    {
        const wchar_t* pszType;
        long lLowBits;
        long lExpected;
        long lKind = 0;
    };
    // For "2A" the low bits pick the position: 1 gives 30374, 3 gives 30373 and 2 gives 31111.
    // "2D" gives 30374 for 1 as well as for 3. Sliding types without a rule of their own, such as
    // "3F", "2C" and "2D/1", give 31111, the same as "Dreh" without a kind.
    const SCase aCases[] = {{L"2A", 2, 31111},       {L"2A", 1, 30374},       {L"2A", 3, 30373},      {L"3E", 1, 30374},
                            {L"3E.2", 3, 30373},     {L"3E/1", 2, 31111},     {L"3E/1.2", 1, 30374},  {L"2A.2", 1, 30373},
                            {L"2A/1", 3, 30373},     {L"2A/1.2", 2, 30373},   {L"2B", 2, 30373},      {L"1A", 1, 30373},
                            {L"1A.2", 1, 30373},     {L"1B", 3, 30373},       {L"2D", 1, 30374},      {L"2D", 3, 30374},
                            {L"3F", 1, 31111},       {L"2D/1", 1, 31111},     {L"2C", 3, 31111},      {L"1D", 1, 31111},
                            {L"Dreh", 1, 31111},     {L"Dreh", 1, 30353, 8},  {L"2A", 1, 31111, 7},   {L"Dreh", 1, 31111, 7},
                            {L"2A", 1, 30374, 8}};
    for (const SCase& c : aCases) {
        // The fixture's leaf and bar are shared by all cases, so type, kind and low bits are set
        // anew in each pass. Leaving out the kind when it is 0 would carry the 7 or 8 of an
        // earlier case into the next one.
        m_pLeaf->SetOpeningType(c.pszType, 0);
        m_pLeaf->SetOpeningKind(c.lKind);
        m_bar.Piece()->SetPositionCode(c.lLowBits);
        CPbzWorkArticleData key;
        CTarmexMagneticSwitchHelper(AddWorking(100, AddPart(63)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetPosition(), c.lExpected) << CString(c.pszType).ToUtf8() << " " << c.lLowBits << " kind " << c.lKind;
    }
    // A working without field leaves the key's position alone.
    CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(63), PBZ::eSideLeft);
    CPbzWorkArticleData key;
    // No rule yields 12345, so a position that was overwritten would show.
    key.SetPosition(12345);
    CTarmexMagneticSwitchHelper(&working, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetPosition(), 12345);
}

// Init refuses the pair of system 238 and use case 197; either value with another partner is
// accepted. The side change and the key are requested even after a refusal, and their results do
// not depend on what Init returned.
TEST_F(SlidingHelpersTest, TheCentreGasketsRefusalKeyAndSideChange)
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
    // Front and back change for a frame of slide type 3, but not in system 238, as the first two
    // cases show. The last case changes sides although code 31707 gets no key, so the side change
    // does not look at the part's code.
    const SCase aCases[] = {{238, 197, L"RAHMEN-S3", 31706, false, false, true}, {238, 196, L"RAHMEN-S3", 31706, true, false, true},
                            {40, 197, L"RAHMEN-S3", 31706, true, true, true},    {40, 197, L"RAHMEN-S2", 31706, true, false, true},
                            {40, 197, L"RAHMEN-X", 31706, true, false, true},    {40, 196, L"RAHMEN-S3", 31707, true, true, false}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(c.lUseCase, 2000.0, c.pszArticle, c.lSystem);
        CPbzFittingPart gasket(1);
        gasket.SetFittingPartCode(c.lCode);
        gasket.SetArticle(L"DICHTUNG");
        CPbzWorking* pWorking = AddGasket(bar, gasket);
        // 198 differs from the bars' 196 and 197, so the check below shows that the key's use case
        // comes from the working and not from the bar.
        pWorking->SetPbzUseCase(198);
        CDoorWorkingPeer door(bar.Piece());
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        EXPECT_EQ(helper.Init(), c.bInit) << c.lSystem << "/" << c.lUseCase;
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.lSystem << "/" << CString(c.pszArticle).ToUtf8();
        CPbzWorkArticleData key;
        // Both start values differ from 30404. Code 31706 must overwrite them, and code 31707 must
        // leave them as they are.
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

// A joint counts if its own bar has low bits 3, the bar at the next joint has low bits 1 and the
// two vents have different locations. Slide type, installation type and opening direction then
// decide whether a row makes a macro. The bar's use case picks the examined side: 4 for 196 and 6
// for 197.
TEST_F(SlidingHelpersTest, TheCentreGasketsJointMakesAMacroByLocationSlideTypeAndRow)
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
    // The direction matters for slide type 3 and for 30351 beside 30374: there a row with the
    // right installation type makes a macro with 30400 and none with 31711.
    const long lIn = 30400;
    const long lOut = 31711;
    // In "two rows" J lies at 30373 and its neighbour at 30374. With slide type 2 the row 30374
    // fails, which drops macro 105, and the row 30373 passes, which keeps 112. An empty number
    // list without bUntouched means that joints were examined and the template was cleared; with
    // bUntouched there was no joint to examine, and the template stays.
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
        bar.Joint(c.lJointSide, 2, 1234.56, 300).Joint(c.lJointSide, 2, 1300.0, 300);
        // Separate fields let J and its neighbour differ in opening type, which the case pairing
        // "1A" with "2B" needs.
        MakeVent(bar, 0, 10, c.pszType, c.lRail, c.lLowBits);
        MakeVent(bar, 1, 11, c.pszNextType, c.lNextRail, c.lNextLowBits);
        CPbzFittingPart gasket(1);
        gasket.SetFittingPartCode(31706);
        CPbzWorking* pWorking = AddGasket(bar, gasket);
        CDoorWorkingPeer door(bar.Piece());
        const std::vector<long> vctTemplate = {105, 112};
        CTVector<CTarmexMacro> vctMacros;
        // There is one macro per row, and vctTemplate holds two numbers, so a case can have at
        // most two rows.
        for (size_t i = 0; i < c.vctRows.size(); ++i)
            vctMacros.push_back(Macro(vctTemplate[i], {{1, 1}, {2, 22}}));
        door.SetMacros(vctMacros);
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        for (const auto& [lInstall, lDirection] : c.vctRows) {
            CPbzWorkArticleData row;
            row.SetInstallationType(lInstall);
            row.SetOpeningDirection(lDirection);
            helper.SetExInfo(&row);
        }
        helper.SetMacros();
        const CTVector<CTarmexMacro>& vctAfter = door.GetMacros();
        // In an untouched template mass 1 is still 1 and not 12345. The ASSERT protects the access
        // to index 0, and the continue skips the number check, as these cases leave their list
        // empty.
        if (c.bUntouched) {
            ASSERT_EQ(vctAfter.size(), vctMacros.size()) << c.pszCase;
            EXPECT_EQ(vctAfter[0].GetMasses().at(1), 1) << c.pszCase;
            continue;
        }
        std::vector<long> vctNumbers;
        for (const CTarmexMacro& macro : vctAfter) {
            vctNumbers.push_back(macro.GetMakroNr());
            // Comparing the whole map also shows that no mass was added or lost.
            EXPECT_EQ(macro.GetMasses(), (std::map<long, long>{{1, 12345}, {2, 22}})) << c.pszCase;
        }
        EXPECT_EQ(vctNumbers, c.vctMacroNumbers) << c.pszCase;
    }
}

// A bar of use case 300 in system 228 turns by its profile rotation and ignores the joint. For
// other bars the joint's side and the joined bar's use case decide.
TEST_F(SlidingHelpersTest, TheWeatherBarTurnsByRotationOrByItsFirstJoint)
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
    // By rotation, 2 changes front and back, 5 left and right, 7 both and 3 nothing. By joint, a
    // joined 201 changes front and back on side 4 with rotation 2 or on side 6 with rotation 7,
    // and a joined 8 changes start and end on side 2. "299 of 228" has rotation 7 on side 4, so
    // nothing changes, whereas the rotation rule would change two pairs.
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
        // For side 0 the working gets no connection. The helper has to cope with that and, outside
        // the rotation rule, change nothing.
        if (c.lJointSide != 0) {
            bar.Joint(c.lJointSide, 2, 100.0, c.lJoinedUseCase);
            pWorking->SetConnection(bar.GetJoint(0));
        }
        CDoorWorkingPeer door(bar.Piece());
        // The call returns true even when no side changes, so the result has to be read from the
        // door's three flags.
        EXPECT_TRUE(CTarmexWeatherBarHelper(pWorking, bar.Piece(), &door).SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.pszCase;
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.pszCase;
        EXPECT_EQ(door.StartEnd(), c.bStartEnd) << c.pszCase;
    }
}
