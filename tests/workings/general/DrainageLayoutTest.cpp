// The slot and notch layout of one drainage field: the placement schemes, the distances by use case and
// system, the rule key's drainage kind, and the notch and drainage decisions of the profile master.

#include "GeneralWorkingsFixture.h"
#include "WorkingKey.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "working/TarmexJobSummary.h"
#include "workings/general/TarmexDrainage.h"
#include "workings/general/TarmexDrainageWorking.h"
#include "workings/general/TarmexFalzNotch.h"

#include <memory>
#include <set>

namespace {

// Lays out one field directly, with the drainage parameters the test gives.
class CLayoutDrainage : public CTarmexDrainage
{
public:
    CLayoutDrainage(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, long lMaxSpacing) : CTarmexDrainage(pPiece)
    {
        m_pWorking = pWorking;
        m_lMinLength = 300;
        m_lMiddleSlotLength = 800;
        m_lMaxSpacing = lMaxSpacing;
    }
    CTVector<CTarmexMacro> Layout(double dStart, double dEnd, CPbzField* pField, long lDrainageType)
    {
        CTVector<CTarmexMacro> vctResult;
        SetWorking(dStart, dEnd, pField, lDrainageType, vctResult);
        return vctResult;
    }
};

class DrainageLayoutTest : public GeneralWorkingsTest
{
protected:
    DrainageLayoutTest() : m_working(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft)
    {
        // The outer frame's cover drainage and its rebate notch, both at their slot's place.
        AddRule(101, 1, 8, 12, L"FEBL", L"0", 310, L"AUL");
        AddRule(106, 0, 8, 12, L"Dummy", L"-1", 857, L"AOL");
    }
    CTVector<CTarmexMacro> Layout(CTestBarBuilder& bar, double dStart, double dEnd, long lDrainageType,
                                  long lMaxSpacing = 600)
    {
        Join(bar);
        CLayoutDrainage drainage(bar.Piece(), &m_working, lMaxSpacing);
        return drainage.Layout(dStart, dEnd, bar.Piece()->GetField(), lDrainageType);
    }

    CPbzWorking m_working;
};

using P = GeneralWorkingsTest::SPlaced;

// One field of the distance tables: a bar of 700 mm and a field over all of it, or with bInnerField a
// bar of 900 mm and a field from 100 to 800 (for the rows that move the field's ends); its opening
// type, code and kind, and the edge and offset the row gives.
struct SDistanceCase
{
    const char* pszRow;
    long lSystem;
    long lDrainageType;
    long lOpeningCode; // 21 inward, 41 outward
    double dEdge;
    double dOffset;
    long lOpeningType = 0; // 0 fixed glazing, 320 Pivora
    long lOpeningKind = 0; // 7 house door
    bool bOpenOut = false;
    long lProfileType = 0;
    long lUseCase = 8;
    const wchar_t* pszArticle = L"470010";
    bool bInnerField = false;
    long lLeftRebateType = 0; // 0: no rebate
    const wchar_t* pszVentFrame = nullptr; // the article of the field's vent frame, if it has one
    bool bWideEdge = false;
    bool bRebateProfile = false; // a rebate profile stands in the field
    double dFieldLength = 0.0;   // not 0: the field runs from 0 to this on the bar of 700 mm
    bool bNotchRow = true;       // the rules hold a row for the rebate notch the bar asks
};

} // namespace

// Scheme D on a fixed-glazing field of a frame: edge 75, notch offset 71.
TEST_F(DrainageLayoutTest, FrameFieldGetsEndSlotsMiddleSlotsAndTheirNotches)
{
    struct SCase
    {
        const char* pszName;
        double dEnd;
        long lMaxSpacing;
        std::vector<P> vctExpected;
    };
    const std::vector<SCase> vctCases = {
        {"2000 mm, spacing 600: four gaps", 2000.0, 600,
         {{310, 750, L"AUL"}, {857, 1460, L"AOL"}, {310, 5375, L"AUL"}, {857, 6085, L"AOL"}, {310, 10000, L"AUL"},
          {857, 10710, L"AOL"}, {310, 14625, L"AUL"}, {857, 15335, L"AOL"}, {310, 750, L"EUL"}, {857, 1460, L"EOL"}}},
        {"2000 mm, no spacing limit: one middle slot", 2000.0, 0,
         {{310, 750, L"AUL"}, {857, 1460, L"AOL"}, {310, 10000, L"AUL"}, {857, 10710, L"AOL"}, {310, 750, L"EUL"},
          {857, 1460, L"EOL"}}},
        // A middle slot only in a field longer than the middle-slot length (800 mm here).
        {"800 mm, exactly the middle-slot length: no middle slot", 800.0, 0,
         {{310, 750, L"AUL"}, {857, 1460, L"AOL"}, {310, 750, L"EUL"}, {857, 1460, L"EOL"}}},
        {"801 mm, longer than the middle-slot length: one middle slot", 801.0, 0,
         {{310, 750, L"AUL"}, {857, 1460, L"AOL"}, {310, 4005, L"AUL"}, {857, 4715, L"AOL"}, {310, 750, L"EUL"},
          {857, 1460, L"EOL"}}},
        {"400 mm: L - 2 x offset below 280, one slot in the middle", 400.0, 600,
         {{310, 2000, L"AUL"}, {857, 2710, L"AOL"}}},
        {"70 mm: shorter than the edge", 70.0, 600, {}},
    };
    for (const SCase& c : vctCases) {
        SCOPED_TRACE(c.pszName);
        CTestBarBuilder bar(8, c.dEnd);
        bar.Field(1, 0);
        EXPECT_EQ(Placed(Layout(bar, 0.0, c.dEnd, 1, c.lMaxSpacing)), c.vctExpected);
    }
}

