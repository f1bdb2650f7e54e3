// The T-cleat side drilling: its measures and corrections, its key system by system and its
// reference points.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/facade/TarmexTCleatDrillSide.h"

#include <numbers>

namespace {

// Checks the side drilling from the joint to the finished macro. A facade built on the bar and its
// working turns system, T-cleat type and number, use case, profile types and alpha into six names;
// these and the row's data pick a rule row, whose formulas work on words such as "Distance",
// "TCleatMass1" and "N2". Some tests compare the names alone, others add rows and compare the
// macros, and the last reads formula words directly. The joint and profiles are shared within a
// test, so table cases set all their columns before a new facade is built.
constexpr double s_dDegree = std::numbers::pi / 180.0;

// Its Names() and Macros() hide the base versions that take a facade, so a test that holds its own
// facade has to call the base by its qualified name.
class TCleatDrillSideTest : public CTCleatDrillingTest
{
protected:
    TCleatDrillSideTest() : CTCleatDrillingTest(223)
    {
        // The third value puts a system in a system group. Tests that call SetSystems again still
        // rely on 60, 127 and 232 from this list, so a later call has to add systems and not
        // replace them.
        SetSystems({{144, {L"Facade"}, 144}, {60, {L"Facade", L"Tolvo50"}}, {232, {L"Facade"}}, {127, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}}});
    }
    std::string Names()
    {
        CTarmexTCleatDrillSide facade(Piece(), m_pWorking);
        return CTCleatDrillingTest::Names(facade);
    }
    std::vector<std::string> Macros()
    {
        CTarmexTCleatDrillSide facade(Piece(), m_pWorking);
        return CTCleatDrillingTest::Macros(facade);
    }
    // A row of system 42's key (any T-cleat type) with the formulas given.
    static void Rule42(std::initializer_list<const wchar_t*> lstFormulas, const wchar_t* pszConnPrType = L"ConnPrType0")
    {
        CTarmexFacadeWorkingData row = FacadeRule(1, 42, 223, 8, 60, {L"TCleatDrillSide", L"PrType0", pszConnPrType, L"Rectangular", L"TCleatType", L"-1"}, 100, lstFormulas);
        row.SetData5(L"-1,115");
        AddRows({row});
    }
};

TEST_F(TCleatDrillSideTest, SystemGroup144TakesTheFirstMeasureOfTypeNumber802518Only)
{
    SetSystem(144);
    Joint()->SetTCleatTypeNr(802518);
    Joint()->SetTCleatType(115);
    CTarmexFacadeWorkingData row = FacadeRule(1, 144, 223, 8, 60, {L"TCleatDrillSide", L"G30", L"TVTypeNr", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatMass1*10", L"1"});
    AddRows({row});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // Measures are stored in tenths of a millimetre under the connected profile's article and the
    // type number: 200 is read as 20 mm, and "TCleatMass1*10" turns it back into 200.
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 200, 0, ?, 0, 0, 0, 0)",
                CDbiParams{CString(L"322160"), 802518L});
    // A profile deeper than 85 mm takes 5 mm more; side 4 mirrors.
    const std::pair<double, const char*> aCases[] = {{90.0, "250,1,0 AOR"}, {86.0, "250,1,0 AOR"}, {85.0, "200,1,0 AOR"}};
    // At 86 mm the measure becomes 20 + 5 = 25 mm, thus 250; 85 mm itself is not deeper than 85
    // and keeps 200.
    for (const auto& [dDepth, pszMacro] : aCases) {
        Piece()->SetDepth(dDepth);
        EXPECT_EQ(Macros(), (std::vector<std::string>{pszMacro})) << "depth " << dDepth;
    }
}

