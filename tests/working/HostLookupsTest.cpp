// A lookup of the host data that a working needs and that has no row for the values it asks: the job's
// summary notes it at the bar, naming the lookup and the values it looked for, and what the working does
// without it; a lookup that answers is not noted, whatever its answer (a rail 0, an opening type 0). A row
// per lookup a working reads: the rail of a sliding vent, the profile text of a vent, the profile type of
// a sliding vent's notch, the opening of a wizard's fold-sliding field, the fabrication data and the
// technical values of a bar.

#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "support/SummaryNoteLines.h"
#include "support/TestHostData.h"
#include "working/TarmexHostLookups.h"
#include "working/TarmexJobSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The host data every row starts from: two opening types by words, one row of each lookup, fabrication
// data 3 and a technical value of kind 7 for techId 7001.
constexpr const char* s_pszHostData = R"({
  "format": "tarmex-host-data",
  "openingTypes": [ { "id": 310, "name": "Hebe-Schiebe", "vents": 2 }, { "id": 311, "name": "Schiebe", "vents": 2 } ],
  "lookups": {
    "ventRailNo": [ { "system": 105, "openingType": "Hebe-Schiebe", "leafNo": 1, "result": 1 },
                    { "system": 105, "openingType": "Hebe-Schiebe", "leafNo": 3, "result": 0 },
                    { "system": 66, "openingType": "Schiebe-Falt", "leafNo": 1, "result": 2 } ],
    "ventFrameType": [ { "article": "470020", "system": 12, "useCase": 27, "result": "Fluegel" },
                       { "article": "470020", "system": 12, "useCase": 28, "result": "" } ],
    "typeForNotchForSlidingOpeningVent": [ { "article": "470903", "subUseCase": 4, "workingType": 200, "result": "Fluegel unten" } ],
    "wizardFoldSlideOpening": [ { "index": 5, "description": "3L", "result": 301 },
                                { "index": 6, "description": "3L", "result": 0 } ]
  },
  "fabricationData": [ { "number": 3, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": 600 } } ],
  "techMasterValues": [ { "techId": 7001, "kind": 7, "value": 1 } ]
})";

constexpr const wchar_t* s_pszRailMissed = TARMEX_VENT_RAIL_MISSED(L"the working leaves out what the rail places");

class HostLookupsTest : public ::testing::Test
{
protected:
    HostLookupsTest()
    {
        LoadTestHostData(s_pszHostData);
        Summary().Reinitialize();
        m_piece.SetID(1);
        m_piece.SetProfileName(L"Schwelle");
        m_piece.SetArticleNo(L"470903");
        m_field.SetOpeningType(L"Hebe-Schiebe", 310);
    }
    ~HostLookupsTest() override { Summary().Reinitialize(); }

    static CTarmexJobSummary& Summary() { return CTarmexJobSummary::GetObjectW(); }

    // The summary's note lines once the bar is kept; empty without any.
    std::string Notes() { return SummaryNoteLines(m_piece); }

public:
    // The rows below ask the lookups on them.
    CPbzWorkPiece m_piece;
    CPbzField m_field{4};
};

} // namespace