TEST_F(DrainageLayoutTest, EndSlotIsMeasuredFromTheBarsFarEnd)
{
    // A field from 100 to 600 mm on a 2000 mm bar: the end slot lies 525 mm from the start, which is
    // 1475 mm from the far end.
    CTestBarBuilder bar(8, 2000.0);
    bar.Field(1, 0);
    const std::vector<P> vctExpected = {
        {310, 1750, L"AUL"}, {857, 2460, L"AOL"}, {310, 14750, L"EUL"}, {857, 15460, L"EOL"}};
    EXPECT_EQ(Placed(Layout(bar, 100.0, 600.0, 1)), vctExpected);
}

TEST_F(DrainageLayoutTest, DrainageKindsReachTheRuleKeyAsTheRulesKnowThem)
{
    AddRule(101, 6, 8, 12, L"FEBL", L"0", 312, L"AUL");
    {
        SCOPED_TRACE("DIN drainage uses the cover-drainage rules");
        CTestBarBuilder bar(8, 400.0);
        bar.Field(1, 0);
        EXPECT_EQ(Placed(Layout(bar, 0.0, 400.0, 3)), (std::vector<P>{{310, 2000, L"AUL"}, {857, 2710, L"AOL"}}));
    }
    {
        SCOPED_TRACE("cover drainage of a field with the cover-tube fitting is cover-tube drainage");
        CTestBarBuilder bar(8, 400.0);
        bar.Field(1, 0);
        auto pPart = std::make_unique<CPbzFittingPart>(1);
        pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(78));
        pPart->SetFittingPartCode(31725);
        bar.GetField(1)->AddFitting(bar.Project().AddFittingPart(std::move(pPart)));
        EXPECT_EQ(Placed(Layout(bar, 0.0, 400.0, 1)), (std::vector<P>{{312, 2000, L"AUL"}, {857, 2710, L"AOL"}}));
    }
}

TEST_F(DrainageLayoutTest, SlidingVentOfSystem228GetsBothDrainagesAtOnePlaceAndNoEndSlot)
{
    AddRule(101, 1, 27, 228, L"Dummy", L"-1", 310, L"AUL");
    AddRule(101, 30, 27, 228, L"Dummy", L"-1", 312, L"AUL");
    AddRule(106, 0, 27, 228, L"Dummy", L"-1", 857, L"AOL");
    CTestBarBuilder bar(201, 2000.0, L"470010", 228);
    bar.Field(1, 310, 21);
    EXPECT_EQ(Placed(Layout(bar, 100.0, 1500.0, 1)), (std::vector<P>{{310, 1000, L"AUL"}, {312, 1000, L"AUL"}}));
}

TEST_F(DrainageLayoutTest, TurnOnlyVentWithDINDrainageDrainsOnItsHingeSide)
{
    AddRule(101, 1, 27, 12, L"Dummy", L"-1", 310, L"AUL");
    struct SCase
    {
        long lOpeningCode;
        std::vector<P> vctExpected;
    };
    const SCase aCases[] = {
        {21, {{310, 825, L"AUL"}}}, // DIN right: the start slot only
        {22, {{310, 825, L"EUL"}}}, // DIN left: the end slot only
        {23, {}},                   // neither
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lOpeningCode);
        CTestBarBuilder bar(27, 1000.0);
        bar.Field(1, 310, c.lOpeningCode);
        EXPECT_EQ(Placed(Layout(bar, 0.0, 1000.0, 3)), c.vctExpected);
    }
    {
        SCOPED_TRACE("a tilt vent drains like cover drainage: start, middle and end slot");
        CTestBarBuilder bar(27, 1000.0);
        bar.Field(1, 300, 21);
        EXPECT_EQ(Placed(Layout(bar, 0.0, 1000.0, 3)),
                  (std::vector<P>{{310, 825, L"AUL"}, {310, 5000, L"AUL"}, {310, 825, L"EUL"}}));
    }
}

// A bar naming fabrication data the host data lack is noted only where its field's layout read the
// parameters: a turn-only vent's DIN slots and a sliding vent's (use case 201) stand at fixed distances,
// as does the one slot of a frame field too short for two.
TEST_F(DrainageLayoutTest, MissingFabricationDataAreNotedOnlyWhereTheLayoutReadThem)
{
    AddRule(101, 1, 27, 12, L"Dummy", L"-1", 310, L"AUL");
    struct SCase
    {
        const char* pszName;
        long lUseCase;
        long lOpeningType;
        long lDrainageType;
        double dLength;
        bool bNoted;
    };
    const SCase aCases[] = {
        {"a turn-only vent, DIN drainage", 27, 310, 3, 1000.0, false},
        {"a tilt vent, DIN drainage", 27, 300, 3, 1000.0, true},
        {"a vent, cover drainage", 27, 310, 1, 1000.0, true},
        {"a sliding vent (use case 201)", 201, 310, 1, 1000.0, false},
        {"a frame field", 8, 0, 1, 1000.0, true},
        {"a frame field too short for two slots", 8, 0, 1, 300.0, false},
    };
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        summary.Reinitialize();
        CTestBarBuilder bar(c.lUseCase, c.dLength);
        bar.Field(1, c.lOpeningType, 21);
        bar.Piece()->SetFabricationDataNo(99);
        EXPECT_FALSE(Layout(bar, 0.0, c.dLength, c.lDrainageType).empty());
        const std::string strNotes = SummaryNoteLines(*bar.Piece());
        EXPECT_EQ(strNotes.find("so the drainage lays its slots out by no parameters") != std::string::npos, c.bNoted)
            << strNotes;
    }
    summary.Reinitialize();
}