TEST_F(TCleatDrillSideTest, UnderSystemGroup144TheTCleatTypeIsNeverReadSoOnlyDataOfMinusOnePass)
{
    // The base system 144 keys "G30" and finds nothing; the retry under system 9 keys "TCleatType". The
    // joint's T-cleat is of type 115, but with type number 802518 in group 144 the type is not read: the
    // row for 115 is dropped, the row for "-1" kept. Name3 and Name4 stay from the first pass.
    Piece()->SetSystemIDs(144, 9, 0);
    Joint()->SetTCleatTypeNr(802518);
    Joint()->SetTCleatType(115);
    // The retry overwrites Name2 and adds Name5, so a row for system 9 is found only with names
    // from both passes.
    const std::array<const wchar_t*, 6> names = {L"TCleatDrillSide", L"TCleatType", L"TVTypeNr", L"Rectangular", L"PrType0", L"-1"};
    // The first formula repeats the row's number, so M1 tells which of the three rows was taken.
    CTarmexFacadeWorkingData row115 = FacadeRule(1, 9, 223, 8, 60, names, 100, {L"1", L"1"});
    row115.SetData2(L"115");
    CTarmexFacadeWorkingData rowNone = FacadeRule(2, 9, 223, 8, 60, names, 100, {L"2", L"1"});
    rowNone.SetData2(L"-1");
    // Without type number 802518 the key has no "TVTypeNr", and the type is read.
    CTarmexFacadeWorkingData rowOther = FacadeRule(3, 9, 223, 8, 60, {L"TCleatDrillSide", L"TCleatType", L"-1", L"Rectangular", L"PrType0", L"-1"}, 100, {L"3", L"1"});
    rowOther.SetData2(L"115");
    AddRows({row115, rowNone, rowOther});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"2,1,0 AOR"}));
    EXPECT_EQ(Names(), "TCleatDrillSide|TCleatType|TVTypeNr|Rectangular|PrType0|-1");

    // With another number the first pass sets no Name3 and type 115 is read: row 3 fits by name
    // and by data, while rows 1 and 2 miss on Name3.
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"3,1,0 AOR"}));
}

TEST_F(TCleatDrillSideTest, TolvoCornerMullionsNameTheirAlphaAndOffsetTheTCleat)
{
    SetSystem(60);
    // Name5 and Name6 are "-1", so this row serves the second half of the test, where the bar is
    // no corner mullion and neither its profile type nor alpha is named.
    CTarmexFacadeWorkingData row = FacadeRule(1, 60, 223, 8, 60, {L"TCleatDrillSide", L"TCleatType", L"-1", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatOffset*10", L"1"});
    row.SetData2(L"115");
    AddRows({row});
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(44));
    Piece()->SetProfileType(1054);
    Joint()->SetTCleatType(115);
    // A type number equal to the type makes Name2 "TCleatType"; with another number Tolvo 50 names
    // the number, as in "TVTypeNr1".
    Joint()->SetTCleatTypeNr(115);
    struct SCase { double dDegrees; const char* pszNames; };
    // Only rising angles get a range name: 20 falls under "alpha<=25" and 30 under "alpha>25",
    // while 50 lies beyond the upper range and -30 is negative, so both leave "-1". An alpha of 0
    // has a name of its own and does not count as "alpha<=25".
    for (const SCase& c : {SCase{30.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha>25"},
                           SCase{20.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha<=25"},
                           SCase{50.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|-1"},
                           SCase{-30.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|-1"},
                           SCase{0.0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType1054|alpha==0"}}) {
        Partner()->SetAlpha(c.dDegrees * s_dDegree);
        EXPECT_EQ(Names(), c.pszNames) << c.dDegrees;
    }

    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(60));
    struct SOffset { long lProfileType; double dDepth; long lOffset; };
    // Offsets are in tenths of a millimetre. For type 1056 the depth decides: 149 gives 18.3 mm,
    // 150 gives 17.6 mm. Type 1 has no offset and gives 0.
    for (const SOffset& c : {SOffset{1056, 149.0, 183}, SOffset{1056, 150.0, 176}, SOffset{915, 100.0, 107}, SOffset{1, 100.0, 0}}) {
        Piece()->SetProfileType(c.lProfileType);
        Piece()->SetDepth(c.dDepth);
        const auto vct = Macros();
        ASSERT_EQ(vct.size(), 1u);
        EXPECT_EQ(vct[0].substr(0, vct[0].find(',')), std::to_string(c.lOffset)) << c.lProfileType << " " << c.dDepth;
    }
}

TEST_F(TCleatDrillSideTest, System232TakesFixedMeasuresAndTheV8KeyWord)
{
    SetSystem(232);
    Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(398));
    Joined()->SetProfileType(7);
    // This test stores no measures; both come from the facade's own rule for the system. M1 is
    // 71.4 mm times 10. The 1 added in the second formula shows a second measure of 0 as 1.
    AddRows({FacadeRule(1, 232, 223, 8, 398, {L"TCleatDrillSide", L"ConnPrType7", L"TCleatType", L"Rectangular", L"-1", L"-1"}, 100, {L"TCleatMass1*10", L"TCleatMass2*10+1"})});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"714,1,0 AOR"}));
    // A connected depth of 124 mm brings in a second measure: 1615 less the added 1 is 1614, thus
    // 161.4 mm.
    Joined()->SetDepth(124.0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"714,1615,0 AOR"}));
    // Both article numbers have the same digits, so it is their order, with a 0 before or after
    // 322, that makes the difference for the "V8" word.
    Piece()->SetArticleNo(L"0322150");
    EXPECT_EQ(Names().substr(0, 18), "V8TCleatDrillSide|");
    Piece()->SetArticleNo(L"3220150");
    EXPECT_EQ(Names().substr(0, 16), "TCleatDrillSide|");
}

