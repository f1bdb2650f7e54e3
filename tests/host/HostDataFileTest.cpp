// The host master data: what the profile master, the user administration and the application answer
// once it is loaded, and that a broken file changes nothing.

#include "HostTestFiles.h"
#include "eav/EavException.h"
#include "host/Brantor2000App.h"
#include "host/ElmOpeningTypeManager.h"
#include "host/HostDataFile.h"
#include "host/OptPbzBarCodeNr.h"
#include "host/PelkProfileSurface.h"
#include "host/TopCachingFW.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamComponentLoader.h"
#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkingMembers.h"
#include "ups/UpsInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using nlohmann::json;

namespace {

// Each test starts with MinimalHostData.json loaded into process-wide services, which it then asks
// through their singletons and the application's factory. A test that needs other values reads the
// same fixture as JSON, changes it in memory, writes it to m_Folder and loads that file over the
// first. Since the loaded data is not tied to the test object, TearDown clears it so that nothing
// reaches the next test. Several tests also call Clear themselves, to see what the services answer
// with nothing loaded, so Clear then runs twice.
class HostDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override { CHostDataFile::Load(FixturePath("MinimalHostData.json")); }
    void TearDown() override { CHostDataFile::Clear(); }
    CTemporaryFolder m_Folder;
};

} // namespace

// A split article such as 322150-1 has no profile type of its own, yet its components are found
// under the split number. An unknown article gives neutral answers throughout (-1, false, no
// sides) and no exception.
TEST_F(HostDataFileTest, TheProfileMasterAnswersByArticle)
{
    CPamCacheManager* pCache = CPamCacheManager::GetObjectW();
    EXPECT_EQ(pCache->GetProfileType(L"470010"), 1);
    EXPECT_EQ(pCache->GetProfileType(L"322150-1"), -1); // a split article is no profile of its own
    EXPECT_EQ(pCache->GetProfileType(L"unknown"), -1);

    struct SCase
    {
        const wchar_t* pszArticle;
        const wchar_t* pszCut;
        bool bHasWV;
        const wchar_t* pszWV;
    };
    const SCase aCases[] = {{L"322150-1", L"322150", false, L"-"}, {L"470010", L"470010", true, L"0470010"},
                            {L"999", L"999", false, L"-"}};
    for (const SCase& c : aCases) {
        CString strArticle = c.pszArticle;
        // The call rewrites its argument in place, so each case works on its own copy: 322150-1
        // becomes 322150, while the unknown 999 stays as it is.
        CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strArticle);
        EXPECT_EQ(strArticle, CString(c.pszCut));
        // The dash is a start value no lookup would give: where GetWVArtNr returns false it must
        // still be there, which shows that the output is left alone on failure.
        CString strWV = L"-";
        EXPECT_EQ(CPamProfileOrderNumber::GetWVArtNr(c.pszArticle, strWV), c.bHasWV);
        EXPECT_EQ(strWV, CString(c.pszWV));
    }
    EXPECT_EQ(CPamProfileOrderNumber::GetComponentsOfProfile(L"322150-1", 2).size(), 1u);
    EXPECT_TRUE(CPamProfileOrderNumber::GetComponentsOfProfile(L"322150", 3).empty());

    // CreateProfile hands over a raw pointer that the caller owns, hence the unique_ptr. For the
    // unknown 999 below it still gives an object, not null, with type -1 and an empty list of
    // sides.
    std::unique_ptr<CPamProfile> pProfile(CPamComponentLoader::GetObjectW()->CreateProfile(L"322150", 0.0, -1));
    EXPECT_TRUE(pProfile->GetProfileSides().IncludesId(687));
    std::unique_ptr<CPamProfile> pUnknown(CPamComponentLoader::GetObjectW()->CreateProfile(L"999", 0.0, -1));
    EXPECT_EQ(pUnknown->GetProfileType(), -1);
    EXPECT_TRUE(pUnknown->GetProfileSides().empty());
}

