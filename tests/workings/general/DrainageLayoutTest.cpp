// The slot and notch layout of one drainage field: the placement schemes, the distances by use case and
// system, the rule key's drainage kind, and the notch and drainage decisions of the profile master.

#include "GeneralWorkingsFixture.h"

#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/general/TarmexDrainage.h"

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

TEST(DrainageTypeToStringTest, NamesTheKindsAndOnlyThem)
{
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(CTarmexDrainage::CoverDrainage), L"CoverDrainage");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(8)), L"no description");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(32)),
              L"eSHFArretierungsBohrung");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(33)), L"no description");
    EXPECT_EQ(CTarmexDrainage::DrainageTypeToString(static_cast<CTarmexDrainage::EDrainageType>(-1)), L"no description");
}