TEST_F(DrainageLayoutTest, ProfileWithSide687KeepsItsNotchesButLosesItsSlots)
{
    CTestBarBuilder bar(8, 400.0, L"470687");
    bar.Field(1, 0);
    EXPECT_EQ(Placed(Layout(bar, 0.0, 400.0, 1)), (std::vector<P>{{857, 2710, L"AOL"}}));
}

// A bar cut from a split article has the profile sides of the profile it was split from.
TEST_F(DrainageLayoutTest, SplitArticleOfAProfileWithSide687LosesItsSlotsToo)
{
    CTestBarBuilder bar(8, 400.0, L"470687-2");
    bar.Field(1, 0);
    EXPECT_EQ(Placed(Layout(bar, 0.0, 400.0, 1)), (std::vector<P>{{857, 2710, L"AOL"}}));
}

TEST_F(DrainageLayoutTest, VentFrameFittingFlagGivesTheNotchAloneWhereTheSlotWouldHaveBeen)
{
    // A change profile (use case 188, type 40, open-out) under a vent whose profile carries bit 0x100
    // of "lFittingFlags"; no drainage rule matches its key.
    CTestBarBuilder bar(188, 1000.0);
    bar.Field(1, 310, 21);
    bar.Piece()->SetProfileType(40);
    bar.Piece()->SetOpenOut(true);
    CTestBarBuilder vent(27, 1000.0, L"470188");
    bar.GetField(1)->SetVentFrame(vent.Piece());
    const std::vector<P> vctExpected = {{857, 1460, L"AOL"}, {857, 5000, L"AOL"}, {857, 1460, L"EOL"}};
    EXPECT_EQ(Placed(Layout(bar, 0.0, 1000.0, 1)), vctExpected);
}

TEST_F(DrainageLayoutTest, NoDrainageRowAndNoNotchFlagLeavesTheFieldEmpty)
{
    CTestBarBuilder bar(8, 1000.0, L"470010", 1);
    bar.Field(1, 0);
    EXPECT_TRUE(Layout(bar, 0.0, 1000.0, 1).empty());
}

TEST_F(DrainageLayoutTest, SlotOutsideTheBarIsLeftOutAndTheUserTold)
{
    // A field that reaches beyond the bar's end (system 203 widens its fields by the welt).
    AddRule(101, 1, 8, 203, L"FEBL", L"0", 310, L"AUL");
    CTestBarBuilder bar(8, 500.0, L"470010", 203);
    bar.Field(1, 310, 21);
    // Start slot at 280 mm; the middle slot at 700 mm and the end slot 620 mm before the bar's start
    // cannot be machined.
    EXPECT_EQ(Placed(Layout(bar, 200.0, 1200.0, 1)), (std::vector<P>{{310, 2800, L"AUL"}}));
    EXPECT_EQ(m_ui->GetMessages().size(), 2u);
}