TEST_F(HostDataFileTest, MeasureListsKeepTheTypesOfTheFile)
{
    CPamComponentLoader* pLoader = CPamComponentLoader::GetObjectW();
    const CEavAttrList measures = pLoader->GetAllMeasureLists(L"470010");
    // Without a value until GetType fills it. That is why GetType stands under ASSERT_TRUE: if the
    // measure is missing, the test ends before eType is read.
    CEavAttrList::EAttrType eType;
    ASSERT_TRUE(measures.GetType(L"dInsertDepth", eType));
    EXPECT_EQ(eType, CEavAttrList::eAttrDouble);
    ASSERT_TRUE(measures.GetType(L"lFittingFlags", eType));
    EXPECT_EQ(eType, CEavAttrList::eAttrLong);
    EXPECT_EQ(measures.GetLong(L"lFittingFlags"), 256);
    EXPECT_TRUE(measures.GetBool(L"bStopLug"));
    EXPECT_EQ(measures.GetString(L"strColour"), CString(L"weiss"));
    EXPECT_EQ(pLoader->GetAllMeasureLists(L"HB-100").GetDouble(L"dLength"), 100.0);
    // An empty article number is answered with an empty list, as an article without measures is;
    // neither is an error.
    EXPECT_TRUE(pLoader->GetAllMeasureLists(L"").IsEmpty());
    EXPECT_TRUE(pLoader->GetAllMeasureLists(L"322150-1").IsEmpty()); // the base profile has none
}

// One load feeds several separate services, so one value or more is read back from each: users,
// coatings, technical values and the system families behind IsWindow and IsKorsa50Plus.
TEST_F(HostDataFileTest, UsersSurfacesAndTechnicalValuesReachTheirServices)
{
    EXPECT_EQ(CUpsInfo::GetObjectW()->GetCurrentUserID(), 2);
    EXPECT_EQ(CUpsInfo::GetObjectW()->GetCurrentUser()->GetLogin(), CString(L"av"));

    auto pSurface = EavGetComApp()->GetFactory()->CreateObjectAs<IPelkProfileSurface>(L"PelkProfileSurface");
    EXPECT_EQ(pSurface->GetNameOfCoating(10), CString(L"RAL 9016 verkehrsweiss"));
    // A coating without a name gives an empty string, so a caller cannot tell it from a coating
    // whose name is empty.
    EXPECT_EQ(pSurface->GetNameOfCoating(11), CString());
    EXPECT_EQ(EavGetComApp()->GetTopCachingFW()->GetTechStammValue(7001, 7), 1);
    EXPECT_EQ(EavGetComApp()->GetTopCachingFW()->GetTechStammValue(7001, 4), 0);
    EXPECT_TRUE(CPbzTools::IsWindow(2));
    EXPECT_TRUE(CPbzTools::IsKorsa50Plus(41));

    EXPECT_THROW(EavGetComApp()->GetFactory()->CreateObject(L"Unknown"), CEavException);
    // The class name is known here but the object does not offer the interface asked for. This
    // throws just as the unknown name does, so callers of CreateObjectAs get no null pointer for a
    // wrong type.
    EXPECT_THROW(EavGetComApp()->GetFactory()->CreateObjectAs<IOptPbzBarCodeNr>(L"PelkProfileSurface"), CEavException);

    // With nothing loaded the current user is a null pointer and the ID is -1. Code that may run
    // before a load has to check for this before it calls GetLogin as above.
    CHostDataFile::Clear();
    EXPECT_EQ(CUpsInfo::GetObjectW()->GetCurrentUser(), nullptr);
    EXPECT_EQ(CUpsInfo::GetObjectW()->GetCurrentUserID(), -1);
}

TEST_F(HostDataFileTest, SystemValuesReachTheSystemData)
{
    // An unknown system answers 0 everywhere; a value the file leaves out is 0 too.
    struct SCase
    {
        long lSystem;
        double dWelt, dDepth, dHandle, dLockCylinder;
    };
    // System 12 has all four values, 41 stands for a system whose values the file leaves out, and
    // 99 is in no list. The last two answer alike, so a 0 does not tell whether the system exists.
    const SCase aCases[] = {{12, 22.5, 72.0, 112.5, 92.0}, {41, 0.0, 0.0, 0.0, 0.0}, {99, 0.0, 0.0, 0.0, 0.0}};
    const CPbzSystemData* pData = CPbzDBHandling::GetObjectW()->GetSystemData();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.lSystem);
        // Comparing doubles exactly works here because the expected values are whole or end in .5,
        // which binary floating point holds without rounding.
        EXPECT_EQ(pData->GetSystemWelt(c.lSystem, false), c.dWelt);
        EXPECT_EQ(pData->GetSystemDepth(c.lSystem), c.dDepth);
        EXPECT_EQ(pData->GetSystemHandleDistance(c.lSystem, false, true), c.dHandle);
        EXPECT_EQ(pData->GetSystemLockCylinderDistance(c.lSystem), c.dLockCylinder);
    }
}

