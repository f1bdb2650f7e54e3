// Every facade working that makes no macro names what stopped it. The walk runs every joint and facade
// working type of the dispatcher on a bank of facade joints (every system family, T-cleat type, profile
// family, angle and position the facade classes weigh), first without rule rows, then with a row for
// every key the runs missed (whose data names no T-cleat), then with rows that name every T-cleat type:
// no run may make nothing and name nothing. The words of the refusals found so are pinned per class below.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "workings/RefusalWalk.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr const char* s_pszConditions = "its own conditions did not take the bar: ";

// The articles of the bank: the post, the transom it meets, and profiles of the Korsa 50 S families.
constexpr const wchar_t* s_apszArticles[] = {L"322150", L"322160", L"K50SMULL", L"K50SOPT", L"K50STR", L"K50SEND",
                                             L"K50SMID", L"K50SMIDL2", L"L2", L"UFSG", L"K50SSPLIT"};

class FacadeRefusalWalkTest : public CTCleatDrillingTest
{
protected:
    FacadeRefusalWalkTest() : CTCleatDrillingTest(213)
    {
        SetSystems({{80, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}},
                    {81, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {82, {L"Facade", L"KorsaPlus", L"Korsa50Plus", L"Korsa50PlusS"}},
                    {83, {L"Facade", L"Tolvo50"}},
                    {84, {L"Facade", L"Bf"}},
                    {85, {L"Facade", L"Korsa_BF"}},
                    {86, {L"Facade", L"Nerva60V"}},
                    {7, {L"Facade"}},
                    {9, {L"Facade"}},
                    {42, {L"Facade"}},
                    {51, {L"Facade"}},
                    {127, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {232, {L"Facade"}},
                    {233, {L"Facade"}}});
        ArticleFamily(L"Korsa50sMullion", L"K50SMULL");
        ArticleFamily(L"Korsa50sMullion", L"K50SOPT");
        ArticleFamily(L"Korsa50sOpticalSmallMullion", L"K50SOPT");
        ArticleFamily(L"Korsa50sMullion", L"K50SSPLIT");
        ArticleFamily(L"Korsa50sSplitMullion", L"K50SSPLIT");
        for (const wchar_t* psz : {L"K50STR", L"K50SEND", L"K50SMID", L"K50SMIDL2"})
            ArticleFamily(L"Korsa50sTransom", psz);
        ArticleFamily(L"Korsa50sEndTransom", L"K50SEND");
        ArticleFamily(L"Korsa50sMiddleTransom", L"K50SMID");
        ArticleFamily(L"Korsa50sMiddleTransom", L"K50SMIDL2");
        ArticleFamily(L"DrainageL2", L"K50SMIDL2");
        ArticleFamily(L"DrainageL2", L"L2");
        ArticleFamily(L"UF_SG", L"UFSG");
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        for (const wchar_t* psz : s_apszArticles) {
            sql.Execute(CString(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, "
                                L"TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('") +
                        psz + L"', 65, 65, 100, 600, 802517, 50, 125, 240, 60)");
        }
    }
    ~FacadeRefusalWalkTest() override
    {
        CPbzFacadeFileCustomer::DeleteObject();
        CPbzFacadeFileVelmora::DeleteObject();
        CPbzTCleatFacadeFile::DeleteObject();
        CTarmexJobSummary::GetObjectW().Reinitialize();
    }

    // The post as the fixture builds it: system 41's stand-in 80, a transom joined square at 1000 mm.
    void Reset()
    {
        Piece()->SetSystemIDs(80, 0, 0);
        Piece()->SetArticleNo(L"322150");
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(60));
        Piece()->SetProfileType(0);
        Piece()->SetDepth(100.0);
        Piece()->SetTechID(7001);
        TechValues({});
        Joined()->SetArticleNo(L"322160");
        Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(61));
        Joined()->SetProfileType(0);
        Joined()->SetDepth(100.0);
        Joined()->SetProfileRotation(PBZ::eRot0);
        Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(8));
        Joint()->SetPosition(1000.0);
        Joint()->SetAngle(std::numbers::pi / 2.0);
        Joint()->SetAlpha(0.0);
        Partner()->SetAlpha(0.0);
        Joint()->SetTCleatType(-1);
        Joint()->SetTCleatTypeNr(802517);
        for (const wchar_t* psz : s_apszArticles)
            Levels(psz, 0, 0.0);
    }

    static void Levels(const wchar_t* pszArticle, long lLevel, double dIMeasure)
    {
        CPbzSystemData::SArticleValues values;
        values.lDrainageLevel = lLevel;
        values.dIMeasure = dIMeasure;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(pszArticle, values);
    }

    struct SFixture
    {
        std::string strName;
        std::function<void(FacadeRefusalWalkTest&)> fnApply;
    };

    // The bank: every system of the walk, each with every T-cleat type the classes tell apart, and with
    // the shapes of bar and joint that their conditions weigh.
    static std::vector<SFixture> Bank()
    {
        using Self = FacadeRefusalWalkTest;
        const std::vector<std::pair<std::string, std::function<void(Self&)>>> vctShapes = {
            {"a square joint", [](Self&) {}},
            {"a joint beyond the bar", [](Self& t) { t.Joint()->SetPosition(3500.0); }},
            {"a joint before the bar", [](Self& t) { t.Joint()->SetPosition(-20.0); }},
            {"a joint at an angle", [](Self& t) { t.Joint()->SetAngle(1.2); }},
            {"a joint of positive alpha", [](Self& t) {
                 t.Joint()->SetAlpha(0.1);
                 t.Partner()->SetAlpha(0.1);
             }},
            {"a joint of negative alpha", [](Self& t) {
                 t.Joint()->SetAlpha(-0.1);
                 t.Partner()->SetAlpha(-0.1);
             }},
            {"a joint of steep negative alpha", [](Self& t) {
                 t.Joint()->SetAlpha(-0.5);
                 t.Partner()->SetAlpha(-0.5);
             }},
            {"a joint of type 1", [](Self& t) { t.Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(1)); }},
            {"a joint of type 6", [](Self& t) { t.Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(6)); }},
            {"a bar of profile type 6", [](Self& t) { t.Piece()->SetProfileType(6); }},
            {"a bar of profile type 6 meeting type 951", [](Self& t) {
                 t.Piece()->SetProfileType(6);
                 t.Joined()->SetProfileType(951);
             }},
            {"a bar of profile type 6 meeting type 1154", [](Self& t) {
                 t.Piece()->SetProfileType(6);
                 t.Joined()->SetProfileType(1154);
             }},
            {"a bar meeting profile type 6", [](Self& t) { t.Joined()->SetProfileType(6); }},
            {"a bar meeting profile type 449", [](Self& t) { t.Joined()->SetProfileType(449); }},
            {"a bar of profile type 531", [](Self& t) { t.Piece()->SetProfileType(531); }},
            {"a bar of profile type 127", [](Self& t) { t.Piece()->SetProfileType(127); }},
            {"a split mullion", [](Self& t) { t.Piece()->SetProfileType(126); }},
            {"a bar of profile type 929", [](Self& t) { t.Piece()->SetProfileType(929); }},
            {"a corner mullion", [](Self& t) {
                 t.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
                 t.Piece()->SetProfileType(84);
             }},
            {"a bar of use case 40", [](Self& t) { t.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(40)); }},
            {"a bar of use case 42", [](Self& t) { t.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(42)); }},
            {"a bar of use case 397 meeting 396", [](Self& t) {
                 t.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(397));
                 t.Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(396));
             }},
            {"a bar meeting use case 470", [](Self& t) { t.Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(470)); }},
            {"a deep bar", [](Self& t) { t.Piece()->SetDepth(300.0); }},
            {"a shallow bar", [](Self& t) { t.Piece()->SetDepth(60.0); }},
            {"a bar draining above the transom", [](Self& t) {
                 Levels(L"322150", 3, 0.0);
                 Levels(L"322160", 1, 0.0);
             }},
            {"a bar draining below the transom", [](Self& t) {
                 Levels(L"322150", 1, 0.0);
                 Levels(L"322160", 3, 0.0);
             }},
            {"a bar meeting a Korsa 50 S mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SMULL"); }},
            {"a bar meeting an optically small mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SOPT"); }},
            {"a bar meeting a split mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SSPLIT"); }},
            {"a bar meeting a Korsa 50 S transom", [](Self& t) { t.Joined()->SetArticleNo(L"K50STR"); }},
            {"a bar meeting a level-2 profile", [](Self& t) { t.Joined()->SetArticleNo(L"L2"); }},
            {"a level-2 middle transom meeting a middle transom", [](Self& t) {
                 t.Piece()->SetArticleNo(L"K50SMIDL2");
                 t.Joined()->SetArticleNo(L"K50SMID");
             }},
            {"a mullion meeting a Korsa 50 S transom", [](Self& t) {
                 t.Piece()->SetArticleNo(L"K50SMULL");
                 t.Joined()->SetArticleNo(L"K50STR");
             }},
            {"a transom meeting a mullion of I-measure 8", [](Self& t) {
                 t.Piece()->SetArticleNo(L"K50STR");
                 t.Joined()->SetArticleNo(L"K50SMULL");
                 Levels(L"K50SMULL", 0, 8.0);
             }},
            {"a middle transom meeting a level-2 middle transom", [](Self& t) {
                 t.Piece()->SetArticleNo(L"K50SMID");
                 t.Joined()->SetArticleNo(L"K50SMIDL2");
             }},
            {"a bar of the UF/SG family", [](Self& t) { t.Piece()->SetArticleNo(L"UFSG"); }},
            {"a bar whose technical value of kind 7 is 1", [](Self&) { TechValue(7, 1); }},
            {"a bar whose technical values of kinds 4 and 5 are 5", [](Self&) { TechValues({{4, 5}, {5, 5}}); }},
        };
        std::vector<SFixture> vctBank;
        for (long lSystem : {80L, 81L, 82L, 83L, 84L, 85L, 86L, 7L, 9L, 42L, 51L, 127L, 232L, 233L}) {
            const std::string strSystem = "system " + std::to_string(lSystem);
            for (long lTCleat : {-1L, 97L, 110L, 111L, 114L, 115L, 116L, 117L, 118L, 119L, 122L}) {
                for (const auto& [strShape, fnShape] : vctShapes) {
                    // Every T-cleat on the square joint; the other shapes with T-cleats that the classes
                    // take and refuse.
                    if (strShape != "a square joint" && lTCleat != 117 && lTCleat != 118 && lTCleat != 111)
                        continue;
                    vctBank.push_back({strSystem + ", T-cleat " + std::to_string(lTCleat) + ", " + strShape,
                                       [lSystem, lTCleat, fnShape](Self& t) {
                                           t.Reset();
                                           t.Piece()->SetSystemIDs(lSystem, 0, 0);
                                           t.Joint()->SetTCleatType(lTCleat);
                                           fnShape(t);
                                       }});
                }
            }
        }
        return vctBank;
    }

    // Runs every joint and facade working type of the dispatcher over the bank.
    void Walk(CRefusalWalk& walk)
    {
        const std::vector<SFixture> vctBank = Bank();
        for (long lType : CRefusalWalk::JointTypes()) {
            const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetCurrent().FindJoint(lType);
            m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
            for (const SFixture& fixture : vctBank) {
                fixture.fnApply(*this);
                m_pWorking->SetExecuted(false);
                walk.Run(*m_pWorking, fixture.strName,
                         [&](CTVector<CTarmexMacro>& vctMacros) { pfnEntry(Piece(), m_pWorking, vctMacros); });
            }
        }
    }

    // A row for every key the walk missed, its data columns set to pszData, its macro 100 without
    // formulas; the facade rules are read again.
    static void AddRowsForMissedKeys(const CRefusalWalk& walk, const wchar_t* pszData)
    {
        std::vector<CTarmexFacadeWorkingData> vctRows;
        long lCurrentNr = 1;
        for (const CString& strKey : walk.GetMissedKeys()) {
            CTarmexFacadeWorkingData row = CRefusalWalk::RecordFromKey<CTarmexFacadeWorkingData>(strKey);
            row.SetCurrentNr(lCurrentNr++);
            for (auto pSetData : {&CTarmexFacadeWorkingData::SetData1, &CTarmexFacadeWorkingData::SetData2,
                                  &CTarmexFacadeWorkingData::SetData3, &CTarmexFacadeWorkingData::SetData4,
                                  &CTarmexFacadeWorkingData::SetData5, &CTarmexFacadeWorkingData::SetData6})
                (row.*pSetData)(pszData);
            row.SetMakroNr(100);
            row.SetTableNr(1);
            row.SetReferencePoint(L"AOL");
            vctRows.push_back(row);
        }
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        sql.Execute(L"DELETE FROM FacadeWorking");
        AddRows(vctRows);
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }

    // Dispatches the post's working as type lType and answers the causes it names ("" when it made a macro).
    std::string Causes(long lType)
    {
        m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
        m_pWorking->SetExecuted(false);
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindJoint(lType);
        CRefusalWalk walk;
        const std::string str =
            walk.Run(*m_pWorking, "", [&](CTVector<CTarmexMacro>& vctMacros) { pfnEntry(Piece(), m_pWorking, vctMacros); });
        return str.starts_with("made ") ? std::string() : str;
    }
};