// Builds the bar of a distance row, gives the drainage and the rebate notch a rule row for the keys
// the bar asks, and returns what the field gets: start slot, its notch, then the end slot and its notch
// measured from the bar's far end.
class DrainageDistanceTest : public DrainageLayoutTest
{
protected:
    std::unique_ptr<CTestBarBuilder> Bar(const SDistanceCase& c)
    {
        auto pBar = std::make_unique<CTestBarBuilder>(c.lUseCase, c.bInnerField ? 900.0 : 700.0, c.pszArticle, c.lSystem);
        pBar->Field(1, c.lOpeningType, c.lOpeningCode, c.lOpeningKind);
        pBar->Piece()->SetOpenOut(c.bOpenOut);
        pBar->Piece()->SetProfileType(c.lProfileType);
        if (c.lLeftRebateType != 0)
            pBar->Rebate(4, c.lLeftRebateType, 0.0);
        CPbzField* pField = pBar->GetField(1);
        pField->SetWideEdge(c.bWideEdge);
        if (c.pszVentFrame)
            pField->SetVentFrame(Helper(27, c.pszVentFrame));
        if (c.bRebateProfile)
            pField->SetRebateProfiles(Helper(188, L"470010"), nullptr);
        return pBar;
    }
    // A profile of the field other than the bar, living as long as the test.
    CPbzWorkPiece* Helper(long lUseCase, const wchar_t* pszArticle)
    {
        m_vctHelpers.push_back(std::make_unique<CTestBarBuilder>(lUseCase, 1000.0, pszArticle));
        return m_vctHelpers.back()->Piece();
    }
    // Rule rows for every key the cases ask, all added before the first rule lookup.
    void AddRulesFor(const std::vector<SDistanceCase>& vctCases)
    {
        for (const SDistanceCase& c : vctCases) {
            auto pBar = Bar(c);
            CAskedKey<CTarmexDrainageWorking> drainage(pBar->Piece(), pBar->Piece()->GetField());
            drainage.SetDrainageType(c.lDrainageType == 3 ? 1 : c.lDrainageType);
            drainage.SetOpeningType(c.lOpeningType);
            drainage.SetOpeningCode(c.lOpeningCode);
            drainage.SetOpeningKind(c.lOpeningKind);
            AddOnce(drainage, &m_working, 310, L"AUL");
            if (!c.bNotchRow)
                continue;
            // The notch of a pivot window keys on the mark the layout leaves in the host working.
            for (bool bPivotWindow : {false, true}) {
                CPbzWorking notchWorking(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(106), PBZ::eSideLeft);
                if (bPivotWindow) {
                    CEavAttrList info;
                    info.AddBool(L"PivotWindow", true);
                    notchWorking.SetWorkingInfo(info);
                }
                CAskedKey<CTarmexFalzNotch> notch(pBar->Piece());
                AddOnce(notch, &notchWorking, 857, L"AOL");
            }
        }
    }
    std::vector<P> Run(const SDistanceCase& c)
    {
        auto pBar = Bar(c);
        if (c.dFieldLength > 0.0)
            return Placed(Layout(*pBar, 0.0, c.dFieldLength, c.lDrainageType));
        return c.bInnerField ? Placed(Layout(*pBar, 100.0, 800.0, c.lDrainageType))
                           : Placed(Layout(*pBar, 0.0, 700.0, c.lDrainageType));
    }
    static std::vector<P> Expected(const SDistanceCase& c, bool bNotch = true)
    {
        const long lSlot = static_cast<long>(c.dEdge * 10.0);
        const long lNotch = static_cast<long>((c.dEdge + c.dOffset) * 10.0);
        if (!bNotch)
            return {{310, lSlot, L"AUL"}, {310, lSlot, L"EUL"}};
        return {{310, lSlot, L"AUL"}, {857, lNotch, L"AOL"}, {310, lSlot, L"EUL"}, {857, lNotch, L"EOL"}};
    }

private:
    template <class TWorking>
    void AddOnce(TWorking& working, CPbzWorking* pWorking, long lMacroNr, const CString& strRefPoint)
    {
        long lType = 0, lUseCase = 0, lSystem = 0;
        CString aPairs[4];
        if (!working.Ask(pWorking, lType, lUseCase, lSystem, aPairs))
            return;
        CString strKey;
        strKey.Format(L"%ld/%ld/%ld/%ld/%s/%s/%s/%s", lMacroNr, lType, lUseCase, lSystem,
                      static_cast<const wchar_t*>(aPairs[0]), static_cast<const wchar_t*>(aPairs[1]),
                      static_cast<const wchar_t*>(aPairs[2]), static_cast<const wchar_t*>(aPairs[3]));
        if (!m_setKeys.insert(std::wstring(static_cast<const wchar_t*>(strKey))).second)
            return;
        AddRule(lMacroNr == 857 ? 106 : 101, lType, lUseCase, lSystem, aPairs[0], aPairs[1], lMacroNr, strRefPoint,
                {L"0", L"1", L"2", L"3"}, aPairs[2], aPairs[3]);
    }
    std::set<std::wstring> m_setKeys;
    std::vector<std::unique_ptr<CTestBarBuilder>> m_vctHelpers;
};

