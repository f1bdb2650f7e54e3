// The machining base library's predicates over the host master data: every answer comes from the
// file's tables, so moving an id from one family to another changes the answer and nothing else does.

#include "HostTestFiles.h"
#include "eav/EavException.h"
#include "host/HostDataFile.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"

#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;

namespace {

// Fixture for tests that load host tables from a changed copy of the minimal host data. The loaded
// tables are static state that the CPbzTools predicates read, not part of the fixture object, so
// each test loads what it needs before asking, and the tables are cleared when it ends.
class PbzToolsHostDataTest : public ::testing::Test
{
protected:
    // Runs after a failed test too. Without it the tables of one test would still answer in the
    // next one, and results would depend on the order the tests run in.
    void TearDown() override { CHostDataFile::Clear(); }

    // Loads the minimal host data after fnChange has changed it.
    void Load(const std::function<void(json&)>& fnChange)
    {
        // Read afresh on every call, so the change of an earlier Load is not carried into this
        // one. Cases in a loop therefore can't influence each other through the document.
        json document = ReadFixture("MinimalHostData.json");
        fnChange(document);
        // The file name matters: BrokenTablesAreReportedWithTheirPlace expects error texts that
        // begin with "Host.json: ". Repeated loads in one test write to the same name.
        CHostDataFile::Load(m_Folder.Write("Host.json", document));
    }

    // googletest builds a new fixture object for each test, so each test writes its Host.json into
    // a folder of its own.
    CTemporaryFolder m_Folder;
};

} // namespace

