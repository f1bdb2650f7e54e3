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
#include "support/TestMacroNumbers.h"
#include "workings/RefusalWalk.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// EachRefusalNamesItsConditionAndTheValueMet puts this before an expected cause unless that cause
// begins with "the facade file"; the test of the dropped macros puts it before each of its causes.
// The case with T-cleat type number 4711 carries the same words inside its own text, after the
// semicolon, so a change of the wording has to be made there as well.
constexpr const char* s_pszWalkConditions = "its own conditions did not take the bar: ";

// The articles of the bank: the post, the transom it meets, and profiles of the Korsa 50 S families.
constexpr const wchar_t* s_apszWalkArticles[] = {L"322150", L"322160", L"K50SMULL", L"K50SOPT", L"K50STR", L"K50SEND",
                                             L"K50SMID", L"K50SMIDL2", L"L2", L"UFSG", L"K50SSPLIT"};

// Holds the one post, transom and joint that the tests of this file bend into shape. Reset brings
// them back to a known state, Bank lists ways to change them, Walk runs the dispatcher's joint
// types over that bank, and Causes runs a single type and answers its words. The runs share the
// same Piece, Joined, Joint, Partner and m_pWorking, and the article levels lie in a process-wide
// object, so whatever a run changes stays changed until the next Reset.
class FacadeRefusalWalkTest : public CTCleatDrillingTest
{
protected:
    // Prepares what stays the same for a whole test: the systems, the article families and the
    // rows of the facade file. What changes from run to run belongs in Reset instead, because this
    // runs once per test and Reset runs before each fixture.
    FacadeRefusalWalkTest() : CTCleatDrillingTest(213)
    {
        // The names beside a number decide which branches of the facade classes a bar of that
        // system reaches. System 80 is Korsa50Plus alone, 87 is Korsa50PlusS alone and 82 is both,
        // so the same joint can be refused for different reasons on the three. Bank walks the same
        // fifteen numbers; a system added here is walked only when it is added there too.
        SetSystems({{80, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}},
                    {81, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {82, {L"Facade", L"KorsaPlus", L"Korsa50Plus", L"Korsa50PlusS"}},
                    {87, {L"Facade", L"KorsaPlus", L"Korsa50PlusS"}},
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
        // An article may stand in several families, and the narrower ones do not imply the wider:
        // K50SOPT is entered as a mullion and again as an optically small mullion. The articles
        // 322150 and 322160 get no family at all, which is why refusals can say that the profile
        // met "is none".
        ArticleFamily(L"Korsa50sMullion", L"K50SMULL");
        ArticleFamily(L"Korsa50sMullion", L"K50SOPT");
        ArticleFamily(L"Korsa50sOpticalSmallMullion", L"K50SOPT");
        ArticleFamily(L"Korsa50sMullion", L"K50SSPLIT");
        ArticleFamily(L"Korsa50sSplitMullion", L"K50SSPLIT");
        // All four are transoms first; the lines below make K50SEND an end transom and K50SMID and
        // K50SMIDL2 middle transoms. K50STR stays a plain transom, so a case can meet a transom
        // that is neither of the two.
        for (const wchar_t* psz : {L"K50STR", L"K50SEND", L"K50SMID", L"K50SMIDL2"})
            ArticleFamily(L"Korsa50sTransom", psz);
        ArticleFamily(L"Korsa50sEndTransom", L"K50SEND");
        ArticleFamily(L"Korsa50sMiddleTransom", L"K50SMID");
        ArticleFamily(L"Korsa50sMiddleTransom", L"K50SMIDL2");
        // Drainage level 2, as the refusals use it, comes from this family and not from the number
        // that Levels writes: Reset sets the level of L2 and K50SMIDL2 to 0, and the cases still
        // count them as level-2 profiles.
        ArticleFamily(L"DrainageL2", L"K50SMIDL2");
        ArticleFamily(L"DrainageL2", L"L2");
        ArticleFamily(L"UF_SG", L"UFSG");
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        // Each article of the bank gets a row, under the T-cleat type number 802517 that Reset
        // gives the joint. A run therefore gets past the facade file to the conditions of its
        // class, whichever article a shape puts on the bar or the joint. A case that wants the
        // file to have no row changes the type number, as the one with 4711 does.
        for (const wchar_t* psz : s_apszWalkArticles) {
            sql.Execute(CString(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, "
                                L"TCleatMass2, TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) VALUES ('") +
                        psz + L"', 65, 65, 100, 600, 802517, 50, 125, 240, 60)");
        }
    }
    // The facade files and the job summary outlive the fixture, so they are dropped or
    // reinitialised here; otherwise the next test could still meet the rows and systems of this
    // one. This body runs before the destructor of the base fixture.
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
        // Each property that a shape of the bank or a case changes must be set back in this
        // method. A new shape that touches another property needs a line here, or its value
        // carries over into the fixtures that follow and the result depends on their order.
        Piece()->SetSystemIDs(80, 0, 0);
        Piece()->SetArticleNo(L"322150");
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(60));
        Piece()->SetProfileType(0);
        Piece()->SetDepth(100.0);
        Piece()->SetTechID(7001);
        // The empty list is there to take back the technical values of the kinds 4, 5 and 7 that
        // some shapes and cases set.
        TechValues({});
        Joined()->SetArticleNo(L"322160");
        Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(61));
        Joined()->SetProfileType(0);
        Joined()->SetDepth(100.0);
        Joined()->SetProfileRotation(PBZ::eRot0);
        // Type 8 is the joint the bank starts from. The spring-loaded T-cleat refuses it on Korsa
        // Plus and Nerva 60 V, so the shapes with the types 1 and 6 are needed to get past that
        // condition.
        Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(8));
        // With the bar 3000 mm long, as the refusals print it, 1000 mm lies well inside. The
        // shapes at 3500 mm and -20 mm leave the bar at its end and at its start.
        Joint()->SetPosition(1000.0);
        Joint()->SetAngle(std::numbers::pi / 2.0);
        // The alpha is kept on the joint and on its partner, and the classes do not all ask the
        // same one: the polygon notch speaks of the partner's alpha, the long hole of the joint's.
        // Both are set together here and in the shapes, so that the two sides agree.
        Joint()->SetAlpha(0.0);
        Partner()->SetAlpha(0.0);
        // Only a starting value: the bank and the table-driven tests set the T-cleat type after
        // Reset. The type number below it is the one the rows of the constructor carry.
        Joint()->SetTCleatType(-1);
        Joint()->SetTCleatTypeNr(802517);
        // The levels belong to the articles and not to the bar or the joint, so setting the
        // articles back does not undo them. Without this loop the I-measure 8 of K50SMULL, for
        // example, would stay for every later fixture that meets this mullion.
        for (const wchar_t* psz : s_apszWalkArticles)
            Levels(psz, 0, 0.0);
    }

    static void Levels(const wchar_t* pszArticle, long lLevel, double dIMeasure)
    {
        // The article's values are handed over as a whole, built from a fresh struct. A call
        // therefore sets the level and the I-measure together: to change only one of them, the
        // other has to be passed again with the value it should keep.
        CPbzSystemData::SArticleValues values;
        values.lDrainageLevel = lLevel;
        values.dIMeasure = dIMeasure;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(pszArticle, values);
    }

    // A named state of the post and its joint. The name is what a failing walk prints, so it must
    // tell the fixture apart from the others. The function takes the test object as an argument,
    // which lets the static Bank build it without an object.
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
        // A shape states only how it differs from the joint of Reset; system and T-cleat are
        // already set when it runs. The name "a square joint" is compared literally further down
        // to choose the shape that gets every T-cleat, so it cannot be reworded in one place only.
        const std::vector<std::pair<std::string, std::function<void(Self&)>>> vctShapes = {
            {"a square joint", [](Self&) {}},
            {"a joint beyond the bar", [](Self& t) { t.Joint()->SetPosition(3500.0); }},
            {"a joint before the bar", [](Self& t) { t.Joint()->SetPosition(-20.0); }},
            {"a joint at an angle", [](Self& t) { t.Joint()->SetAngle(1.2); }},
            {"a joint of positive alpha", [](Self& t) {
                 // 0.1 rad is about 5.7 degrees, inside both ranges the polygon notch takes (1 to
                 // 15 degrees on Korsa 50 Plus, 1 to 10 on Korsa 60 Plus). That notch also wants a
                 // bar of profile type 6, so a later shape joins the two.
                 t.Joint()->SetAlpha(0.1);
                 t.Partner()->SetAlpha(0.1);
             }},
            {"a joint of negative alpha", [](Self& t) {
                 // About -5.7 degrees, a negative turn still within the 10 degrees (0.1745 rad) up
                 // to which the long hole is drilled.
                 t.Joint()->SetAlpha(-0.1);
                 t.Partner()->SetAlpha(-0.1);
             }},
            {"a joint of steep negative alpha", [](Self& t) {
                 // About -28.6 degrees, past the 10 degrees of the long hole, so this shape meets
                 // the refusal that the milder negative alpha does not.
                 t.Joint()->SetAlpha(-0.5);
                 t.Partner()->SetAlpha(-0.5);
             }},
            {"a joint of type 1", [](Self& t) { t.Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(1)); }},
            {"a joint of type 6", [](Self& t) { t.Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(6)); }},
            {"a bar of profile type 6", [](Self& t) { t.Piece()->SetProfileType(6); }},
            {"a bar of profile type 6 meeting type 951", [](Self& t) {
                 // The long hole drills a bar of profile type 6 only where it meets type 951,
                 // while the spring-loaded T-cleat and the change drilling want any other type
                 // there. The shapes with 951 and without it are both needed, as neither opens all
                 // three.
                 t.Piece()->SetProfileType(6);
                 t.Joined()->SetProfileType(951);
             }},
            {"a bar of profile type 6 meeting type 1154", [](Self& t) {
                 // The one pair of profile types that the profiled notch takes. Either type alone
                 // is refused, so both are set in one shape.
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
                 // Here the bar itself is given use case 44, not the profile it meets, and the
                 // profile type is changed along with it.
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
            {"a bar draining above the transom", [](Self&) {
                 // Levels writes to the system data and not to the test object, so the parameter
                 // of this shape stays unnamed. The numbers matter by their order: 3 against 1
                 // here, 1 against 3 in the next shape, where Reset leaves both at 0.
                 Levels(L"322150", 3, 0.0);
                 Levels(L"322160", 1, 0.0);
             }},
            {"a bar draining below the transom", [](Self&) {
                 Levels(L"322150", 1, 0.0);
                 Levels(L"322160", 3, 0.0);
             }},
            {"a bar meeting a Korsa 50 S mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SMULL"); }},
            {"a bar meeting an optically small mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SOPT"); }},
            {"a bar meeting an optically small mullion 4 mm shallower", [](Self& t) {
                 // The Korsa 50 S bottom notch wants the bar deeper than the optically small
                 // mullion by less than 6.5 mm. With the bar at 100 mm, a mullion of 96 mm gives 4
                 // mm and passes; the shape before it leaves both at 100 mm, gives 0 mm and is
                 // refused.
                 t.Joined()->SetArticleNo(L"K50SOPT");
                 t.Joined()->SetDepth(96.0);
             }},
            {"a bar of profile type 6 at a joint of positive alpha", [](Self& t) {
                 // The polygon notch asks for profile type 6 and an alpha within its range at
                 // once. The shapes that set only one of them do not get past its conditions.
                 t.Piece()->SetProfileType(6);
                 t.Joint()->SetAlpha(0.1);
                 t.Partner()->SetAlpha(0.1);
             }},
            {"a bar meeting use case 399", [](Self& t) { t.Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(399)); }},
            {"a bar meeting a split mullion", [](Self& t) { t.Joined()->SetArticleNo(L"K50SSPLIT"); }},
            {"a bar meeting a Korsa 50 S transom", [](Self& t) { t.Joined()->SetArticleNo(L"K50STR"); }},
            {"a bar meeting a level-2 profile", [](Self& t) { t.Joined()->SetArticleNo(L"L2"); }},
            {"a level-2 middle transom meeting a middle transom", [](Self& t) {
                 // One of the two pairs that the through drilling takes: a middle transom of
                 // drainage level 2 meeting a middle transom of another level.
                 t.Piece()->SetArticleNo(L"K50SMIDL2");
                 t.Joined()->SetArticleNo(L"K50SMID");
             }},
            {"a mullion meeting a Korsa 50 S transom", [](Self& t) {
                 // The other pair of the through drilling: a Korsa 50 S mullion that meets a Korsa
                 // 50 S transom.
                 t.Piece()->SetArticleNo(L"K50SMULL");
                 t.Joined()->SetArticleNo(L"K50STR");
             }},
            {"a transom meeting a mullion of I-measure 8", [](Self& t) {
                 // K50STR is no end transom, so the screw-channel notch takes it only at a mullion
                 // of I-measure 8 or 15. The article alone is not enough, as Reset leaves the
                 // I-measure of the mullion at 0.
                 t.Piece()->SetArticleNo(L"K50STR");
                 t.Joined()->SetArticleNo(L"K50SMULL");
                 Levels(L"K50SMULL", 0, 8.0);
             }},
            {"a middle transom meeting a level-2 middle transom", [](Self& t) {
                 // The pair of the level-2 shape turned round. The brow notch takes it on Korsa 50
                 // Plus S: a middle transom that is not of drainage level 2 meeting one that is.
                 t.Piece()->SetArticleNo(L"K50SMID");
                 t.Joined()->SetArticleNo(L"K50SMIDL2");
             }},
            {"a bar of the UF/SG family", [](Self& t) { t.Piece()->SetArticleNo(L"UFSG"); }},
            {"a bar whose technical value of kind 7 is 1", [](Self&) { TechValue(7, 1); }},
            {"a bar whose technical values of kinds 4 and 5 are 5", [](Self&) { TechValues({{4, 5}, {5, 5}}); }},
        };
        std::vector<SFixture> vctBank;
        // Each system gets the square joint with all 11 T-cleat types and the other 41 shapes with
        // three of them: 11 + 41 * 3 = 134 fixtures. Over 15 systems that makes 2010, and Walk
        // runs them all for each joint type, so a further shape costs 45 more runs per type and
        // pass.
        for (long lSystem : {80L, 81L, 82L, 87L, 83L, 84L, 85L, 86L, 7L, 9L, 42L, 51L, 127L, 232L, 233L}) {
            const std::string strSystem = "system " + std::to_string(lSystem);
            // The types from 97 on are also written out as text in the passes of the first test,
            // where the rules' data must name them. A type added only here would not be named by
            // those rows.
            for (long lTCleat : {-1L, 97L, 110L, 111L, 114L, 115L, 116L, 117L, 118L, 119L, 122L}) {
                for (const auto& [strShape, fnShape] : vctShapes) {
                    // Every T-cleat on the square joint; the other shapes with T-cleats that the classes
                    // take and refuse.
                    if (strShape != "a square joint" && lTCleat != 117 && lTCleat != 118 && lTCleat != 111)
                        continue;
                    // The name puts system, T-cleat and shape together, for example "system 82,
                    // T-cleat 117, a deep bar". The lambda keeps its own copy of the shape's
                    // function, because vctShapes is a local of this method and is gone when the
                    // bank is used.
                    vctBank.push_back({strSystem + ", T-cleat " + std::to_string(lTCleat) + ", " + strShape,
                                       [lSystem, lTCleat, fnShape = fnShape](Self& t) {
                                           // Reset has to come first, since it would overwrite the
                                           // system and the T-cleat set after it. The shape comes
                                           // last, so that it may change anything set before.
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
        // Built once and used again for every type. That works because each fixture starts from
        // Reset and keeps nothing of its own from one run to the next.
        const std::vector<SFixture> vctBank = Bank();
        // Types and entries both come from the tables current at the time of the call, so a
        // CPbzWorkerTablesScope changes what is walked. Causes looks its entry up in the product's
        // tables instead.
        for (long lType : CRefusalWalk::JointTypes()) {
            const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetCurrent().FindJoint(lType);
            m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
            for (const SFixture& fixture : vctBank) {
                fixture.fnApply(*this);
                // All runs use the same working object, so the mark is cleared before each
                // dispatch; no run may start from what the one before left on it.
                m_pWorking->SetExecuted(false);
                walk.Run(*m_pWorking, fixture.strName,
                         [&](CTVector<CTarmexMacro>& vctMacros) { pfnEntry(Piece(), m_pWorking, vctMacros); });
            }
        }
    }

    // A row for every key the walk missed, its data columns set to pszData, its macro 516 (four
    // measures) with the formulas pszMeasure; the facade rules are read again.
    static void AddRowsForMissedKeys(const CRefusalWalk& walk, const wchar_t* pszData, const wchar_t* pszMeasure)
    {
        std::vector<CTarmexFacadeWorkingData> vctRows;
        // The rows are numbered from 1 in the order of the missed keys, which gives each its own
        // number within the table that is emptied below.
        long lCurrentNr = 1;
        for (const CString& strKey : walk.GetMissedKeys()) {
            // The record takes its key columns from the missed key itself, so that the same
            // working finds the row when it asks again. Only data, macro, measures, table and
            // reference point are filled in here.
            CTarmexFacadeWorkingData row = CRefusalWalk::RecordFromKey<CTarmexFacadeWorkingData>(strKey);
            row.SetCurrentNr(lCurrentNr++);
            // The same text goes into all six data columns, so a working meets it whichever of
            // them it reads. The list holds pointers to the setters, and the formulas below are
            // set the same way.
            for (auto pSetData : {&CTarmexFacadeWorkingData::SetData1, &CTarmexFacadeWorkingData::SetData2,
                                  &CTarmexFacadeWorkingData::SetData3, &CTarmexFacadeWorkingData::SetData4,
                                  &CTarmexFacadeWorkingData::SetData5, &CTarmexFacadeWorkingData::SetData6})
                (row.*pSetData)(pszData);
            row.SetMakroNr(516);
            for (auto pSetFormula : {&CTarmexFacadeWorkingData::SetM1, &CTarmexFacadeWorkingData::SetM2,
                                     &CTarmexFacadeWorkingData::SetM3, &CTarmexFacadeWorkingData::SetM4})
                (row.*pSetFormula)(pszMeasure);
            row.SetTableNr(1);
            row.SetReferencePoint(L"AOL");
            vctRows.push_back(row);
        }
        CDirectSQL sql;
        sql.Connect(L"GeneralWorking");
        // The rows of the pass before must go first. Otherwise a key would have two rows, and an
        // old one whose data names no T-cleat could still answer for it.
        sql.Execute(L"DELETE FROM FacadeWorking");
        AddRows(vctRows);
        // Comes after the rows are written, so that the next read of the rules finds the new rows
        // and not those held from the pass before.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    }

    // Dispatches the post's working as type lType and answers the causes it names ("" when it made a macro).
    std::string Causes(long lType)
    {
        m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
        m_pWorking->SetExecuted(false);
        // The entry comes from the product's tables, so the words pinned by the tests are those of
        // the product's own dispatch.
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindJoint(lType);
        CRefusalWalk walk;
        // The walk is a fresh one, so nothing from other runs enters the answer. The fixture name
        // stays empty because only the returned text is used here. That text begins with "made "
        // when macros came out, and this is turned into an empty string so that callers can
        // compare causes directly.
        const std::string str =
            walk.Run(*m_pWorking, "", [&](CTVector<CTarmexMacro>& vctMacros) { pfnEntry(Piece(), m_pWorking, vctMacros); });
        return str.starts_with("made ") ? std::string() : str;
    }
};

} // namespace

// One walk goes through all passes of this test: the keys missed without rows feed the rows of the
// later passes, and the closing checks look at what each type did over all of them. Giving each
// pass its own walk would break both.
TEST_F(FacadeRefusalWalkTest, NoWorkingMakesNothingWithoutNamingWhy)
{
    CRefusalWalk walk;
    // Pass answers with the text of what went wrong, so an empty string is the good result and a
    // failure prints the fixtures concerned.
    EXPECT_EQ(walk.Pass([&] { Walk(walk); }), "") << "without rule rows";
    // The later passes make their rows from these keys. With none of them the passes would run on
    // an empty rule table and merely repeat the first, so the test stops here.
    ASSERT_FALSE(walk.GetMissedKeys().empty());

    // Rows for every missed key whose data names no T-cleat (the row filters refuse them); then rows that
    // name every T-cleat, with measures of 0 (the measures of the rows decide); then the same rows with
    // measures of 1 mm.
    struct SPass
    {
        // The types stand in one text separated by blanks, as the data columns take them; "-1"
        // stands for a row that names none.
        const wchar_t* pszTCleats;
        // The formula counts in tenths of a millimetre: "10" is the pass called 1 mm.
        const wchar_t* pszMeasure;
        const char* pszWhat;
    };
    // The order goes from refusal to success: the first rows are found but turned down by their
    // T-cleat data, the next get past that and are decided by measures of 0, and the last have
    // measures above 0, so that classes which drop a macro for its measure can make one.
    const SPass aPasses[] = {{L"-1", L"0", "with rows naming no T-cleat"},
                             {L"97 110 111 114 115 116 117 118 119 122", L"0", "with rows naming every T-cleat, measures 0"},
                             {L"97 110 111 114 115 116 117 118 119 122", L"10", "with rows naming every T-cleat, measures 1 mm"}};
    for (const SPass& pass : aPasses) {
        EXPECT_EQ(walk.Pass([&] {
            // The rows are added inside the pass and before the walk. This relies on the walk
            // still holding the keys missed earlier when the pass begins.
            AddRowsForMissedKeys(walk, pass.pszTCleats, pass.pszMeasure);
            Walk(walk);
        }), "") << pass.pszWhat;
    }
    // The bank reaches past every facade class's conditions to its macros; the joint workings of windows
    // and doors are not for facade joints.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverMade()),
              "200 201 202 203 204 205 206 207 210 211 212 226 232 238 240 241 242 243 244 245 257 ");
    // The counterpart of the check above: each type must also have been refused at least once. A
    // type listed here made macros on the whole bank, so its refusals would have gone unseen and
    // the bank needs a shape that it does not take.
    EXPECT_EQ(CRefusalWalk::TypeList(walk.TypesNeverRefused()), "");
}

// The walk would see a refusal nobody named: a working that makes nothing and says nothing is recorded.
TEST_F(FacadeRefusalWalkTest, TheWalkCatchesAWorkingThatRefusesSilently)
{
    // A table with a single joint type whose entry makes no macro and gives no cause for this
    // post. It shows that the empty results of the first test mean something, as the walk does
    // record such a run.
    const CPbzWorkerTables tables({}, {{213, &CPbzWorkerTables::FacadeDefault<CTarmexFacade>}});
    // The tables are current only while this object lives. They are declared before it and so are
    // destroyed after it, which keeps them in existence for as long as they are in use.
    CPbzWorkerTablesScope scope(tables);
    CRefusalWalk walk;
    m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(213));
    Reset();
    walk.Run(*m_pWorking, "the post", [&](CTVector<CTarmexMacro>& vctMacros) {
        CPbzWorkerTables::GetCurrent().FindJoint(213)(Piece(), m_pWorking, vctMacros);
    });
    // One line per silent run, made of the type, " on " and the name given to Run, and closed by a
    // line break.
    EXPECT_EQ(walk.SilentText(), "213 on the post\n");
    // The list of types follows the scope too, so a Walk under these tables would run 213 and
    // nothing else.
    EXPECT_EQ(CRefusalWalk::JointTypes(), std::vector<long>{213});
}

// Each refusal of a facade class says, in the user's terms, the condition and the value the bar met.
TEST_F(FacadeRefusalWalkTest, EachRefusalNamesItsConditionAndTheValueMet)
{
    // One refusal: the working type, the system and T-cleat it runs on, a last change to the
    // joint, and the words expected. The text holds the values met, such as 3500 mm, so a case
    // also fails when the right condition reports the wrong value.
    struct SCase
    {
        const char* pszCase;
        long lType;
        long lSystem;
        long lTCleat;
        std::function<void()> fnShape;
        std::string strCause; // after "its own conditions did not take the bar: "; "{j}" the joint's id
    };
    // For the cases in which the joint of Reset, with the system and T-cleat of the case, is
    // already refused.
    const auto none = [] {};
    const std::vector<SCase> vctCases = {
        {"fixing side drilling of a T-cleat it does not take", 233, 80, 118, none,
         "the joint's T-cleat type 118 takes no fixing holes from the side: only the types 97 and 117 do, 115 where "
         "the bar's technical value of kind 4 is below 4 and 116 where its kind 5 is below 4"},
        {"fixing side drilling of T-cleat 111 on Korsa 60 Plus", 233, 81, 111, none,
         "the joint's T-cleat type 111 takes no fixing holes from the side: only the types 97 and 117 do, 115 where "
         "the bar's technical value of kind 4 is below 4 and 116 where its kind 5 is below 4"},
        {"fixing side drilling of T-cleat 115 by its technical value", 233, 81, 115,
         [] { TechValues({{4, 5}}); },
         "the T-cleat type 115 takes fixing holes from the side only where the bar's technical value of kind 4 is "
         "below 4; the bar's is 5"},
        {"fixing side drilling of T-cleat 116 by its technical value", 233, 81, 116,
         [] { TechValues({{5, 4}}); },
         "the T-cleat type 116 takes fixing holes from the side only where the bar's technical value of kind 5 is "
         "below 4; the bar's is 4"},
        {"fixing side drilling at a Korsa 50 S mullion", 233, 80, 117,
         [this] {
             Joined()->SetArticleNo(L"K50SMULL");
             Levels(L"322150", 1, 0.0);
             Levels(L"K50SMULL", 3, 0.0);
         },
         "on Korsa 50 Plus it drills no T-cleat of a Korsa 50 S mullion or transom; the profile K50SMULL it meets at "
         "the joint {j} is one"},
        {"electrification at a joint beyond the bar", 246, 83, -1,
         [this] { Joint()->SetPosition(3500.0); },
         "the joint {j} lies at 3500 mm, beyond the bar's length of 3000 mm"},
        {"free through-joint working at a joint before the bar", 251, 80, -1,
         [this] { Joint()->SetPosition(-20.0); },
         "the joint {j} lies at -20 mm, before the bar's start (0 mm); its \"position\" must lie within the bar's "
         "length of 3000 mm"},
        {"spring-loaded T-cleat beyond the bar", 215, 81, 117,
         [this] { Joint()->SetPosition(3500.0); },
         "the T-cleat of the joint {j} lies at 3500 mm, beyond the bar's length of 3000 mm"},
        {"punch mark of a Tolvo 50 profile of another type", 228, 83, -1, none,
         "on Tolvo 50 it marks only profiles of type 929; the bar's profile type is 0"},
        {"punch mark of a Korsa 50 Plus S profile of type 127", 228, 82, -1,
         [this] { Piece()->SetProfileType(127); },
         "it marks no profile of type 127; the bar's profile type is 127"},
        {"punch mark of a deep Korsa 50 Plus S bar", 228, 82, -1,
         [this] { Piece()->SetDepth(300.0); },
         "a bar 250 mm deep or deeper is worked only on the machine type 30343; the bar is 300 mm deep and the job's "
         "machine type is 0"},
        {"Korsa 50 S bottom notch at a profile that is no optically small mullion", 214, 82, -1, none,
         "it notches only where the bar meets a Korsa 50 S optically small mullion; the profile 322160 it meets at the "
         "joint {j} is none"},
        {"Korsa 50 S bottom notch at a mullion as deep as the bar", 214, 82, -1,
         [this] { Joined()->SetArticleNo(L"K50SOPT"); },
         "it notches only where the bar is deeper than the mullion K50SOPT it meets at the joint {j} by less than 6.5 "
         "mm; the bar's depth less the mullion's is 0 mm"},
        {"Korsa 50 S bottom notch of a level-2 bar deeper than the mullion", 214, 82, -1,
         [this] {
             // The depths, 100 mm against 96 mm, would pass for an ordinary bar, which may be
             // deeper by less than 6.5 mm. Only the article L2 switches to the rule for drainage
             // level 2, which measures the other way round: 96 - 100 = -4 mm.
             Piece()->SetArticleNo(L"L2");
             Joined()->SetArticleNo(L"K50SOPT");
             Joined()->SetDepth(96.0);
         },
         "a bar of drainage level 2 is notched only where the mullion K50SOPT it meets at the joint {j} is deeper than "
         "the bar by less than 1.5 mm; the mullion's depth less the bar's is -4 mm"},
        {"fire-rated transom with another T-cleat", 217, 84, 118, none,
         "a fire-rated bar is fixed only with the T-cleat type 111; the joint's T-cleat type is 118"},
        {"fire-rated transom of another article", 217, 84, 111, none,
         "on Bf it fixes only the transoms 804113 (use case 40 or 42) and 804127 (use case 42); the bar is 322150 of "
         "use case 60"},
        {"brow notch of a bar meeting no mullion", 216, 82, -1, none,
         "it notches a bar deeper than 6.5 mm where it meets a Korsa 50 S mullion, or on Korsa 50 Plus S a middle "
         "transom not of drainage level 2 where it meets one of level 2; the bar is 100 mm deep and meets the profile "
         "322160 at the joint {j}"},
        {"through drilling of a bar that is neither", 234, 82, 117, none,
         "it drills where a Korsa 50 S mullion meets a Korsa 50 S transom, or a middle transom of drainage level 2 "
         "meets a middle transom of another level; the bar 322150 is neither at the joint {j}"},
        {"through drilling of a deep mullion", 234, 82, 117,
         [this] {
             // The mullion and the transom satisfy the pairing that the case before fails on. What
             // is left to refuse the bar is its depth, 300 mm against the limit of 250 mm.
             Piece()->SetArticleNo(L"K50SMULL");
             Joined()->SetArticleNo(L"K50STR");
             Piece()->SetDepth(300.0);
         },
         "a bar 250 mm deep or deeper is worked only on the machine type 30343; the bar is 300 mm deep and the job's "
         "machine type is 0"},
        {"two-level drilling at a profile of type 6", 221, 80, -1,
         [this] { Joined()->SetProfileType(6); },
         "on Korsa Plus it drills no joint with a profile of type 6; the profile 322160 it meets at the joint {j} is "
         "one"},
        {"two-level drilling at a profile of another drainage level", 221, 81, -1, none,
         "it drills two levels only where the profile it meets is of drainage level 2 (the family DrainageL2); the "
         "profile 322160 it meets at the joint {j} is not"},
        {"two-level drilling of a bar of another system at a level-2 profile", 221, 81, -1,
         [this] { Joined()->SetArticleNo(L"L2"); },
         "where it meets a profile of drainage level 2 it drills a bar of the system 127, 129, 144 or 176, of profile "
         "type 6, or of Korsa 50 Plus S meeting a Korsa 50 S transom; the bar is of the system 81 and profile type 0"},
        {"spring-loaded T-cleat at a butt joint of another profile type", 215, 81, 117,
         [this] { Joint()->SetConnectionType(static_cast<CElmJointingType::EJointingType>(1)); },
         "at a joint of type 1 it works only on a bar of profile type 6 meeting a profile of another type than 951; "
         "the bar's profile type is 0, that of the profile 322160 it meets at the joint {j} is 0"},
        {"spring-loaded T-cleat at a joint of type 8", 215, 81, 117, none,
         "on Korsa Plus it works at a joint of type 1 or a T joint (type 3 or 6); the joint {j} is of type 8"},
        {"spring-loaded T-cleat on Nerva 60 V at a joint of type 8", 215, 86, 117, none,
         "on Nerva 60 V it works at a joint of type 1 or a T joint (type 3 or 6); the joint {j} is of type 8"},
        {"polygon notch without alpha", 247, 80, -1, none,
         "it notches only where the partner of the joint {j} turns by an alpha; it has none"},
        {"polygon notch of a bar of another profile type", 247, 80, -1,
         [this] {
             // 0.1 rad lies within the range of the notch, so the alpha condition of the case
             // before is met and the profile type 0 is what stops the bar.
             Joint()->SetAlpha(0.1);
             Partner()->SetAlpha(0.1);
         },
         "it notches only a bar of profile type 6 whose joint turns by 1 to 15 degrees on Korsa 50 Plus, 1 to 10 on "
         "Korsa 60 Plus; the bar's profile type is 0 and the alpha of the partner of the joint {j} is 0.1 rad"},
        {"profiled notch of a bar of another profile type", 249, 80, -1, none,
         "it notches only a bar of profile type 6 meeting a profile of type 1154; the bar's profile type is 0, that of "
         "the profile 322160 it meets at the joint {j} is 0"},
        {"drilling from the top at a profile of type 6", 220, 80, -1,
         [this] { Joined()->SetProfileType(6); },
         "on Korsa Plus it drills no joint with a profile of type 6; the profile 322160 it meets at the joint {j} is "
         "one"},
        {"drilling from the top at a profile of type 449", 220, 80, -1,
         [this] { Joined()->SetProfileType(449); },
         "on Korsa 50 Plus it drills from the top no joint with a profile of type 449, 450, 451, 531 or 1154; the "
         "profile 322160 it meets at the joint {j} is of type 449"},
        {"drilling from the top on Nerva 60 V of another use case", 220, 86, -1, none,
         "on Nerva 60 V it drills only bars of use case 40; the bar is of use case 60"},
        {"two-sided drilling of another T-cleat on Korsa 50 Plus", 229, 80, 118, none,
         "on Korsa 50 Plus it drills only the T-cleat types 97, 115, 116 and 117; the joint's is 118"},
        {"two-sided drilling by the technical value", 229, 80, 117, [] { TechValue(7, 1); },
         "on Korsa 50 Plus the T-cleat type 117 is drilled on both sides only where the bar's technical value of kind "
         "7 is 0; the bar's is 1"},
        {"two-sided drilling of a split mullion", 229, 81, 117,
         [this] { Piece()->SetProfileType(126); },
         "it drills no split mullion (profile type 126 or 127) on both sides; the bar's profile type is 126"},
        {"two-sided drilling of another T-cleat on Korsa 60 Plus", 229, 81, 118,
         [this] { Joint()->SetTCleatTypeNr(4711); },
         "the facade file has no row for article 322160 and T-cleat type number 4711; its own conditions did not take "
         "the bar: on Korsa 60 Plus it drills only the T-cleat types 97, 115, 116 and 117 and the type number 802517; the "
         "joint's are 118 and 4711"},
        {"two-sided drilling of a transom from its own side", 229, 87, 117,
         [this] { Joined()->SetArticleNo(L"K50STR"); },
         "on Korsa 50 Plus S a transom is drilled through only from its mullion; the bar 322150 is no Korsa 50 S "
         "mullion and meets a Korsa 50 S transom"},
        {"two-sided drilling of T-cleat 111 on Korsa 50 Plus S", 229, 87, 111, none,
         "on Korsa 50 Plus S it drills no T-cleat of type 111, 122 or 123; the joint's is 111"},
        {"long hole in a bar of profile type 531", 218, 81, -1,
         [this] { Piece()->SetProfileType(531); },
         "it drills no long hole into a bar of profile type 531"},
        {"long hole in a bar of profile type 6", 218, 81, -1,
         [this] { Piece()->SetProfileType(6); },
         "it drills a bar of profile type 6 only where it meets a profile of type 951; the profile 322160 it meets at "
         "the joint {j} is of type 0"},
        {"long hole at a steep negative alpha", 218, 81, -1,
         [this] {
             Joint()->SetAlpha(-0.5);
             Partner()->SetAlpha(-0.5);
         },
         "at a joint turned by a negative alpha it drills only up to 10 degrees (0.1745 rad); the joint {j} turns by "
         "-0.5 rad"},
        {"long hole on Korsa 50 Plus S in a bar of profile type 6", 218, 82, -1,
         [this] { Piece()->SetProfileType(6); },
         "on Korsa 50 Plus S it drills no bar of profile type 6 and none meeting a corner mullion (use case 44); the "
         "bar's profile type is 6, the profile 322160 it meets is of use case 61"},
        {"mullion change notch of a bar of another profile type", 219, 81, -1, none,
         "on Korsa Plus it notches only bars of profile type 6; the bar's profile type is 0"},
        {"mullion change notch at a deeper profile", 219, 81, -1,
         [this] {
             // Profile type 6 gets past the condition pinned in the case before. Then the depths
             // decide: 110 - 100 = 10 mm, which is not less than 5 mm.
             Piece()->SetProfileType(6);
             Joined()->SetDepth(110.0);
         },
         "it notches only where the profile 322160 it meets at the joint {j} is less than 5 mm deeper than the bar; it "
         "is deeper by 10 mm"},
        {"mullion change notch on Nerva 60 V at a deeper profile", 219, 86, -1,
         [this] { Joined()->SetDepth(110.0); },
         "on Nerva 60 V it notches only where the profile 322160 it meets at the joint {j} is less than 6 mm deeper "
         "than the bar; it is deeper by 10 mm"},
        {"change drilling of a bar of another profile type", 227, 127, -1, none,
         "it drills only a bar of profile type 6 meeting a profile of another type than 951; the bar's profile type "
         "is 0, that of the profile 322160 it meets 0"},
        {"screw-channel notch at a profile that is no mullion", 231, 80, -1, none,
         "it notches only where the bar meets a Korsa 50 S mullion; the profile 322160 it meets at the joint {j} is "
         "none"},
        {"screw-channel notch of a bar that is no transom", 231, 80, -1,
         [this] { Joined()->SetArticleNo(L"K50SMULL"); },
         "it notches only a Korsa 50 S end transom, or a transom meeting a mullion of I-measure 8 or 15; the bar "
         "322150 is neither (the mullion's I-measure is 0)"},
        {"split-mullion holes in a bar that is no split mullion", 225, 80, -1, none,
         "it works only on split mullions (profile type 126 or 127); the bar's profile type is 0"},
        {"unitised cut-back at a profile of the bar's own type", 248, 233, -1, none,
         "on system 233 it cuts back only where the bar meets a profile of another profile type; the profile 322160 "
         "it meets is of the bar's type 0"},
        {"screw notch of a UF/SG bar", 258, 42, -1, [this] { Piece()->SetArticleNo(L"UFSG"); },
         "it notches no bar of the UF/SG family; UFSG is one"},
        {"sash-bar milling at an angle", 256, 42, -1, [this] { Joint()->SetAngle(1.2); },
         "it mills only at a joint at a right angle; the joint {j} is at 1.2 rad"},
        {"sash-bar milling at a profile of another use case", 256, 42, -1, none,
         "it mills only where the bar meets a profile of use case 397 or 399; the profile 322160 it meets at the joint "
         "{j} is of use case 61"},
        {"sash-bar drilling at a joint beyond the bar", 255, 42, -1,
         [this] { Joint()->SetPosition(3500.0); },
         "the joint {j} lies at 3500 mm, beyond the bar's length of 3000 mm"},
    };
    for (const SCase& c : vctCases) {
        // Names the case in the output of a failure; the check itself prints only the number of
        // the type, which several cases share.
        SCOPED_TRACE(c.pszCase);
        // The same order as in the bank: Reset, then system and T-cleat, then the shape, so that
        // nothing set for this case is overwritten and nothing of the case before remains.
        Reset();
        Piece()->SetSystemIDs(c.lSystem, 0, 0);
        Joint()->SetTCleatType(c.lTCleat);
        c.fnShape();
        std::string strExpected = c.strCause;
        const size_t nJoint = strExpected.find("{j}");
        // Some causes name no joint, so the mark may be absent. Only the first one is replaced,
        // which is enough as no case carries two. The id is asked from the joint at run time and
        // not written into the text.
        if (nJoint != std::string::npos)
            strExpected.replace(nJoint, 3, std::to_string(Joint()->GetID()));
        // A cause that begins with "the facade file" is told before the conditions, as the working meets it.
        const std::string strWanted =
            strExpected.starts_with("the facade file") ? strExpected : s_pszWalkConditions + strExpected;
        EXPECT_EQ(Causes(c.lType), strWanted) << c.lType;
    }
}

// Where a class keeps its rows' macros by their measures, a row whose measure does not pass is named with
// the macros it dropped and the joint.
TEST_F(FacadeRefusalWalkTest, MacrosDroppedForTheirMeasuresAreNamedWithTheJoint)
{
    // Each case gives a rule row that is found and accepted, so that its measures alone decide
    // whether the macro stays. The number of macros in the text is part of the check: the fixing
    // side drilling counts the row and its mirror, the other two count one.
    struct SCase
    {
        const char* pszCase;
        long lType;
        long lSystem;
        long lTCleat;
        long lMakroNr;
        const wchar_t* pszM2; // M1 is 0 mm, M2 this
        std::string strCause;
    };
    const SCase aCases[] = {
        {"fixing side drilling of T-cleat 117 with measure 2 of 0: the row and its mirror", 233, 81, 117, 516, L"0",
         "it keeps a macro only where its measure 2 is above 0; that of its 2 macro(s) came out 0 or below at the "
         "joint {j}"},
        {"through drilling with measure 2 below 0", 234, 87, 117, 516, L"-10",
         "it keeps a macro only where its measure 2 is above 0; that of its 1 macro(s) came out 0 or below at the "
         "joint {j}"},
        {"long hole of macro 2 with measure 1 of 0", 218, 9, -1, 2, L"10",
         "it keeps a macro 2 or 15 only where its measure 1 is not 0; that of its 1 macro(s) came out 0 at the joint "
         "{j}"},
    };
    // The row of the last case names macro 2, so its number is added before any row is written.
    AddTestMacroNumbers({{2, 2}});
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        Reset();
        Piece()->SetSystemIDs(c.lSystem, 0, 0);
        Joint()->SetTCleatType(c.lTCleat);
        // The through drilling looks at the two articles before anything else here can matter: at
        // the articles of Reset it refuses the pair by its own conditions, and no measure would
        // ever be weighed. A mullion meeting a transom gets it as far as the rule rows.
        if (c.lType == 234) {
            Piece()->SetArticleNo(L"K50SMULL");
            Joined()->SetArticleNo(L"K50STR");
        }
        // The row of the key the working asks, taken from what it names when there is none.
        const std::vector<CString> vctKeys = CRefusalWalk::MissedKeys(CString::FromUtf8(Causes(c.lType).c_str()));
        // The first call of Causes runs without a row for this joint and serves only to learn the
        // key. It must name exactly one: with none there is no front() to read, and with several
        // the row might answer the wrong question.
        ASSERT_EQ(vctKeys.size(), 1u);
        CTarmexFacadeWorkingData row = CRefusalWalk::RecordFromKey<CTarmexFacadeWorkingData>(vctKeys.front());
        // The rows of the earlier cases stay in the table, as nothing deletes them in this test.
        // The type is different in each case and so gives each row a number of its own.
        row.SetCurrentNr(c.lType);
        // All three cases share this data. The first two have the T-cleat type 117 on the joint,
        // so their rows are accepted and reach the check of the measures.
        for (auto pSetData : {&CTarmexFacadeWorkingData::SetData1, &CTarmexFacadeWorkingData::SetData2,
                              &CTarmexFacadeWorkingData::SetData3, &CTarmexFacadeWorkingData::SetData4,
                              &CTarmexFacadeWorkingData::SetData5, &CTarmexFacadeWorkingData::SetData6})
            (row.*pSetData)(L"117");
        row.SetMakroNr(c.lMakroNr);
        row.SetTableNr(1);
        row.SetReferencePoint(L"AOL");
        row.SetM1(L"0");
        // Measure 1 is 0 in every case. A measure 2 of 0 or -10 fails "above 0" in the first two;
        // in the last, measure 2 is 10 and passes, so it is the 0 of measure 1 that drops macro 2.
        row.SetM2(c.pszM2);
        AddRows({row});
        // Without this, the second call of Causes could still work from the rules as read before
        // the row existed, and would name the key again instead of the measure.
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        std::string strExpected = c.strCause;
        // The mark is replaced without looking whether it was found, so the cause of each case
        // here must contain "{j}"; replace throws when the position lies past the end of the text.
        strExpected.replace(strExpected.find("{j}"), 3, std::to_string(Joint()->GetID()));
        EXPECT_EQ(Causes(c.lType), s_pszWalkConditions + strExpected) << c.lType;
    }
}