// Frame bars (scheme D): the edge distance of the slots and the offset of their rebate notches by
// system, opening and drainage kind. Welts: system 17 10 mm, 18 12 mm, 31 8 mm, 8 6 mm, 203 5 mm when
// open-out.
TEST_F(DrainageDistanceTest, FrameDistancesBySystem)
{
    const std::vector<SDistanceCase> vctCases = {
        {.pszRow = "40: 80 and 71, over the whole bar", .lSystem = 40, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 80.0, .dOffset = 71.0, .bInnerField = true},
        {.pszRow = "17: 75 and 144 - W - 75", .lSystem = 17, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 59.0},
        {.pszRow = "31: 75 and 144 - W - 75", .lSystem = 31, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 61.0},
        {.pszRow = "18 inward: 75 and 144 - W - 75", .lSystem = 18, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 57.0},
        {.pszRow = "18 outward, cover drainage: 110 and 154 - W - 110", .lSystem = 18, .lDrainageType = 1,
         .lOpeningCode = 41, .dEdge = 110.0, .dOffset = 32.0},
        {.pszRow = "18 outward, open drainage: 100 and 174 - W - 100", .lSystem = 18, .lDrainageType = 2,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 62.0},
        {.pszRow = "18 outward, cover-tube drainage: 75 and 71", .lSystem = 18, .lDrainageType = 6, .lOpeningCode = 41,
         .dEdge = 75.0, .dOffset = 71.0},
        {.pszRow = "79 outward window: 50 and 0", .lSystem = 79, .lDrainageType = 1, .lOpeningCode = 41, .dEdge = 50.0,
         .dOffset = 0.0},
        {.pszRow = "79 outward house door: 75 and 71", .lSystem = 79, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 75.0, .dOffset = 71.0, .lOpeningKind = 7},
        {.pszRow = "79 inward: 75 and 71", .lSystem = 79, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 71.0},
        {.pszRow = "81 outward window: 100 and 51", .lSystem = 81, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 100.0, .dOffset = 51.0},
        {.pszRow = "166 outward window: 100 and 51", .lSystem = 166, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 100.0, .dOffset = 51.0},
        {.pszRow = "168 outward house door: 75 and 71", .lSystem = 168, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 75.0, .dOffset = 71.0, .lOpeningKind = 7},
        {.pszRow = "1 outward Pivora window, cover drainage: 65 and 0", .lSystem = 1, .lDrainageType = 1,
         .lOpeningCode = 41, .dEdge = 65.0, .dOffset = 0.0, .lOpeningType = 320},
        {.pszRow = "1 outward window, cover drainage: 110 and 40", .lSystem = 1, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 110.0, .dOffset = 40.0},
        {.pszRow = "3 outward window, cover drainage, open-out: 100 and 74", .lSystem = 3, .lDrainageType = 1,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 74.0, .bOpenOut = true},
        {.pszRow = "5 outward window, cover drainage, open-out type 40: 100 and 50", .lSystem = 5, .lDrainageType = 1,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 50.0, .bOpenOut = true, .lProfileType = 40},
        {.pszRow = "25 outward window, cover-tube drainage: 100 and 40", .lSystem = 25, .lDrainageType = 6,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 40.0},
        {.pszRow = "26 outward window, open drainage: 100 and 71", .lSystem = 26, .lDrainageType = 2,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 71.0},
        {.pszRow = "27 outward window, open drainage, open-out: 100 and 74", .lSystem = 27, .lDrainageType = 2,
         .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 74.0, .bOpenOut = true},
        {.pszRow = "28 outward window, open drainage, open-out type 40: 100 and 50", .lSystem = 28,
         .lDrainageType = 2, .lOpeningCode = 41, .dEdge = 100.0, .dOffset = 50.0, .bOpenOut = true,
         .lProfileType = 40},
        {.pszRow = "200 inward: 75 and 40", .lSystem = 200, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 40.0},
        {.pszRow = "201 outward house door: 75 and 40", .lSystem = 201, .lDrainageType = 1, .lOpeningCode = 41,
         .dEdge = 75.0, .dOffset = 40.0, .lOpeningKind = 7},
        {.pszRow = "245 inward, open-out: 75 and 74", .lSystem = 245, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 74.0, .bOpenOut = true},
        {.pszRow = "1 inward, open-out type 40: 75 and 75", .lSystem = 1, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 75.0, .bOpenOut = true, .lProfileType = 40},
        {.pszRow = "85: 75 and 131", .lSystem = 85, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 131.0},
        {.pszRow = "121: 75 and 100", .lSystem = 121, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 100.0},
        {.pszRow = "199: 75 and 66.5", .lSystem = 199, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 66.5},
        {.pszRow = "8: 75 and 140 - W - 75", .lSystem = 8, .lDrainageType = 1, .lOpeningCode = 21, .dEdge = 75.0,
         .dOffset = 59.0},
        {.pszRow = "2, cover drainage: 75 and 30.5", .lSystem = 2, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 30.5},
        {.pszRow = "52, open drainage: 75 and 71", .lSystem = 52, .lDrainageType = 2, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 71.0},
        {.pszRow = "119, use case 10, cover drainage: 75 and 0", .lSystem = 119, .lDrainageType = 1,
         .lOpeningCode = 21, .dEdge = 75.0, .dOffset = 0.0, .lUseCase = 10},
        {.pszRow = "170, use case 8, cover drainage: 75 and 71", .lSystem = 170, .lDrainageType = 1,
         .lOpeningCode = 21, .dEdge = 75.0, .dOffset = 71.0},
        {.pszRow = "170, use case 10, cover drainage: 75 and 0", .lSystem = 170, .lDrainageType = 1,
         .lOpeningCode = 21, .dEdge = 75.0, .dOffset = 0.0, .lUseCase = 10},
        {.pszRow = "219: 75 and 0, the notch at the slot", .lSystem = 219, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 0.0},
        {.pszRow = "203: 80 and 0 on a field widened by the welt", .lSystem = 203, .lDrainageType = 1,
         .lOpeningCode = 21, .dEdge = 75.0, .dOffset = 0.0, .bOpenOut = true},
        {.pszRow = "any other system: 75 and 71", .lSystem = 93, .lDrainageType = 1, .lOpeningCode = 21,
         .dEdge = 75.0, .dOffset = 71.0},
    };
    AddRulesFor(vctCases);
    for (const SDistanceCase& c : vctCases) {
        SCOPED_TRACE(c.pszRow);
        EXPECT_EQ(Run(c), Expected(c));
    }
}

// An outward-opening field of system 219 gets its slots but no rebate notches.
TEST_F(DrainageDistanceTest, OutwardFieldOfSystem219HasNoNotch)
{
    const SDistanceCase c{.pszRow = "219 outward", .lSystem = 219, .lDrainageType = 1, .lOpeningCode = 41,
                          .dEdge = 75.0, .dOffset = 0.0};
    AddRulesFor({c});
    EXPECT_EQ(Run(c), Expected(c, false));
}