TEST_F(TCleatDrillSideTest, MeasuresFollowTurnedProfilesAndTheSecondTCleatMeasure)
{
    SetSystem(42);
    Joint()->SetTCleatType(115);
    Rule42({L"Distance*10", L"N2+1"}, L"ConnPrType531");
    // The connected type has to match the row's "ConnPrType531"; the rotation is in no name, so
    // one row serves all three steps.
    Joined()->SetProfileType(531);
    Joined()->SetProfileRotation(PBZ::eRot0);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"9860,1,0 AOR"})) << "531 at rotation 0: 14 mm back; no second measure: N2 0";
    Joined()->SetProfileRotation(PBZ::eRot5);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10140,1,0 AOR"})) << "rotation 5: 14 mm on";
    Joined()->SetProfileRotation(PBZ::eRot3);
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10000,1,0 AOR"})) << "rotation 3: unchanged";
}

TEST_F(TCleatDrillSideTest, RectangularIsLeftOutForType119AndKorsaSystemsAdmitByType)
{
    SetSystem(127);
    Joint()->SetTCleatType(119);
    Joint()->SetTCleatTypeNr(1);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr1|-1|-1|-1|-1");
    Joint()->SetTCleatType(116);
    TechValue(7, 0);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1") << "116 needs the kind-7 value 1";
    TechValue(7, 1);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr1|-1|Rectangular|-1|-1");
    Joint()->SetTCleatType(97);
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1");
    Joint()->SetTCleatTypeNr(802518);
    EXPECT_EQ(Names(), "TCleatDrillSide|TVTypeNr802518|-1|Rectangular|-1|-1");
    Joint()->SetTCleatType(111);
    EXPECT_EQ(Names(), "-1|-1|-1|Rectangular|-1|-1");
}

