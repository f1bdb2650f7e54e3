// The sliding-system helpers: the vent location of a sliding opening, the centre gasket's macros per
// row and joint, the weather bar's key and the magnetic switch's position.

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

class SlidingHelpersTest : public CDoorHelperTest
{
protected:
    SlidingHelpersTest()
    {
        // A vent runs on the rail of its side indicator.
        CPbzLookupTable rails;
        for (const wchar_t* pszRail : {L"1", L"2", L"3"})
            rails.AddRow({{std::nullopt, std::nullopt, CString(pszRail)}, CString(pszRail)});
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetLookup(L"ventRailNo", rails);
    }
    ~SlidingHelpersTest() override
    {
        CPamCacheManager::GetObjectW()->Reset();
        CPamComponentLoader::GetObjectW()->Reset();
    }

    // A vent profile of a sliding field of this opening type on the rail lRail.
    CPbzWorkPiece* Vent(CTestBarBuilder& bar, const wchar_t* pszType, long lRail, long lUseCase = 300, long lProfileType = 500)
    {
        bar.Field(static_cast<long>(m_vctFields.size()) + 10, 0);
        CPbzField* pField = bar.GetField(static_cast<long>(m_vctFields.size()) + 10);
        m_vctFields.push_back(pField);
        pField->SetOpeningType(pszType, 0);
        CPbzWorkPiece* pVent = bar.Piece();
        pVent->SetField(pField);
        pVent->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
        pVent->SetProfileType(lProfileType);
        pVent->SetSideIndicator(lRail);
        return pVent;
    }

    std::vector<CPbzField*> m_vctFields;
};

} // namespace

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
        EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(Vent(bar, c.pszType, c.lRail, c.lUseCase, c.lProfileType)),
                  c.lExpected)
            << CString(c.pszType).ToUtf8() << " rail " << c.lRail << " use case " << c.lUseCase;
    }
    EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(nullptr), 30407);
    CPbzWorkPiece withoutField;
    withoutField.SetUseCase(static_cast<PamUseCase::EUseCase>(300));
    EXPECT_EQ(CTarmexWeatherBarHelper::GetSlidingOpeningVentLocation(&withoutField), 30407);
}

TEST_F(SlidingHelpersTest, TheCentreGasketMakesOneMacroPerRowAndCountingJoint)
{
    CPamProfile frame(L"RAHMEN-S");
    CEavAttrList measures;
    measures.AddLong(L"lSlideTypOuterFrame", 2);
    frame.SetMeasures(measures);
    CPamCacheManager::GetObjectW()->AddProfile(frame);
    CTestBarBuilder bar(196, 4000.0, L"RAHMEN-S", 40);
    bar.Field(1, 0).Joint(4, 2, 1234.56, 300).Joint(4, 2, 1300.0, 300);
    // The joint's vent (low bits 3) runs on rail 2 of a "2B" (30373); the next vent (low bits 1) on rail 1.
    for (const auto& [i, lRail, lCode] : {std::tuple{0L, 2L, 3L}, {1L, 1L, 1L}}) {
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
        CDoorWorkingPeer door(bar.Piece());
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 1}, {2, 22}}), Macro(112, {{1, 1}, {3, 33}})};
        door.SetMacros(vctMacros);
        CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
        for (long lInstall : c.vctInstallTypes) {
            CPbzWorkArticleData row;
            row.SetInstallationType(lInstall);
            row.SetOpeningDirection(30400);
            helper.SetExInfo(&row);
        }
        helper.SetMacros();
        const CTVector<CTarmexMacro>& vctAfter = door.GetMacros();
        ASSERT_EQ(vctAfter.size(), c.nMacros);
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
    CDoorWorkingPeer door(bar.Piece());
    CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 1}})};
    door.SetMacros(vctMacros);
    CTarmexCentreGasketForSlidingSystemsHelper helper(pWorking, bar.Piece(), &door);
    helper.SetMacros();
    EXPECT_EQ(door.GetMacros().size(), 1u);
    CPbzWorkArticleData row;
    row.SetInstallationType(30404);
    helper.SetExInfo(&row);
    helper.SetMacros();
    EXPECT_TRUE(door.GetMacros().empty());
}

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
        if (c.lGiven != 0)
            info.AddLong(L"InstallationType", c.lGiven);
        part.SetInfo(info);
        CPbzWorking working(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(84), PBZ::eSideLeft);
        working.SetFittingPart(&part);
        CPbzWorkArticleData key;
        CTarmexWeatherBarHelper(&working, pVent, nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetInstallationType(), c.lInstall)
            << CString(c.pszArticle).ToUtf8() << " rail " << c.lRail << " given " << c.lGiven << " type " << c.lProfileType;
        EXPECT_EQ(key.GetProfile(), CString(c.pszProfile)) << CString(c.pszArticle).ToUtf8();
    }
}

TEST_F(SlidingHelpersTest, TheMagneticSwitchTakesItsPositionFromTheOpeningTypeAndTheBarsSide)
{
    // Kind 7 opens fold-sliding, kind 8 is a house door.
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.SetKindFamily(L"FoldSlidingOpening", {7});
    data.SetKindFamily(L"HouseDoor", {8});
    long lID = 600;
    for (const wchar_t* pszType : {L"3E.2", L"3E/1", L"3E/1.2", L"2A.2", L"2A/1", L"2A/1.2", L"1A", L"1A.2", L"1B", L"3F", L"2D/1", L"2C", L"1D"})
        data.AddOpeningType({lID++, pszType, {L"SlidingOpening"}});
    struct SCase
    {
        const wchar_t* pszType;
        long lLowBits;
        long lExpected;
        long lKind = 0;
    };
    const SCase aCases[] = {{L"2A", 2, 31111},       {L"2A", 1, 30374},       {L"2A", 3, 30373},      {L"3E", 1, 30374},
                            {L"3E.2", 3, 30373},     {L"3E/1", 2, 31111},     {L"3E/1.2", 1, 30374},  {L"2A.2", 1, 30373},
                            {L"2A/1", 3, 30373},     {L"2A/1.2", 2, 30373},   {L"2B", 2, 30373},      {L"1A", 1, 30373},
                            {L"1A.2", 1, 30373},     {L"1B", 3, 30373},       {L"2D", 1, 30374},      {L"2D", 3, 30374},
                            {L"3F", 1, 31111},       {L"2D/1", 1, 31111},     {L"2C", 3, 31111},      {L"1D", 1, 31111},
                            {L"Dreh", 1, 31111},     {L"Dreh", 1, 30353, 8},  {L"2A", 1, 31111, 7},   {L"Dreh", 1, 31111, 7},
                            {L"2A", 1, 30374, 8}};
    for (const SCase& c : aCases) {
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
    key.SetPosition(12345);
    CTarmexMagneticSwitchHelper(&working, m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
    EXPECT_EQ(key.GetPosition(), 12345);
}