// Each case puts a key into the family its predicate asks about and expects yes, then puts the
// same key into another family and expects no. An id hard-coded in a predicate would fail the
// second step, and an ignored table the first.
TEST_F(PbzToolsHostDataTest, APredicateAnswersByTheFamilyItsKeyIsIn)
{
    // A bar of article 470010 in a field of opening type 200 with opening code 21.
    CPbzField field(1);
    // 200 has to be the number of openingTypes[1] in the fixture, because the opening type cases
    // put the family on that row and then ask by 200 or through this field.
    field.SetOpeningType(L"Hebe-Schiebe-Kipp", 200);
    field.SetOpeningCode(21);
    CPbzWorkPiece piece;
    piece.SetArticleNo(L"470010");
    piece.SetField(&field);
    CPbzFittingPart cornerDrive(1);
    cornerDrive.SetArticle(L"HB-100");
    // HB-100 is the article of articles[0]. The corner drive case asks about the field alone, so
    // its answer has to come through this fitting.
    field.AddFitting(&cornerDrive);

    // One predicate with the place in the document that decides its answer. fnPlace and fnAsk must
    // use the same key, or the case would test nothing.
    struct SCase
    {
        const char* pszKind;
        // The family that has to make the predicate answer yes. The loop passes "Other" to fnPlace
        // in its place for the opposite answer.
        const char* pszFamily;
        std::function<void(json&, const std::string&)> fnPlace; // puts the case's key into a family
        // Asks without arguments. The cases that need the bar or the field capture them by
        // reference, so those objects have to outlive the table.
        std::function<bool()> fnAsk;
    };
    // Rows are changed by index, so the table relies on the fixture's order: systems[0] is 12,
    // useCases[0] is 1, profiles[0] is 470010 and profiles[1] is 322150. The split article case
    // asks for 322150-1 though the family stands at 322150. Assigning {f} makes an array of one
    // family and drops the families the row had.
    const SCase aCases[] = {
        {"system", "Ovin", [](json& j, const std::string& f) { j["systems"][0]["families"] = {f}; },
         [] { return CPbzTools::IsOvin_System(12); }},
        {"system, by the system alone", "BS", [](json& j, const std::string& f) { j["systems"][0]["families"] = {f}; },
         [] { return CPbzTools::IsBS_System(12, 8, 1); }},
        {"use case", "Vent", [](json& j, const std::string& f) { j["useCases"][0]["families"] = {f}; },
         [] { return CPbzTools::IsVent(1); }},
        {"profile type", "DoorMullion", [](json& j, const std::string& f) { j["profileTypeFamilies"][f] = {77}; },
         [] { return CPbzTools::IsDoorMullionProfile(77); }},
        {"profile article", "DoorInward", [](json& j, const std::string& f) { j["profiles"][0]["families"] = {f}; },
         [] { return CPbzTools::IsDoorInwardProfile(L"470010"); }},
        {"split article", "PanicDoor", [](json& j, const std::string& f) { j["profiles"][1]["families"] = {f}; },
         [] { return CPbzTools::IsPanicDoorProfile(L"322150-1"); }},
        {"fitting article", "UF_SG", [](json& j, const std::string& f) { j["articles"][0]["families"] = {f}; },
         [] { return CPbzTools::IsMemberUF_SG(L"HB-100"); }},
        {"bar's article", "AK", [](json& j, const std::string& f) { j["profiles"][0]["families"] = {f}; },
         [&] { return CPbzTools::IsAK_Profile(&piece); }},
        {"opening type", "TiltWindow", [](json& j, const std::string& f) { j["openingTypes"][1]["families"] = {f}; },
         [] { return CPbzTools::IsTiltWindow(200); }},
        {"opening type by name", "TiltSlidingOpening",
         [](json& j, const std::string& f) {
             // The row needs the name as well as the family, since this predicate gets only the
             // text and has to find the row by it.
             j["openingTypes"][1]["name"] = "Hebe-Schiebe-Kipp";
             j["openingTypes"][1]["families"] = {f};
         },
         [] { return CPbzTools::IsTiltSlidingOpening(L"Hebe-Schiebe-Kipp"); }},
        {"bar's field's opening type", "VerticalPivotWindow", [](json& j, const std::string& f) { j["openingTypes"][1]["families"] = {f}; },
         [&] { return CPbzTools::HasPivotWindowVentLockingBarNotch(&piece, nullptr); }},
        {"kind", "HouseDoor", [](json& j, const std::string& f) { j["kindFamilies"][f] = {7}; },
         [] { return CPbzTools::IsHouseDoor(7); }},
        {"field's opening code", "Inward", [](json& j, const std::string& f) { j["openingCodes"][f] = {21}; },
         [&] { return CPbzTools::IsInwardOpening(&field, true); }},
        {"opening code", "DIN_Rechts", [](json& j, const std::string& f) { j["openingCodes"][f] = {21}; },
         [] { return CPbzTools::IsDIN_Rechts(21, 200, false); }},
        {"opening type, PAD", "PADWindow", [](json& j, const std::string& f) { j["openingTypes"][1]["families"] = {f}; },
         [] { return CPbzTools::IsPADWindow(200); }},
        {"opening type, tilt rebate", "TiltRebateWindow", [](json& j, const std::string& f) { j["openingTypes"][1]["families"] = {f}; },
         [] { return CPbzTools::IsTiltRebateWindow(200); }},
        {"opening type, tilt-sliding by number", "TiltSlidingOpening",
         [](json& j, const std::string& f) { j["openingTypes"][1]["families"] = {f}; },
         [] { return CPbzTools::IsTiltSlidingOpening(200L); }},
        {"opening type by name, tilt-slide door", "TiltSlideDoor",
         [](json& j, const std::string& f) {
             // As above, the name is what links the asked text to the row that carries the family.
             j["openingTypes"][1]["name"] = "Hebe-Schiebe-Kipp";
             j["openingTypes"][1]["families"] = {f};
         },
         [] { return CPbzTools::IsTiltSlideDoor(L"Hebe-Schiebe-Kipp"); }},
        {"field's corner drive", "CornerDriveLeft", [](json& j, const std::string& f) { j["articles"][0]["families"] = {f}; },
         [&] { return CPbzTools::IsCornerDriveLeft(&field); }},
        {"text", "ConnectedWithExpansionProfile", [](json& j, const std::string& f) { j["textFamilies"][f] = {"Pfosten Dehnung"}; },
         [] { return CPbzTools::IsConnectedWithExpansionProfile(L"Pfosten Dehnung"); }},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszKind);
        Load([&](json& j) { c.fnPlace(j, c.pszFamily); });
        EXPECT_TRUE(c.fnAsk());
        // The key stays in the file and only its family differs: for the profile type case, 77 now
        // stands under "Other" instead of "DoorMullion". This also needs the second Load to
        // replace the first one's tables rather than add to them.
        Load([&](json& j) { c.fnPlace(j, "Other"); });
        EXPECT_FALSE(c.fnAsk());
        CHostDataFile::Clear();
        // With no host data loaded the predicates answer no; they do not throw.
        EXPECT_FALSE(c.fnAsk());
    }
}