// The key of the side drilling, system by system: the first system row that holds decides, and the
// rows that go on reach the Nerva 60 V and Korsa fire-rated corner-mullion keys.
TEST_F(TCleatDrillSideTest, KeyBySystemTable)
{
    SetSystems({{95, {L"Facade", L"Nerva60V"}},
                {96, {L"Facade", L"Korsa_BF"}},
                {145, {L"Facade", L"Nerva60V"}, 144},
                {146, {L"Facade"}, 144},
                {98, {L"Facade", L"Nerva60V", L"Korsa_BF"}}});
    // Profile type 900 becomes a corner mullion through its family, without use case 44, which is
    // the second way into the Korsa fire-rated key.
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetProfileTypeFamilies().Add(L"FacadeCornerMullion", 900);
    struct SCase
    {
        const char* pszPins;
        long lSystem;
        long lType;
        long lTypeNr;
        long lUseCase;
        long lProfileType;
        const char* pszNames;
        size_t nMessages = 0;
    };
    // "G30" is not final in group 144: system 145 also has the Nerva family, whose rule replaces
    // it by "TCleatType". System 98 with type 115 takes Nerva's key without a message, whereas 96
    // with the same type gives a message and no key, so Nerva is asked first. Type 111 on a plain
    // mullion is refused without a message.
    const SCase aCases[] = {
        {"51: profile types and TCleatType", 51, 97, 1, 60, 0, "TCleatDrillSide|PrType0|ConnPrType0|Rectangular|TCleatType|-1"},
        {"42: as 51", 42, 97, 1, 60, 0, "TCleatDrillSide|PrType0|ConnPrType0|Rectangular|TCleatType|-1"},
        {"233: as 42", 233, 97, 1, 60, 0, "TCleatDrillSide|PrType0|ConnPrType0|Rectangular|TCleatType|-1"},
        {"9: TCleatType and its profile type", 9, 97, 1, 60, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|PrType0|-1"},
        {"group 144: G30", 146, 97, 1, 60, 0, "TCleatDrillSide|G30|-1|Rectangular|-1|-1"},
        {"group 144, number 802518: TVTypeNr", 146, 97, 802518, 60, 0, "TCleatDrillSide|G30|TVTypeNr|Rectangular|-1|-1"},
        {"group 144 goes on to Nerva 60 V", 145, 97, 1, 60, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"Tolvo 50: type number name", 60, 97, 1, 60, 0, "TCleatDrillSide|TVTypeNr1|-1|Rectangular|-1|-1"},
        {"Tolvo 50: type equal to its number", 60, 97, 97, 60, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"232: connected profile type", 232, 97, 1, 60, 0, "TCleatDrillSide|ConnPrType0|TCleatType|Rectangular|-1|-1"},
        {"Nerva 60 V", 95, 97, 1, 60, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"Nerva 60 V before Korsa fire-rated", 98, 115, 1, 44, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"Korsa fire-rated corner mullion, 111", 96, 111, 1, 44, 0, "TCleatDrillSide|CornerMullion|TCleatType|Rectangular|-1|-1"},
        {"Korsa fire-rated corner mullion 478, 111", 96, 111, 1, 44, 478, "TCleatDrillSide|CornerMullion|TCleatType|Rectangular|PrType478|-1"},
        {"Korsa fire-rated corner-mullion profile type, 111", 96, 111, 1, 60, 900, "TCleatDrillSide|CornerMullion|TCleatType|Rectangular|-1|-1"},
        {"Korsa fire-rated mullion, 111", 96, 111, 1, 60, 0, "-1|-1|-1|Rectangular|-1|-1"},
        {"Korsa fire-rated corner mullion, 115: message", 96, 115, 1, 44, 0, "-1|-1|-1|Rectangular|-1|-1", 1},
        {"Korsa fire-rated 119: no Rectangular", 96, 119, 1, 44, 0, "-1|-1|-1|-1|-1|-1", 1},
        {"any other system", 7, 97, 1, 60, 0, "-1|-1|-1|Rectangular|-1|-1"},
    };
    for (const SCase& c : aCases) {
        // Messages pile up over the cases, so only the difference counts. Names() is what raises
        // them and has to run between the two readings, once per case.
        const size_t nBefore = m_ui->GetMessages().size();
        SetSystem(c.lSystem);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Piece()->SetProfileType(c.lProfileType);
        EXPECT_EQ(Names(), c.pszNames) << c.pszPins;
        EXPECT_EQ(m_ui->GetMessages().size() - nBefore, c.nMessages) << c.pszPins;
    }
}

// The Korsa systems 176, 127, 129, 32 and Korsa 60 Plus: admission by T-cleat type, the key word kept
// from a falling joint where a profile of use case 167 stands linked at the joint's side, the turned
// connected profiles and the corner mullion's names.
TEST_F(TCleatDrillSideTest, KorsaKeyTable)
{
    // 128 has the same single family as 176, 129 and 32 but gets no key, so it is the system
    // number that admits those three, not the family.
    SetSystems({{176, {L"Facade"}}, {129, {L"Facade"}}, {32, {L"Facade"}}, {70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}, {128, {L"Facade"}}});
    struct SCase
    {
        const char* pszPins;
        long lSystem = 127;
        long lType = 97;
        long lTypeNr = 1;
        long lKind7 = 0;
        double dAlphaDeg = 0.0;
        long lLinkedUseCase = 0;
        long lConnectedType = 0;
        long lUseCase = 60;
        long lProfileType = 0;
        const char* pszNames = "TCleatDrillSide|TVTypeNr1|-1|Rectangular|-1|-1";
    };
    const char* pszNone = "-1|-1|-1|Rectangular|-1|-1";
    // Name2 is set here but not in pszNone: the T-cleat type was admitted, and only the key word
    // in Name1 was held back.
    const char* pszNoKeyWord = "-1|TVTypeNr1|-1|Rectangular|-1|-1";
    // Types 115, 116 and 117 come in pairs that differ in the kind-7 value alone: 1 admits them, 0
    // does not. 111, 122 and 123 get the value 1 and are refused all the same. The key word is
    // held back only where alpha is negative and the linked use case is 167; changing either one
    // brings it back. "alpha==0" needs type 85, use case 44 and no alpha together.
    const SCase aCases[] = {
        {"127"},
        {"176", 176},
        {"129", 129},
        {"32", 32},
        {"Korsa 60 Plus", 70},
        {"128 is none of them", 128, 97, 1, 0, 0.0, 0, 0, 60, 0, pszNone},
        {"115 with kind 7 of 1", 127, 115, 1, 1},
        {"115 with kind 7 of 0", 127, 115, 1, 0, 0.0, 0, 0, 60, 0, pszNone},
        {"116 with kind 7 of 1", 127, 116, 1, 1},
        {"116 with kind 7 of 0", 127, 116, 1, 0, 0.0, 0, 0, 60, 0, pszNone},
        {"117 with kind 7 of 1", 127, 117, 1, 1},
        {"117 with kind 7 of 0", 127, 117, 1, 0, 0.0, 0, 0, 60, 0, pszNone},
        {"111 never", 127, 111, 1, 1, 0.0, 0, 0, 60, 0, pszNone},
        {"122 never", 127, 122, 1, 1, 0.0, 0, 0, 60, 0, pszNone},
        {"123 never", 127, 123, 1, 1, 0.0, 0, 0, 60, 0, pszNone},
        {"another type of number 802517", 127, 97, 802517, 0, 0.0, 0, 0, 60, 0, pszNone},
        {"a type equal to its number", 127, 97, 97, 0, 0.0, 0, 0, 60, 0, "TCleatDrillSide|TCleatType|-1|Rectangular|-1|-1"},
        {"falling joint, linked 167", 127, 97, 1, 0, -5.0, 167, 0, 60, 0, pszNoKeyWord},
        {"falling joint, Korsa 60 Plus, linked 167", 70, 97, 1, 0, -5.0, 167, 0, 60, 0, pszNoKeyWord},
        {"falling joint, linked 44", 127, 97, 1, 0, -5.0, 44},
        {"falling joint, nothing linked", 127, 97, 1, 0, -5.0, 0},
        {"rising joint, linked 167", 127, 97, 1, 0, 5.0, 167},
        {"no alpha, linked 167", 127, 97, 1, 0, 0.0, 167},
        {"connected 1154", 127, 97, 1, 0, 0.0, 0, 1154, 60, 0, "TCleatDrillSide|TVTypeNr1|ConnPrType1154|Rectangular|-1|-1"},
        {"connected 530", 127, 97, 1, 0, 0.0, 0, 530, 60, 0, "TCleatDrillSide|TVTypeNr1|ConnPrType530|Rectangular|-1|-1"},
        {"connected 531", 127, 97, 1, 0, 0.0, 0, 531, 60, 0, "TCleatDrillSide|TVTypeNr1|ConnPrType531|Rectangular|-1|-1"},
        {"connected 532", 127, 97, 1, 0, 0.0, 0, 532},
        {"corner mullion 84", 127, 97, 1, 0, 0.0, 0, 0, 44, 84, "TCleatDrillSide|TVTypeNr1|-1|Rectangular|PrType84|-1"},
        {"corner mullion 85, no alpha", 127, 97, 1, 0, 0.0, 0, 0, 44, 85, "TCleatDrillSide|TVTypeNr1|-1|Rectangular|-1|alpha==0"},
        {"corner mullion 85, rising", 127, 97, 1, 0, 5.0, 0, 0, 44, 85},
        {"mullion 85, no alpha", 127, 97, 1, 0, 0.0, 0, 0, 45, 85},
    };
    CPbzWorkPiece* pLinked = LinkedProfile();
    for (const SCase& c : aCases) {
        SetSystem(c.lSystem);
        Joint()->SetTCleatType(c.lType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        TechValue(7, c.lKind7);
        Partner()->SetAlpha(c.dAlphaDeg * s_dDegree);
        pLinked->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lLinkedUseCase));
        Joined()->SetProfileType(c.lConnectedType);
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        Piece()->SetProfileType(c.lProfileType);
        EXPECT_EQ(Names(), c.pszNames) << c.pszPins;
    }
}