// Whether the slots get their rebate notches, by use case, opening, system and profile. Distances as
// the tables give them for each row.
TEST_F(DrainageDistanceTest, RebateNotchDecision)
{
    struct SNotchCase
    {
        SDistanceCase distance;
        bool bNotch;
    };
    auto Row = [](const char* pszRow, long lUseCase, long lSystem, long lOpeningType, long lOpeningCode, double dEdge,
                  double dOffset) {
        return SDistanceCase{.pszRow = pszRow, .lSystem = lSystem, .lDrainageType = 1, .lOpeningCode = lOpeningCode,
                             .dEdge = dEdge, .dOffset = dOffset, .lOpeningType = lOpeningType, .lUseCase = lUseCase};
    };
    std::vector<SNotchCase> vctCases = {
        {Row("vent, outward: notched", 27, 93, 310, 41, 82.5, 120.0), true},
        {Row("vent of system 31, profile 67, outward: none", 27, 31, 310, 41, 82.5, 120.0), false},
        {Row("vent, inward, WF system: notched", 27, 12, 310, 21, 82.5, 120.0), true},
        {Row("vent, inward, WF system 8: none", 27, 8, 310, 21, 150.0, 120.0), false},
        {Row("vent, inward, other system: none", 27, 93, 310, 21, 82.5, 120.0), false},
        {Row("door vent of system 86: notched", 31, 86, 310, 21, 82.5, 0.0), true},
        {Row("door vent of another system: none", 205, 93, 310, 21, 82.5, 0.0), false},
        {Row("frame under a fixed glazing: notched", 8, 93, 0, 21, 75.0, 71.0), true},
        {Row("frame under an outward window: notched", 8, 93, 310, 41, 75.0, 71.0), true},
        {Row("frame under an outward house door: none", 8, 93, 310, 41, 75.0, 71.0), false},
        {Row("frame under an inward window: none", 8, 93, 310, 21, 75.0, 71.0), false},
        {Row("frame with a left rebate of type 3 and no side 422: none", 8, 93, 0, 21, 75.0, 71.0), false},
        {Row("profile 54 with side 1267 under an outward window: none", 8, 93, 310, 41, 75.0, 71.0), false},
        {Row("profile 54 with side 1267 under a fixed glazing: notched", 8, 93, 0, 21, 75.0, 71.0), true},
        {Row("Ovin-like system 166, pivot window: notched", 8, 166, 330, 21, 75.0, 71.0), true},
        {Row("Ovin-like system 81, inward window: none", 8, 81, 310, 21, 75.0, 71.0), false},
    };
    vctCases[1].distance.lProfileType = 67;
    vctCases[9].distance.lOpeningKind = 7;
    vctCases[11].distance.lLeftRebateType = 3;
    vctCases[12].distance.pszArticle = L"471267";
    vctCases[12].distance.lProfileType = 54;
    vctCases[13].distance.pszArticle = L"471267";
    vctCases[13].distance.lProfileType = 54;
    // Rows with a profile, rebate or field of their own.
    auto With = [&](SDistanceCase c, bool bNotch, auto fnChange) {
        fnChange(c);
        vctCases.push_back({c, bNotch});
    };
    With(Row("door mullion under a fixed glazing: none", 8, 93, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lProfileType = 60; });
    With(Row("profile 567 with side 1267 under an outward window: none", 8, 93, 310, 41, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lProfileType = 567, c.pszArticle = L"471267"; });
    With(Row("profile 1058 with side 1267 under an outward window: none", 8, 93, 310, 41, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lProfileType = 1058, c.pszArticle = L"471267"; });
    With(Row("profile 567 without side 1267 under an outward window: notched", 8, 93, 310, 41, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.lProfileType = 567; });
    With(Row("system 219 under a fixed glazing: notched", 8, 219, 0, 21, 75.0, 0.0), true, [](SDistanceCase&) {});
    With(Row("left rebate of type 8 and no side 422: none", 8, 93, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lLeftRebateType = 8; });
    With(Row("left rebate of type 3 and side 422: notched", 8, 93, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.lLeftRebateType = 3, c.pszArticle = L"470422"; });
    With(Row("another rebate type, a rebate profile in the field: none", 8, 93, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lLeftRebateType = 1, c.bRebateProfile = true; });
    With(Row("a rebate profile in the field of a use-case-188 bar: notched", 188, 93, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.bRebateProfile = true; });
    With(Row("Ovin system, use case 230 under a fixed glazing: none", 230, 90, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase&) {});
    With(Row("Ovin-like system 167, use case 231 under an outward window: none", 231, 167, 310, 41, 75.0, 71.0),
         false, [](SDistanceCase&) {});
    With(Row("Ovin system, type 1 with side 21 under a fixed glazing: none", 8, 90, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.lProfileType = 1, c.pszArticle = L"470021"; });
    With(Row("Ovin system, transom of type 1 with side 21: notched", 10, 90, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.lProfileType = 1, c.pszArticle = L"470021"; });
    With(Row("other system, type 1 with side 21: notched", 8, 93, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.lProfileType = 1, c.pszArticle = L"470021"; });
    With(Row("Ovin system, transom under a vertical pivot window: notched", 10, 90, 330, 21, 75.0, 71.0), true,
         [](SDistanceCase&) {});
    With(Row("Ovin-like system 82, frame under a horizontal pivot window: notched", 8, 82, 340, 21, 75.0, 71.0), true,
         [](SDistanceCase&) {});
    With(Row("Ovin system, bar of use case 9 under a pivot window: none", 9, 90, 330, 21, 75.0, 71.0), false,
         [](SDistanceCase&) {});
    With(Row("wide-edge field, its vent frame with a middle slot: none", 8, 93, 0, 21, 75.0, 71.0), false,
         [](SDistanceCase& c) { c.bWideEdge = true, c.pszVentFrame = L"470MIS"; });
    With(Row("wide-edge field, its vent frame's middle slot 0.1: notched", 8, 93, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.bWideEdge = true, c.pszVentFrame = L"470MI1"; });
    With(Row("a middle slot without wide edge: notched", 8, 93, 0, 21, 75.0, 71.0), true,
         [](SDistanceCase& c) { c.pszVentFrame = L"470MIS"; });
    With(Row("wide-edge field of a vent: notched", 27, 93, 310, 41, 82.5, 120.0), true,
         [](SDistanceCase& c) { c.bWideEdge = true, c.pszVentFrame = L"470MIS"; });
    // A door vent's notch is its system's alone, whichever way its field opens.
    With(Row("door vent of use case 205, another system, outward: none", 205, 93, 310, 41, 82.5, 0.0), false,
         [](SDistanceCase&) {});
    With(Row("door vent of use case 30, system 86, outward: notched", 30, 86, 310, 41, 82.5, 0.0), true,
         [](SDistanceCase&) {});
    std::vector<SDistanceCase> vctDistances;
    for (const SNotchCase& c : vctCases)
        vctDistances.push_back(c.distance);
    AddRulesFor(vctDistances);
    for (const SNotchCase& c : vctCases) {
        SCOPED_TRACE(c.distance.pszRow);
        EXPECT_EQ(Run(c.distance), Expected(c.distance, c.bNotch));
    }
}