// The same code is asked with both values of the leaf flag, and as a field as well as a bare
// number; the answers have to agree.
TEST_F(PbzToolsHostDataTest, TheLeafFlagAndTheFormOfTheOpeningCodeChangeNothing)
{
    // Replaces all opening code families of the fixture. Code 21 is in two families at once,
    // DIN_Rechts and Outward, and Inward is left out, so the inward question has to be answered no
    // for lack of a table.
    Load([](json& j) { j["openingCodes"] = {{"DIN_Rechts", {21}}, {"DIN_Links", {22}}, {"Outward", {21, 22}}}; });
    CPbzField field(1);
    for (bool bLeaf : {false, true}) {
        field.SetOpeningCode(21);
        EXPECT_TRUE(CPbzTools::IsDIN_Rechts(&field, bLeaf));
        EXPECT_FALSE(CPbzTools::IsDIN_Links(&field, bLeaf));
        EXPECT_TRUE(CPbzTools::IsOutwardOpening(&field, bLeaf));
        EXPECT_FALSE(CPbzTools::IsInwardOpening(&field, bLeaf));
        // The same field object is asked again with another code, so an answer remembered for the
        // field from code 21 would show here.
        field.SetOpeningCode(22);
        EXPECT_TRUE(CPbzTools::IsDIN_Links(&field, bLeaf));
        // The opening type is 0 here, while APredicateAnswersByTheFamilyItsKeyIsIn passes 200 to
        // the same kind of question.
        EXPECT_TRUE(CPbzTools::IsDIN_Links(22, 0, bLeaf));
        EXPECT_FALSE(CPbzTools::IsDIN_Rechts(22, 0, bLeaf));
    }
    // A null field is allowed and belongs to no family.
    EXPECT_FALSE(CPbzTools::IsOutwardOpening(nullptr, true));
}