// The joint distance that "Distance" gives: turned connected profiles of types 1154, 530 and 531 by
// their rotation, and the motor profiles of type 984 in system 9.
TEST_F(TCleatDrillSideTest, DistanceCorrectionTable)
{
    Joint()->SetTCleatType(115);
    std::vector<CTarmexFacadeWorkingData> vctRows;
    long lRow = 1;
    for (const wchar_t* pszConnPrType : {L"ConnPrType1154", L"ConnPrType530", L"ConnPrType531", L"ConnPrType984"}) {
        // System 42 names the connected profile type, hence a row for each of the four types. The
        // 0.5 makes up for the cut to a whole number: a product just under 10240 still ends as
        // 10240, and an exact one gives 10240.5, which is cut to the same.
        CTarmexFacadeWorkingData row = FacadeRule(lRow++, 42, 223, 8, 60, {L"TCleatDrillSide", L"PrType0", pszConnPrType, L"Rectangular", L"TCleatType", L"-1"}, 100,
                                                  {L"Distance*10+0.5", L"1"});
        row.SetData5(L"115");
        vctRows.push_back(row);
    }
    CTarmexFacadeWorkingData row9 = FacadeRule(lRow, 9, 223, 8, 60, {L"TCleatDrillSide", L"TCleatType", L"-1", L"Rectangular", L"PrType0", L"-1"}, 100,
                                               {L"Distance*10+0.5", L"1"});
    row9.SetData2(L"115");
    vctRows.push_back(row9);
    AddRows(vctRows);
    // In system 9 the article's family tells top from bottom: type 984 gains 28.7 mm as a motor
    // top, loses 28.7 mm as a motor bottom, and stays put with an article of neither family.
    ArticleFamily(L"Drava85MotorTop", L"TOP");
    ArticleFamily(L"Drava85MotorBottom", L"BOTTOM");
    // Rotations 0 and 5 shift by the same amount in opposite directions: 24 mm for 1154, 14 mm for
    // 530 and 531, with 531 going the other way from 530. For 1154 at rotation 0, (1000 + 24) * 10
    // gives 10240.
    const struct
    {
        const char* pszPins;
        long lSystem;
        long lConnectedType;
        PBZ::EPrRotation eRotation;
        const wchar_t* pszConnected;
        const char* pszMacro;
    } aCases[] = {
        {"1154 at rotation 0", 42, 1154, PBZ::eRot0, L"322160", "10240,1,0 AOR"},
        {"1154 at rotation 5", 42, 1154, PBZ::eRot5, L"322160", "9760,1,0 AOR"},
        {"1154 at rotation 3", 42, 1154, PBZ::eRot3, L"322160", "10000,1,0 AOR"},
        {"530 at rotation 0", 42, 530, PBZ::eRot0, L"322160", "10140,1,0 AOR"},
        {"530 at rotation 5", 42, 530, PBZ::eRot5, L"322160", "9860,1,0 AOR"},
        {"531 at rotation 0", 42, 531, PBZ::eRot0, L"322160", "9860,1,0 AOR"},
        {"531 at rotation 5", 42, 531, PBZ::eRot5, L"322160", "10140,1,0 AOR"},
        {"984 in system 9, motor top", 9, 984, PBZ::eRot3, L"TOP", "10287,1,0 AOR"},
        {"984 in system 9, motor bottom", 9, 984, PBZ::eRot3, L"BOTTOM", "9713,1,0 AOR"},
        {"984 in system 9, no motor", 9, 984, PBZ::eRot3, L"322160", "10000,1,0 AOR"},
        {"984 outside system 9", 42, 984, PBZ::eRot3, L"TOP", "10000,1,0 AOR"},
    };
    for (const auto& c : aCases) {
        SetSystem(c.lSystem);
        Joined()->SetProfileType(c.lConnectedType);
        Joined()->SetProfileRotation(c.eRotation);
        Joined()->SetArticleNo(c.pszConnected);
        EXPECT_EQ(Macros(), std::vector<std::string>{c.pszMacro}) << c.pszPins;
    }
}