TEST_F(HostDataFileTest, FabricationDataAnswerByNumberAndUseCase)
{
    struct SCase
    {
        long lNumber, lUseCase;
        std::array<long, 3> aDrainage, aFixing;
        bool bFlags; // hinge-side adaption, bolt install distance and securing device alike
        double dCylinderOffset;
    };
    // Drainage is looked up by use case first and falls back to the record's general values: use
    // case 60 gets 400/40/800, use case 1 gets 300/30/600. Fixing takes no use case, so it is
    // 400/1200/700 for both.
    const SCase aCases[] = {
        {1, 1, {300, 30, 600}, {400, 1200, 700}, true, 12.5},  // a use case without values of its own
        {1, 60, {400, 40, 800}, {400, 1200, 700}, true, 12.5}, // the use case's own drainage
        {2, 60, {0, 0, 0}, {0, 0, 0}, false, 0.0},             // an unknown number: the empty record
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.lNumber) + "/" + std::to_string(c.lUseCase));
        // The pointer is used without a null check because an unknown number, such as 2 here, is
        // answered with an empty record.
        const CPbzMDFAluFacade* pData = CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(c.lNumber);
        // Starting from -1 makes the zeros expected for number 2 meaningful: they must have been
        // written by the calls, not left over.
        std::array<long, 3> aDrainage{-1, -1, -1}, aFixing{-1, -1, -1};
        pData->GetDrainageParameter(aDrainage[0], aDrainage[1], aDrainage[2], static_cast<PamUseCase::EUseCase>(c.lUseCase));
        pData->GetFixingParameter(aFixing[0], aFixing[1], aFixing[2]);
        EXPECT_EQ(aDrainage, c.aDrainage);
        EXPECT_EQ(aFixing, c.aFixing);
        EXPECT_EQ(pData->IsFixingHoleHingeSideAdapt(), c.bFlags);
        EXPECT_EQ(pData->IsBoltInstallDistanceQuery(), c.bFlags);
        EXPECT_EQ(pData->GetSecuringDevice(), c.bFlags);
        EXPECT_EQ(pData->GetProfileCylinderOffset(), c.dCylinderOffset);
    }
    // The record is fetched anew after Clear, not kept from the loop, so the test does not depend
    // on an old record staying valid.
    CHostDataFile::Clear();
    EXPECT_FALSE(CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(1)->GetSecuringDevice());
}

TEST_F(HostDataFileTest, TheOpeningTypeManagerCountsTheVentsOfAnOpeningType)
{
    // An opening type the master data does not know counts one vent: callers divide by the count.
    const std::pair<long, long> aCases[] = {{200, 2}, {0, 0}, {170, 1}};
    // Type 0 is known and has 0 vents, which is answered as it stands; the fallback of 1 is only
    // for types that are not in the master data, such as 170.
    for (const auto& [lOpeningType, lVents] : aCases) {
        EXPECT_EQ(EavGetComApp()->GetOpeningTypeManager()->GetNumberOfVents(lOpeningType), lVents) << lOpeningType;
        // The manager made by the factory has to give the same counts as the one the application
        // hands out, since callers may reach it either way.
        EXPECT_EQ(EavGetComApp()->GetFactory()->CreateObjectAs<IElmOpeningTypeManager>(L"ElmOpeningTypeManager")->GetNumberOfVents(lOpeningType),
                  lVents);
    }
    // Once the types are gone, 200 is an unknown type like 170, so its count falls from 2 to 1.
    CHostDataFile::Clear();
    EXPECT_EQ(EavGetComApp()->GetOpeningTypeManager()->GetNumberOfVents(200), 1);
}