TEST_F(PbzToolsHostDataTest, ValuesOfSystemsAndArticles)
{
    Load([](json& j) {
        // systems[0] is system 12 and systems[1] is system 41. Only 12 gets an open-out welt, and
        // only 41 names a QV system, so each lookup has one system with the value and one without.
        j["systems"][0]["weltOpenOut"] = 18.0;
        j["systems"][1]["qvSystem"] = 12;
        j["profiles"][1]["values"] = {{"doorVentType", "Tuerfluegel, nach innen aufschlagend"}, {"innerWidth", 100.0},
                                      {"connectorCenterDeviation", 2.5}, {"isolatorSize", 42.5},
                                      {"barHeight", 31.5}};
    });
    const CPbzSystemData* pData = CPbzDBHandling::GetObjectW()->GetSystemData();
    // The flag chooses the open-out welt: 12 answers 22.5 from the fixture without it and the 18.0
    // set above with it.
    EXPECT_EQ(pData->GetSystemWelt(12, false), 22.5);
    EXPECT_EQ(pData->GetSystemWelt(12, true), 18.0);
    EXPECT_EQ(pData->GetSystemWelt(41, true), 0.0); // no open-out welt: the welt
    EXPECT_EQ(CPbzTools::GetQVDoorSystemForDorvik(41), 12);
    EXPECT_EQ(CPbzTools::GetQVDoorSystemForDorvik(12), 12);   // none: itself
    EXPECT_EQ(CPbzTools::GetQVDoorSystemForDorvik(1234), 1234); // unknown: itself
    // The values of a profile hold for the articles split from it too.
    for (const wchar_t* pszArticle : {L"322150", L"322150-1"}) {
        SCOPED_TRACE(CString(pszArticle).ToUtf8());
        EXPECT_EQ(CPbzTools::GetDoorVentType(pszArticle), CString(L"Tuerfluegel, nach innen aufschlagend"));
        EXPECT_EQ(CPbzTools::GetInnerWidth(pszArticle), 100.0);
        EXPECT_EQ(CPbzTools::GetConnectorCenterDeviation(pszArticle), 2.5);
        EXPECT_EQ(CPbzTools::GetIsolatorSize(pszArticle), 42.5);
        EXPECT_EQ(CPbzTools::GetBarHeight(pszArticle), 31.5);
        // The side 687 comes from the fixture, as the change above sets none; 688 shows that a
        // known article alone is not enough.
        EXPECT_TRUE(CPbzTools::HasProfileThisSide(687, pszArticle));
        EXPECT_FALSE(CPbzTools::HasProfileThisSide(688, pszArticle));
    }
    // A known article without the value gives empty text or 0.0, so a caller can't tell a missing
    // value from a zero one.
    EXPECT_EQ(CPbzTools::GetDoorVentType(L"470010"), CString());
    EXPECT_EQ(CPbzTools::GetIsolatorSize(L"470010"), 0.0);
    EXPECT_EQ(CPbzTools::GetBarHeight(L"470010"), 0.0);
    EXPECT_FALSE(CPbzTools::HasProfileThisSide(687, L"999"));
}

TEST_F(PbzToolsHostDataTest, TheIMeasureOfAFacadeProfileIsAnOptionalArticleValue)
{
    Load([](json& j) {
        j["profiles"][1]["values"] = {{"iMeasure", 8.0}};
        // Gives HB-100 a values object that lacks iMeasure, so a zero for a missing entry is
        // tested apart from a zero for an article with no values.
        j["articles"][0]["values"] = {{"barHeight", 31.5}};
    });
    EXPECT_EQ(CPbzTools::GetIMeasure(L"322150"), 8.0);
    EXPECT_EQ(CPbzTools::GetIMeasure(L"322150-1"), 8.0); // split from it
    EXPECT_EQ(CPbzTools::GetIMeasure(L"HB-100"), 0.0);   // values without one
    EXPECT_EQ(CPbzTools::GetIMeasure(L"470010"), 0.0);   // no values at all
    EXPECT_EQ(CPbzTools::GetIMeasure(L"999"), 0.0);      // unknown article
}