TEST_F(HostLookupsTest, ALookupWithoutTheRowAWorkingNeedsIsNotedWithItsNameAndTheValuesItLookedFor)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(HostLookupsTest&)> fnAsk;
        const char* pszNote; // null: nothing noted
    };
    const auto rail = [](long lSystem, long lLeaf, long lRail) {
        return [=](HostLookupsTest& t) {
            EXPECT_EQ(CTarmexHostLookups::VentRailNo(t.m_piece, lSystem, &t.m_field, lLeaf, s_pszRailMissed), lRail);
        };
    };
    const auto railOf = [](const wchar_t* pszWords, long lType, long lSystem) {
        return [=](HostLookupsTest& t) {
            t.m_field.SetOpeningType(pszWords, lType);
            EXPECT_EQ(CTarmexHostLookups::VentRailNo(t.m_piece, lSystem, &t.m_field, 1, s_pszRailMissed), 0);
        };
    };
    const SCase aCases[] = {
        {"the rail of a vent the lookup has a row for", rail(105, 1, 1), nullptr},
        {"a row that answers rail 0, no rail", rail(105, 3, 0), nullptr},
        {"the rail of a vent of another leaf", rail(105, 2, 0),
         "note: the host data's lookup ventRailNo has no row for system 105, openingType \"Hebe-Schiebe\" and leafNo 2 (a "
         "vent of the field 4), so the working leaves out what the rail places (on piece 1 \"Schwelle\")"},
        {"the rail of a vent of another system", rail(223, 1, 0),
         "note: the host data's lookup ventRailNo has no row for system 223, openingType \"Hebe-Schiebe\" and leafNo 1"},
        {"the rail of a vent of an opening type the lookup has no row for", railOf(L"Schiebe", 311, 105),
         "note: the host data's lookup ventRailNo has no row for system 105, openingType \"Schiebe\" and leafNo 1"},
        // The row's words are carried by no opening type the host data lists; the field's are its own type's:
        // the row for them is what is missing, not other words.
        {"the rail of a vent whose opening type has no row, a row waiting on other words", railOf(L"Hebe-Schiebe", 310, 66),
         "note: the host data's lookup ventRailNo has no row for system 66, openingType \"Hebe-Schiebe\" and leafNo 1"},
        {"the rail of a vent whose words no opening type carries, a row waiting on other words",
         railOf(L"Schiebe Falt", 311, 66),
         "note: the field 4 names its opening type 311 \"Schiebe Falt\", words no opening type of the host data carries "
         "(the host data names opening type 311 \"Schiebe\"), and the host data's lookup ventRailNo compares the words "
         "\"Schiebe-Falt\", which no opening type of the host data carries, so the rail its vent runs on is not found; naming the field's opening type by the words the "
         "lookup compares (and the host data's opening type 311 so), or giving the lookup a row for the field's words or "
         "without openingType, lets it apply (on piece 1 \"Schwelle\")"},
        {"a vent's profile text the lookup has a row for",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::VentFrameType(t.m_piece, L"470020", 12, 27), L"Fluegel"); },
         nullptr},
        {"a vent's profile text a row gives as empty",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::VentFrameType(t.m_piece, L"470020", 12, 28), L""); },
         nullptr},
        {"a vent's profile text of another use case",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::VentFrameType(t.m_piece, L"470020", 12, 359), L""); },
         "note: the host data's lookup ventFrameType has no row for article \"470020\", system 12 and use case 359, so the "
         "working keys its rule rows by an empty profile text (\"ProfileType\") and finds only rows written for one"},
        {"the notch type of a sliding vent's bottom rail",
         [](HostLookupsTest& t) {
             EXPECT_EQ(CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(t.m_piece, 4, 200), L"Fluegel unten");
         },
         nullptr},
        {"the notch type of a sliding vent's top rail",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(t.m_piece, 2, 200), L""); },
         "note: the host data's lookup typeForNotchForSlidingOpeningVent has no row for article \"470903\", subUseCase 2 "
         "and workingType 200, so the notch keys its rule rows by an empty profile type"},
        {"a wizard's fold-sliding opening",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::WizardFoldSlideOpening(t.m_piece, 5, L"3L"), 301); }, nullptr},
        {"a wizard's fold-sliding opening a row gives as 0",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::WizardFoldSlideOpening(t.m_piece, 6, L"3L"), 0); }, nullptr},
        {"a wizard's fold-sliding opening of another description",
         [](HostLookupsTest& t) { EXPECT_EQ(CTarmexHostLookups::WizardFoldSlideOpening(t.m_piece, 5, L"4R"), 0); },
         "note: the host data's lookup wizardFoldSlideOpening has no row for index 5 and description \"4R\", so the "
         "fold-sliding vent's window fitting turns its reference points as for no opening type (0)"},
        {"fabrication data the host data hold",
         [](HostLookupsTest& t) {
             t.m_piece.SetFabricationDataNo(3);
             CTarmexHostLookups::FabricationData(t.m_piece, L"it lays out by nothing");
         },
         nullptr},
        {"a bar naming no fabrication data",
         [](HostLookupsTest& t) { CTarmexHostLookups::FabricationData(t.m_piece, L"it lays out by nothing"); }, nullptr},
        {"fabrication data the host data lack",
         [](HostLookupsTest& t) {
             t.m_piece.SetFabricationDataNo(5);
             CTarmexHostLookups::FabricationData(t.m_piece, L"it lays out by nothing");
         },
         "note: the host data's fabricationData have no entry of number 5, the bar's fabricationDataNo, so it lays out by "
         "nothing (on piece 1 \"Schwelle\")"},
        {"a technical value the host data hold",
         [](HostLookupsTest& t) {
             t.m_piece.SetTechID(7001);
             CTarmexHostLookups::TechValueMissed(t.m_piece, 7, L"it takes 0");
         },
         nullptr},
        {"a technical value of another kind",
         [](HostLookupsTest& t) {
             t.m_piece.SetTechID(7001);
             CTarmexHostLookups::TechValueMissed(t.m_piece, 4, L"it takes 0");
         },
         "note: the host data's techMasterValues have no value of kind 4 for the bar's techId 7001, so it takes 0"},
        {"a bar naming no technical value",
         [](HostLookupsTest& t) { CTarmexHostLookups::TechValueMissed(t.m_piece, 7, L"it takes 0"); },
         "note: the bar names no technical value (its \"techId\"), whose value of kind 7 decides it, so it takes 0"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        Summary().Reinitialize();
        m_piece.SetFabricationDataNo(0);
        m_piece.SetTechID(0);
        m_field.SetOpeningType(L"Hebe-Schiebe", 310);
        c.fnAsk(*this);
        const std::string strNotes = Notes();
        if (!c.pszNote)
            EXPECT_EQ(strNotes, "");
        else
            EXPECT_NE(strNotes.find(c.pszNote), std::string::npos) << strNotes;
    }
}

// Asked on every bar of an order, a missing row is one line counting its bars.
TEST_F(HostLookupsTest, AMissingRowMetOnManyBarsIsOneNoteCountingThem)
{
    CPbzWorkPiece apPieces[3];
    for (long i = 0; i < 3; ++i) {
        apPieces[i].SetID(i + 1);
        apPieces[i].SetProfileName(L"Schwelle");
        for (int iAsk = 0; iAsk < 2; ++iAsk)
            CTarmexHostLookups::VentRailNo(apPieces[i], 105, &m_field, 2, s_pszRailMissed);
        Summary().BarMachined(apPieces[i], false);
    }
    std::string strNotes;
    for (const CString& strLine : Summary().GetLines())
        strNotes += strLine.ToUtf8() + "\n";
    EXPECT_NE(strNotes.find("leafNo 2 (a vent of the field 4), so the working leaves out what the rail places (on 3 bars, "
                            "first on piece 1 \"Schwelle\")\n"),
              std::string::npos)
        << strNotes;
}