TEST_F(TCleatDrillSideTest, N2FollowsTheSecondMeasure)
{
    SetSystem(42);
    Joint()->SetTCleatType(115);
    Rule42({L"N2*10", L"1"});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The stored 5 is a second measure of 0.5 mm, and N2 is still 1 and not 0.5, so M1 is 10. The
    // row stands under type number -1, as the test sets no number at the joint.
    sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3, "
                L"TCleatFix1, TCleatFix2, TCleatFix3) VALUES (?, 0, 0, 0, 5, ?, 0, 0, 0, 0)",
                CDbiParams{CString(L"322160"), -1L});
    EXPECT_EQ(Macros(), (std::vector<std::string>{"10,1,0 AOR"})) << "a second measure of 0.5: N2 1";
}

// "DistanceDiff": at a joint off the right angle h, tan(90 degrees - h) times 45 in the Tolvo 50 and
// Korsa 50 Plus systems, times 54.5 in the Korsa 60 Plus systems, 0 elsewhere. "NotchShift": the depth of
// an angled notch, where the bar has one and the joint rises.
TEST_F(TCleatDrillSideTest, DistanceDiffAndNotchShiftTable)
{
    // 71 has both families, so its expected value shows which factor wins: 45 and not 54.5.
    SetSystems({{70, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}, {71, {L"Facade", L"Korsa50Plus", L"Korsa60Plus"}}});
    Joint()->SetTCleatType(115);
    const struct
    {
        const char* pszPins;
        long lSystem;
        double dAngleDeg;
        long lProfileType;
        double dAlphaDeg; // of the partner joint
        // For 100 degrees, tan(90 - 100) is -0.17633; times 45 that is -7.9347, times 54.5 it is
        // -9.6098. At 90.002 degrees the formula alone would give about -0.0016, far more in size
        // than the 1e-9 allowed below, so the expected 0 does prove the tolerance.
        double dDistanceDiff;
        // Only type 6 with a positive alpha gets a shift, and not in system 50. The same 5 degrees
        // give the same value in 41 and 70, although their "DistanceDiff" factors differ.
        double dNotchShift;
    } aCases[] = {
        {"Tolvo 50, rising angle", 60, 100.0, 60, 0.0, -7.934714131880924, 0.0},
        {"Korsa 50 Plus, falling angle", 41, 80.0, 60, 0.0, 7.934714131880924, 0.0},
        {"Korsa 50 Plus S", 50, 100.0, 60, 0.0, -7.934714131880924, 0.0},
        {"Korsa 60 Plus", 70, 100.0, 60, 0.0, -9.609820448611341, 0.0},
        {"both families: the Korsa 50 Plus factor", 71, 100.0, 60, 0.0, -7.934714131880924, 0.0},
        {"another system", 42, 100.0, 60, 0.0, 0.0, 0.0},
        {"right angle", 60, 90.0, 60, 0.0, 0.0, 0.0},
        {"within the right angle's tolerance", 60, 90.002, 60, 0.0, 0.0, 0.0},
        {"Korsa 50 Plus, type 6, rising by 5", 41, 90.0, 6, 5.0, 0.0, 1.0848594277214578},
        {"Korsa 60 Plus, type 6, rising by 5", 70, 90.0, 6, 5.0, 0.0, 1.0848594277214578},
        {"Korsa 50 Plus, type 6, falling by 5", 41, 90.0, 6, -5.0, 0.0, 0.0},
        {"Korsa 50 Plus, type 60, rising by 5", 41, 90.0, 60, 5.0, 0.0, 0.0},
        {"Korsa 50 Plus S, type 6, rising by 5", 50, 90.0, 6, 5.0, 0.0, 0.0},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszPins);
        SetSystem(c.lSystem);
        Joint()->SetAngle(c.dAngleDeg * s_dDegree);
        Piece()->SetProfileType(c.lProfileType);
        Partner()->SetAlpha(c.dAlphaDeg * s_dDegree);
        CTarmexTCleatDrillSide facade(Piece(), m_pWorking);
        // The returned names are dropped; the call lets this facade work through the joint before
        // its measures are handed to the formula.
        CTCleatDrillingTest::Names(facade);
        CEavCalcFormula formula;
        // The cast has the call checked against the declaration in CTarmexFacade. It fills the
        // formula's words, so it has to come before the two calculations.
        static_cast<CTarmexFacade&>(facade).SetFormulaMeasure(formula);
        EXPECT_NEAR(formula.CalculateDoubleResult(L"DistanceDiff"), c.dDistanceDiff, 1e-9);
        EXPECT_NEAR(formula.CalculateDoubleResult(L"NotchShift"), c.dNotchShift, 1e-9);
    }
}

} // namespace