TEST_F(PbzToolsHostDataTest, LookupsAnswerByTheFirstMatchingRow)
{
    // Rows are tried from the top and the first match wins, even if a later one fits more closely.
    // An argument that a row leaves out matches anything, as "*" does. In the nested braces, the
    // outer pair of a lookup makes the array of rows and the next pair one row.
    Load([](json& j) {
        j["lookups"] = {
            {"ventFrameType",
             {{{"article", "470010"}, {"system", 12}, {"useCase", "*"}, {"result", "Fluegel,aufschlag"}},
              {{"article", "*"}, {"result", "Fluegel"}},
              {{"article", "470010"}, {"system", 41}, {"result", "never reached"}}}},
            {"ventRailNo", {{{"system", 12}, {"openingType", "Hebe-Schiebe"}, {"leafNo", 2}, {"result", 2}}}},
            {"pbzUseCase",
             {{{"useCase", 231}, {"openingType", -1}, {"result", 2}}, {{"useCase", 231}, {"openingType", 200}, {"result", 58}}}},
            {"typeForNotchForSlidingOpeningVent", {{{"article", "470010"}, {"subUseCase", 4}, {"result", "Fluegelrahmen Unten QV"}}}},
        };
    });
    EXPECT_EQ(CPbzTools::GetVentFrameType(L"470010", 12, 27), CString(L"Fluegel,aufschlag"));
    // System 41 fails the first row, which wants 12. The second row takes any article, so
    // "Fluegel" is the answer and the third row, an exact match, is not reached.
    EXPECT_EQ(CPbzTools::GetVentFrameType(L"470010", 41, 27), CString(L"Fluegel"));
    EXPECT_EQ(CPbzTools::GetVentRailNo(12, L"Hebe-Schiebe", 2), SHFEnums::eRail2);
    // The one row wants leaf 2, so leaf 1 matches nothing and gives the enum's none value.
    EXPECT_EQ(CPbzTools::GetVentRailNo(12, L"Hebe-Schiebe", 1), SHFEnums::eRailNone);

    CPbzField field(1);
    field.SetOpeningType(L"Schiebe", 200);
    // Without a field the opening type is looked up as -1, which matches the first row and gives
    // 2. With the field below it is 200, so the -1 row is passed over and the second gives 58.
    EXPECT_EQ(CPbzTools::GetPbzUseCase(231, 2, 1, nullptr, 0), 2);
    EXPECT_EQ(CPbzTools::GetPbzUseCase(231, 2, 1, &field, 0), 58);
    EXPECT_EQ(CPbzTools::GetPbzUseCase(8, 2, 1, &field, 0), 8); // no row: the use case itself

    CPbzWorkPiece piece;
    piece.SetArticleNo(L"470010");
    EXPECT_EQ(CPbzTools::GetTypeForNotchForSlidingOpeningVent(&piece, 4, 200), CString(L"Fluegelrahmen Unten QV"));
    // Sub use case 2 has no row. No match and a null bar both give empty text.
    EXPECT_EQ(CPbzTools::GetTypeForNotchForSlidingOpeningVent(&piece, 2, 200), CString());
    EXPECT_EQ(CPbzTools::GetTypeForNotchForSlidingOpeningVent(nullptr, 4, 200), CString());

    CHostDataFile::Clear();
    EXPECT_EQ(CPbzTools::GetVentFrameType(L"470010", 12, 27), CString());
    // Cleared tables act like a lookup without a matching row: empty text for the frame type, the
    // use case itself here.
    EXPECT_EQ(CPbzTools::GetPbzUseCase(231, 2, 1, nullptr, 0), 231);
}