TEST_F(HostDataFileTest, ProjectTypesGiveTheirTexts)
{
    json document = ReadFixture("MinimalHostData.json");
    // The JSON library turns a braced list of name and value pairs into an object, and the outer
    // braces into an array of them. The ids 0 and 2 leave a gap: 0 must count as a real id, and 1
    // must give an empty text.
    document["projectTypes"] = {{{"id", 0}, {"text", "Fenster und Türen"}}, {{"id", 2}, {"text", "Fassaden"}}};
    CHostDataFile::Load(m_Folder.Write("ProjectTypes.json", document));
    EXPECT_EQ(CPamArticleAdmin::GetObjectW()->GetProjectTypeText(0), CString(L"Fenster und Türen"));
    EXPECT_EQ(CPamArticleAdmin::GetObjectW()->GetProjectTypeText(2), CString(L"Fassaden"));
    EXPECT_EQ(CPamArticleAdmin::GetObjectW()->GetProjectTypeText(1), CString());
    CHostDataFile::Clear();
    EXPECT_EQ(CPamArticleAdmin::GetObjectW()->GetProjectTypeText(0), CString());
}

TEST_F(HostDataFileTest, TCleatTypeNumbersReachTheWorkingMembers)
{
    json document = ReadFixture("MinimalHostData.json");
    document["tCleatTypeNumbers"] = {{{"useCase", 113}, {"typeNr", 802517}}};
    CHostDataFile::Load(m_Folder.Write("TCleats.json", document));
    // Both pointers are null because the type number is found here by the use case alone.
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTVTypeNr(nullptr, nullptr, 113), 802517);
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTVTypeNr(nullptr, nullptr, 114), -1) << "no entry, no joint";
    // Init resets the working members, but the type numbers from the master data must survive it;
    // only Clear takes them away, as the last check shows.
    CPbzWorkingMembers::GetObjectW().Init();
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTVTypeNr(nullptr, nullptr, 113), 802517) << "master data outlives a job";
    CHostDataFile::Clear();
    EXPECT_EQ(CPbzWorkingMembers::GetObjectW().GetTVTypeNr(nullptr, nullptr, 113), -1);
}