// Sliding vents (use case 201): a slot at the field's start and one at its end, both notched; the
// sliding systems drain at one place, without notch.
TEST_F(DrainageDistanceTest, SlidingVentSlots)
{
    struct SSlidingCase
    {
        SDistanceCase distance;
        std::vector<P> vctExpected;
    };
    auto Row = [](const char* pszRow, long lSystem) {
        return SDistanceCase{.pszRow = pszRow, .lSystem = lSystem, .lDrainageType = 1, .lOpeningCode = 21,
                             .dEdge = 0.0, .dOffset = 0.0, .lOpeningType = 310, .lUseCase = 201,
                             .bInnerField = true};
    };
    const std::vector<SSlidingCase> vctCases = {
        {Row("other system: start and end slot, 82.5 and 120", 93),
         {{310, 1825, L"AUL"}, {857, 3025, L"AOL"}, {310, 1825, L"EUL"}, {857, 3025, L"EOL"}}},
        {Row("system 219: start and end slot, 100 and 0", 219),
         {{310, 2000, L"AUL"}, {857, 2000, L"AOL"}, {310, 2000, L"EUL"}, {857, 2000, L"EOL"}}},
        {Row("system 66: one slot at the bar's start", 66), {{310, 0, L"AUL"}}},
        {Row("system 75: one slot at the bar's start", 75), {{310, 0, L"AUL"}}},
        {Row("system 228: one slot at the field's start", 228), {{310, 1000, L"AUL"}}},
        // System 228 takes neither a middle nor an end slot also where its notch finds no rule row (a Pivora
        // vent asks another notch key), over a field long enough for a middle slot: the start slot stays at
        // its edge.
        {[&] {
             SDistanceCase c = Row("system 228 without a notch row: one slot at the field's start, none at its end", 228);
             c.lProfileType = 939;
             c.bNotchRow = false;
             c.dFieldLength = 900.0; // the whole bar: long enough for a middle slot elsewhere
             return c;
         }(),
         {{310, 825, L"AUL"}}},
    };
    std::vector<SDistanceCase> vctDistances;
    for (const SSlidingCase& c : vctCases)
        vctDistances.push_back(c.distance);
    AddRulesFor(vctDistances);
    for (const SSlidingCase& c : vctCases) {
        SCOPED_TRACE(c.distance.pszRow);
        EXPECT_EQ(Run(c.distance), c.vctExpected);
    }
}

// Frame bars (scheme D) of the sliding systems under a toplight, and the Glidon window under cover
// drainage: one slot at the bar's start, without notch; other frames as usual.
TEST_F(DrainageDistanceTest, SlidingToplightFramesAndGlidonWindowsDrainOnceAtTheBarsStart)
{
    struct SRow
    {
        SDistanceCase distance;
        bool bOnce;
    };
    auto Row = [](const char* pszRow, long lUseCase, long lSystem, long lProfileType, long lDrainageType = 1,
                  const wchar_t* pszArticle = L"470010") {
        return SDistanceCase{.pszRow = pszRow, .lSystem = lSystem, .lDrainageType = lDrainageType, .lOpeningCode = 21,
                             .dEdge = 75.0, .dOffset = 71.0, .lProfileType = lProfileType, .lUseCase = lUseCase,
                             .pszArticle = pszArticle, .bInnerField = true};
    };
    const std::vector<SRow> vctRows = {
        {Row("66, toplight frame of use case 333", 333, 66, 1), true},
        {Row("67, profile 904", 8, 67, 904), true},
        {Row("75, profile 936", 8, 75, 936), true},
        {Row("228, profile 904", 8, 228, 904), true},
        {Row("228, another profile", 8, 228, 1), false},
        {Row("another system, profile 904", 8, 93, 904), false},
        {Row("another system, use case 333", 333, 93, 1), false},
        {Row("Glidon window, cover drainage", 8, 93, 1, 1, L"GLIDON"), true},
        {Row("Glidon window, open drainage", 8, 93, 1, 2, L"GLIDON"), false},
    };
    // A field too short for two slots gets one in its middle: notched, but not under a sliding toplight.
    struct SShort
    {
        SDistanceCase distance;
        bool bNotch;
    };
    std::vector<SShort> vctShort = {{Row("75, profile 936, a field of 300", 8, 75, 936), false},
                                        {Row("another system, profile 936, a field of 300", 8, 93, 936), true}};
    std::vector<SDistanceCase> vctDistances;
    for (const SRow& row : vctRows)
        vctDistances.push_back(row.distance);
    for (SShort& c : vctShort) {
        c.distance.dFieldLength = 300.0;
        vctDistances.push_back(c.distance);
    }
    AddRulesFor(vctDistances);
    for (const SShort& c : vctShort) {
        SCOPED_TRACE(c.distance.pszRow);
        EXPECT_EQ(Run(c.distance), (c.bNotch ? std::vector<P>{{310, 1500, L"AUL"}, {857, 2210, L"AOL"}}
                                             : std::vector<P>{{310, 1500, L"AUL"}}));
    }
    for (const SRow& row : vctRows) {
        SCOPED_TRACE(row.distance.pszRow);
        // The field runs from 100 to 800 of a bar of 900: as usual, slots at 175 from either end, each
        // notched 71 further on.
        const std::vector<P> vctUsual = {
            {310, 1750, L"AUL"}, {857, 2460, L"AOL"}, {310, 1750, L"EUL"}, {857, 2460, L"EOL"}};
        EXPECT_EQ(Run(row.distance), (row.bOnce ? std::vector<P>{{310, 0, L"AUL"}} : vctUsual));
    }
}