// Loading has to stop at a broken table and name its place as a JSON path with rows counted from
// 0, so that the user can find the entry in the file.
TEST_F(PbzToolsHostDataTest, BrokenTablesAreReportedWithTheirPlace)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(json&)> fnBreak;
        const char* pszExpected;
    };
    // Each case breaks one thing in an otherwise valid document, so the expected text can only
    // come from that change.
    const SCase aCases[] = {
        {"unknown lookup", [](json& j) { j["lookups"] = {{"ventFrameTypes", json::array()}}; },
         "/lookups/ventFrameTypes: unknown key (a misspelling? keys beginning with \"_\" are comments)"},
        {"unknown argument", [](json& j) { j["lookups"]["ventRailNo"] = {{{"leaf", 1}, {"result", 1}}}; },
         "/lookups/ventRailNo/0/leaf: unknown key (a misspelling? keys beginning with \"_\" are comments)"},
        {"text for a number", [](json& j) { j["lookups"]["ventRailNo"] = {{{"leafNo", "one"}, {"result", 1}}}; },
         "/lookups/ventRailNo/0/leafNo: expected a whole number or \"*\""},
        {"number for a text", [](json& j) { j["lookups"]["ventFrameType"] = {{{"article", 470010}, {"result", "x"}}}; },
         "/lookups/ventFrameType/0/article: expected text, found a whole number"},
        {"missing result", [](json& j) { j["lookups"]["pbzUseCase"] = {{{"useCase", 8}}}; },
         "/lookups/pbzUseCase/0/result: missing required value"},
        {"text result of a number lookup", [](json& j) { j["lookups"]["pbzUseCase"] = {{{"result", "8"}}}; },
         "/lookups/pbzUseCase/0/result: expected a whole number, found text"},
        {"profile types not numbers", [](json& j) { j["profileTypeFamilies"] = {{"SashBar", {"x"}}}; },
         "/profileTypeFamilies/SashBar/0: expected a whole number, found text"},
        {"opening type name twice",
         [](json& j) {
             // Both rows get the same name because names are also used as keys. The message points
             // at the second one, index 1, where the repetition is found.
             j["openingTypes"][0]["name"] = "Fest";
             j["openingTypes"][1]["name"] = "Fest";
         },
         "/openingTypes/1/name: the opening type name is given twice"},
        {"unknown article value", [](json& j) { j["articles"][0]["values"] = {{"innerWidht", 1.0}}; },
         "/articles/0/values/innerWidht: unknown key (a misspelling? keys beginning with \"_\" are comments)"},
        {"families not texts", [](json& j) { j["profiles"][0]["families"] = {1}; }, "/profiles/0/families/0: expected text, found a whole number"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        try {
            Load(c.fnBreak);
            // Reached only when Load accepts the broken table; without this line such a case would
            // pass unnoticed.
            ADD_FAILURE() << "did not fail";
        } catch (const CEavException& e) {
            // Compares the whole text, so a change of wording in the loader has to be made here
            // too. The file is named without its folder, which differs from run to run.
            EXPECT_EQ(e.GetText().ToUtf8(), std::string("Host.json: ") + c.pszExpected);
        }
    }
}

TEST_F(PbzToolsHostDataTest, WindowLookupsAnswerTheOuterFrameTypeAndTheWizardData)
{
    Load([](json& j) {
        j["lookups"] = {
            {"windowsOuterFrameType", {{{"article", "470010"}, {"result", 6}}}},
            {"wizardFoldSlideOpening", {{{"index", 5}, {"description", "3E-1"}, {"result", 301}}}},
        };
    });
    CPbzWorkPiece frame;
    frame.SetArticleNo(L"470010");
    CPbzWorkPiece other;
    other.SetArticleNo(L"322150");
    CPbzField field(1);
    // The frame type is found through the bar's field: vent, field, outer frame, article 470010,
    // then the row with result 6. The vent itself has no article number.
    field.SetOuterFrame(&frame);
    CPbzWorkPiece vent;
    vent.SetField(&field);
    EXPECT_EQ(CPbzTools::GetWindowsOuterFrameType(&vent, nullptr), 6);
    // The working's field goes first.
    CPbzField otherField(2);
    otherField.SetOuterFrame(&other);
    CPbzFittingPart part(1);
    part.SetField(&otherField);
    CPbzWorking working;
    working.SetFittingPart(&part);
    // The working leads through its fitting part to otherField, whose outer frame 322150 has no
    // row. The answer is 0, with no falling back to the vent's own field, which would give 6.
    EXPECT_EQ(CPbzTools::GetWindowsOuterFrameType(&vent, &working), 0);
    CPbzWorkPiece loose;
    // A bar without a field has no outer frame to look up, and gives 0 like a null bar.
    EXPECT_EQ(CPbzTools::GetWindowsOuterFrameType(&loose, nullptr), 0);
    EXPECT_EQ(CPbzTools::GetWindowsOuterFrameType(nullptr, nullptr), 0);

    // Index and description both have to match the row: index 4 misses, and so does "3e-1", since
    // the text is compared with regard to case.
    EXPECT_EQ(CPbzTools::GetDataOfWizardCreatedFoldSlidOpening(5, L"3E-1"), 301);
    EXPECT_EQ(CPbzTools::GetDataOfWizardCreatedFoldSlidOpening(4, L"3E-1"), 0);
    EXPECT_EQ(CPbzTools::GetDataOfWizardCreatedFoldSlidOpening(5, L"3e-1"), 0);
}