// Each case breaks one place in a fresh copy of the fixture, then checks the exact message and
// that the data loaded by SetUp still answers. The cases share that data without a reload, so a
// failed load that changed anything would also upset the cases after it.
TEST_F(HostDataFileTest, ABrokenFileChangesNothing)
{
    struct SCase
    {
        const char* pszName;
        // Edits the document in place, before it is written to the file that Load reads.
        std::function<void(json&)> fnBreak;
        // The place in the document as a path, then the reason, without the file name, which is
        // added where the text is compared.
        const char* pszExpected;
    };
    // The indexes depend on the order of entries in MinimalHostData.json, so reordering or adding
    // entries there changes the expected paths. A duplicate is reported at the later entry:
    // fabricationData has one record, the one pushed lands at index 1, and the message names
    // /fabricationData/1. Articles and profiles share their numbers, so giving an article the
    // profile number 470010 counts as a duplicate too.
    const SCase aCases[] = {
        {"wrong format", [](json& j) { j["format"] = "tarmex-project"; }, "/format: expected \"tarmex-host-data\""},
        {"system twice", [](json& j) { j["systems"][1]["id"] = 12; }, "/systems/1/id: the system id is given twice"},
        {"missing width", [](json& j) { j["profiles"][0].erase("width"); }, "/profiles/0/width: missing required value"},
        {"overall depth as text", [](json& j) { j["profiles"][1]["overallDepth"] = "deep"; },
         "/profiles/1/overallDepth: expected a number, found text"},
        {"article twice", [](json& j) { j["articles"][0]["article"] = "470010"; }, "/articles/0/article: the article is given twice"},
        {"split article is a profile", [](json& j) { j["profiles"][1]["splitArticles"] = {"470010"}; },
         "/profiles/1/splitArticles: the split article \"470010\" is a profile of its own or split from two profiles"},
        {"unknown current user", [](json& j) { j["currentUser"] = 5; }, "/currentUser: names user 5, who is not among the users"},
        {"measure of a list", [](json& j) { j["profiles"][0]["measures"]["dX"] = json::array(); },
         "/profiles/0/measures/dX: expected a number, true/false or text, found a list"},
        {"kinds not numbers", [](json& j) { j["kindFamilies"]["Window"] = {"one"}; }, "/kindFamilies/Window/0: expected a whole number, found text"},
        {"opening type twice", [](json& j) { j["openingTypes"][1]["id"] = 0; }, "/openingTypes/1/id: the opening type is given twice"},
        {"fabrication data twice", [](json& j) { j["fabricationData"].push_back({{"number", 1}}); },
         "/fabricationData/1/number: the fabrication-data number is given twice"},
        {"drainage of a use case twice", [](json& j) { j["fabricationData"][0]["drainageByUseCase"].push_back({{"useCase", 60}}); },
         "/fabricationData/0/drainageByUseCase/1/useCase: the drainage of this use case is given twice"},
        {"negative vents", [](json& j) { j["openingTypes"][1]["vents"] = -1; }, "/openingTypes/1/vents: expected a number of vents of 0 or more"},
        {"project type twice", [](json& j) { j["projectTypes"] = {{{"id", 2}, {"text", "a"}}, {{"id", 2}, {"text", "b"}}}; },
         "/projectTypes/1/id: the project type is given twice"},
        {"T-cleat use case twice",
         [](json& j) { j["tCleatTypeNumbers"] = {{{"useCase", 113}, {"typeNr", 1}}, {{"useCase", 113}, {"typeNr", 2}}}; },
         "/tCleatTypeNumbers/1/useCase: the type number of this use case is given twice"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        json document = ReadFixture("MinimalHostData.json");
        c.fnBreak(document);
        const std::filesystem::path path = m_Folder.Write("BrokenHost.json", document);
        // A try block is used because the text of the exception matters, not just its type.
        // ADD_FAILURE records the missing exception and lets the remaining cases run.
        try {
            CHostDataFile::Load(path);
            ADD_FAILURE() << "did not fail";
        } catch (const CEavException& e) {
            // The message starts with the bare file name, not with the path of the temporary
            // folder, so the expected text is the same on every run.
            EXPECT_EQ(e.GetText().ToUtf8(), std::string("BrokenHost.json: ") + c.pszExpected);
        }
        // The master data loaded before is still there, whole.
        EXPECT_EQ(CPamCacheManager::GetObjectW()->GetProfileType(L"470010"), 1);
        EXPECT_EQ(CPamArticleAdmin::GetObjectW()->GetSystemVector().size(), 2u);
        // In the case that sets currentUser to 5, this shows that the rejected user did not
        // replace user 2.
        EXPECT_EQ(CUpsInfo::GetObjectW()->GetCurrentUserID(), 2);
    }
}

TEST_F(HostDataFileTest, FittingTypesOfArticlesReachTheFittingsData)
{
    json document = ReadFixture("MinimalHostData.json");
    // Replaces the fixture's whole article list. The three entries cover both values given, the
    // text number left out, and both left out; a value left out is read back as 0.
    document["articles"] = {{{"article", "HB-100"}, {"fittingType", 19}, {"fittingTextNo", 30632}},
                            {{"article", "ED-2000"}, {"fittingType", 4}},
                            {{"article", "EW-72"}}};
    CHostDataFile::Load(m_Folder.Write("Fittings.json", document));
    const CPbzAluFittings* pFittings = CPbzDBHandling::GetObjectW()->GetFittingsData();
    // Beside the three articles, hb-100 shows that the lookup minds upper and lower case, and the
    // empty string that it is treated as an unknown article.
    const struct
    {
        const wchar_t* pszArticle;
        long lType;
        long lTextNo;
    } cases[] = {{L"HB-100", 19, 30632}, {L"ED-2000", 4, 0}, {L"EW-72", 0, 0}, {L"hb-100", 0, 0}, {L"", 0, 0}};
    for (const auto& c : cases) {
        // Set to -5 before each call so that an expected 0 proves the call wrote the text number,
        // also for an article it does not know.
        long lTextNo = -5;
        EXPECT_EQ(c.lType, pFittings->GetFittingTypeID(c.pszArticle, lTextNo)) << CString(c.pszArticle);
        EXPECT_EQ(c.lTextNo, lTextNo) << CString(c.pszArticle);
    }
    // Unlike the fabrication record above, pFittings is kept across Clear: the same object must
    // remain usable and answer from the data as it now stands, which gives type 0 for HB-100.
    CHostDataFile::Clear();
    long lTextNo = 0;
    EXPECT_EQ(0, pFittings->GetFittingTypeID(L"HB-100", lTextNo)) << "master data cleared";
}