// Vent bars (scheme V, use case 359, whose slots always get their notch): the edge distance and the
// notch offset by system. System 1 has the welt 20 mm.
TEST_F(DrainageDistanceTest, VentDistancesBySystem)
{
    auto Vent = [](const char* pszRow, long lSystem, long lOpeningCode, double dEdge, double dOffset) {
        return SDistanceCase{.pszRow = pszRow, .lSystem = lSystem, .lDrainageType = 1, .lOpeningCode = lOpeningCode,
                             .dEdge = dEdge, .dOffset = dOffset, .lUseCase = 359};
    };
    std::vector<SDistanceCase> vctCases = {
        Vent("34 outward: 82.5 and 120", 34, 41, 82.5, 120.0),
        Vent("37 inward: 150 and 120", 37, 21, 150.0, 120.0),
        Vent("7: 150 and 120", 7, 21, 150.0, 120.0),
        Vent("148: 150 and 120", 148, 21, 150.0, 120.0),
        Vent("17: 75 and 75", 17, 21, 75.0, 75.0),
        Vent("18: 100 and 50", 18, 21, 100.0, 50.0),
        Vent("85 outward: 90 and 141", 85, 41, 90.0, 141.0),
        Vent("85 inward: 82.5 and 120", 85, 21, 82.5, 120.0),
        Vent("105: 130 and -50", 105, 21, 130.0, -50.0),
        Vent("223: 30 and 50", 223, 21, 30.0, 50.0),
        Vent("237: 80 and 0", 237, 21, 80.0, 0.0),
        Vent("1 outward: W + 90 and 0", 1, 41, 110.0, 0.0),
        Vent("245 inward: 150 and 0", 245, 21, 150.0, 0.0),
        Vent("219: 100 and 0", 219, 21, 100.0, 0.0),
        Vent("29: 82.5 and 0", 29, 21, 82.5, 0.0),
        Vent("228: 82.5 and 0", 228, 21, 82.5, 0.0),
        Vent("any other system: 82.5 and 120", 12, 21, 82.5, 120.0),
    };
    SDistanceCase openOut = Vent("1 outward, open-out: W + 50 and 0", 1, 41, 70.0, 0.0);
    openOut.bOpenOut = true;
    vctCases.push_back(openOut);
    // The vents that drain over their whole bar, whatever field they were handed.
    for (SDistanceCase c : {Vent("40: 143.5 and 120", 40, 21, 143.5, 120.0),
                            Vent("15, 20 mm bead: 70 and 120", 15, 21, 70.0, 120.0),
                            Vent("16, 13 mm bead: 70 and 120", 16, 21, 70.0, 120.0),
                            Vent("15, another vent: 100 and 120", 15, 21, 100.0, 120.0),
                            Vent("198, 20 mm bead: 110 and 120", 198, 21, 110.0, 120.0),
                            Vent("198, another vent: 104 and 120", 198, 21, 104.0, 120.0)}) {
        c.bInnerField = true;
        vctCases.push_back(c);
    }
    vctCases[vctCases.size() - 5].pszArticle = L"470020";
    vctCases[vctCases.size() - 4].pszArticle = L"470013";
    vctCases[vctCases.size() - 2].pszArticle = L"470020";
    AddRulesFor(vctCases);
    for (const SDistanceCase& c : vctCases) {
        SCOPED_TRACE(c.pszRow);
        EXPECT_EQ(Run(c), Expected(c));
    }
}

TEST(DrainageTypeToStringTest, NamesTheKindsAndOnlyThem)
{
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(CTarmexDrainage::CoverDrainage), L"CoverDrainage");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(8)), L"no description");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(32)),
              L"eSHFArretierungsBohrung");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(33)), L"no description");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(-1)), L"no description");
    // Every kind by its number, and the gaps between them.
    const std::vector<std::wstring> vctNames = {
        L"UndefDrainageType", L"CoverDrainage", L"OpenDrainage", L"DrainageDIN", L"DrainageInsertProfileOnVent",
        L"DrainageInsertProfileOnOuterFrame", L"CoverTubeDrainage", L"no description", L"no description",
        L"no description", L"SHFChamberDrainage", L"SHFTopRailDrainage", L"SHFSideRailDrainage", L"SHFStartRailNotch",
        L"SHFDrainageRail1Vent", L"SHFDrainageRail2Vent", L"SHFDrainageRail3Vent", L"SHFDrainageFixGlasing",
        L"SHFAddChamberDrainageForRail2", L"SHFRetainingPinPlateDrainage1", L"SHFRetainingPinPlateDrainage2",
        L"SHFRetainingPinPlateDrainage3", L"SHFRetainingPinPlateDrainage4", L"SHFDrainageRail1VentWithRetPlate",
        L"SHFDrainageRail2VentWithRetPlate", L"SHFDrainageFixGlasing3Rails", L"SHFDrainageFixGlasing3RailsInside",
        L"SHFDrainageFixGlasing3RailsOutside", L"SHFStartRail2Notch", L"SHFStartRail3Notch",
        L"SHFDrainageVentFrameInside", L"SHFDrainageFixGlasing2", L"eSHFArretierungsBohrung", L"no description"};
    for (size_t i = 0; i < vctNames.size(); ++i) {
        EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(i)), vctNames[i])
            << i;
    }
}