std::string Lines(const std::vector<std::string>& vct)
{
    std::string str;
    for (const std::string& s : vct)
        str += s + "\n";
    return str;
}

std::string Lines(const std::vector<long>& vct)
{
    std::string str;
    for (long l : vct)
        str += std::to_string(l) + " ";
    return str;
}

} // namespace

TEST_F(FacadeRefusalWalkTest, NoWorkingMakesNothingWithoutNamingWhy)
{
    CRefusalWalk walk;
    Walk(walk);
    EXPECT_EQ(Lines(walk.GetSilent()), "") << "without rule rows";
    ASSERT_FALSE(walk.GetMissedKeys().empty());

    // Rows for every missed key whose data names no T-cleat: the row filters refuse them.
    walk.ClearOutcomes();
    AddRowsForMissedKeys(walk, L"-1");
    Walk(walk);
    EXPECT_EQ(Lines(walk.GetSilent()), "") << "with rows naming no T-cleat";

    // Rows that name every T-cleat: the measures of the rows decide.
    walk.ClearOutcomes();
    AddRowsForMissedKeys(walk, L"97 110 111 114 115 116 117 118 119 122");
    Walk(walk);
    EXPECT_EQ(Lines(walk.GetSilent()), "") << "with rows naming every T-cleat";
    // The bank reaches past every class's conditions to its macros.
    EXPECT_EQ(Lines(walk.TypesNeverMade()), "");
}

// The walk would see a refusal nobody named: a working that makes nothing and says nothing is recorded.
TEST_F(FacadeRefusalWalkTest, TheWalkCatchesAWorkingThatRefusesSilently)
{
    const CPbzWorkerTables tables({}, {{213, &CPbzWorkerTables::FacadeDefault<CTarmexFacade>}});
    CPbzWorkerTablesScope scope(tables);
    CRefusalWalk walk;
    m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(213));
    Reset();
    walk.Run(*m_pWorking, "the post", [&](CTVector<CTarmexMacro>& vctMacros) {
        CPbzWorkerTables::GetCurrent().FindJoint(213)(Piece(), m_pWorking, vctMacros);
    });
    EXPECT_EQ(Lines(walk.GetSilent()), "213 on the post\n");
    EXPECT_EQ(CRefusalWalk::JointTypes(), std::vector<long>{213});
}
