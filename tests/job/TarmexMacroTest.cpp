// The macro record: its job-file line in every form, the reference-point turns, the macro from a
// workgroup row, equality and check string, and how an unknown macro number is reported.

#include "JobTestFixture.h"

#include "eav/Texts.h"
#include "job/TarmexJobData.h"
#include "job/TarmexMacro.h"
#include "rulesdb/PbzWorkgroupsData.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace {

// The macro numbers that the tests rely on. The pair of number 123 and table 5 is not among them,
// and the tests of unknown numbers need it to stay that way.
class TarmexMacroTest : public CJobTest
{
protected:
    void SetUp() override
    {
        CJobTest::SetUp();
        // The arguments are macro number, table number, quantity of measures and description. Here
        // table 3 and quantity 2 come back as 0302 in the expected job lines, so a change to this
        // row changes those lines too.
        AddMakroNumber(4711, 3, 2, L"Bohrung");
        AddMakroNumber(100, 1, 3);
        AddMakroNumber(516, 1, 1);
        AddMakroNumber(22, 1, 4);
        // The last argument puts the row into the customer catalogue instead of the maker's.
        AddMakroNumber(900, 2, 1, L"Kundenmakro", true);
    }
};

TEST_F(TarmexMacroTest, MacroLines)
{
    // A faulty line is still written, but as a comment: "* ", the fault text, a colon and two
    // blanks stand before it.
    const CString strBadMass = L"* " + DbiGetText(30482) + L":  ";
    const CString strBadReference = L"* " + DbiGetText(30483) + L":  ";
    struct SCase
    {
        const wchar_t* pszReference;
        std::map<long, long> mapMasses;
        CString strLine;
    };
    // A good line is BS, six digits of macro number, two of table, two of quantity, the reference
    // point, then M and five digits for each measure: 4711, 3 and 2 give BS0047110302. Values from
    // 0 to 99999 fit. The first one outside ends the line, so after -5 the 7 is no longer written,
    // and 100000 appears with its six digits. A reference point that is not accepted, lower case
    // included, drops the measures altogether.
    const SCase aCases[] = {
        {L"LOA", {{1, 15}, {2, 20000}}, L"BS0047110302LOAM00015M20000"},
        {L"LOA", {{1, 15}, {2, 20000}, {3, 7}}, L"BS0047110302LOAM00015M20000"}, // beyond the quantity
        {L"LOA", {{1, 15}}, L"BS0047110302LOAM00015"},                          // fewer than the quantity
        {L"LOA", {{1, 15}, {2, 100000}}, strBadMass + L"BS0047110302LOAM00015M100000"},
        {L"LOA", {{1, -5}, {2, 7}}, strBadMass + L"BS0047110302LOAM-00005"},
        {L"LOA", {{0, 99999}, {7, 0}}, L"BS0047110302LOAM99999M00000"}, // only the order of the indices counts
        {L"XYZ", {{1, 15}, {2, 20000}}, strBadReference + L"BS0047110302XYZ"},
        {L"loa", {{1, 15}}, strBadReference + L"BS0047110302loa"},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Macro(4711, 3, c.pszReference, c.mapMasses).CreateMacroString(), c.strLine) << c.strLine;

    // Four measures: 15 characters up to the reference point and 4 times 6 for the measures make
    // 39.
    CTarmexMacro four = Macro(22, 1, L"ROA", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    EXPECT_EQ(four.CreateMacroString(), L"BS0000220104ROAM00001M00002M00003M00004");
    EXPECT_EQ(four.CreateMacroString().GetLength(), 39);
    // Bad measures and reference points are told in the line itself; none of the cases above opens
    // a message box.
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(TarmexMacroTest, FaultsAreNamedAndTraced)
{
    CTraceCapture trace;
    // The same string goes into each call, so every expected text also shows that the call
    // replaced what the one before had left.
    CString strFault;
    Macro(4711, 3, L"LOA", {{1, 15}, {2, 20000}}).CreateMacroString(strFault);
    EXPECT_EQ(strFault, L"");
    // A missing measure is named as a fault although its line is written without the "* " prefix,
    // as the test above shows.
    Macro(4711, 3, L"LOA", {{1, 15}}).CreateMacroString(strFault);
    EXPECT_EQ(strFault, DbiGetText(90213));
    // One of two measures is missing here as well, but the value out of range is what gets
    // reported.
    Macro(4711, 3, L"LOA", {{1, 100000}}).CreateMacroString(strFault);
    EXPECT_EQ(strFault, DbiGetText(30481));
    // The bad reference point likewise comes before the missing measures.
    Macro(4711, 3, L"XYZ", {}).CreateMacroString(strFault);
    EXPECT_EQ(strFault, DbiGetText(30484));
    EXPECT_TRUE(trace.Contains(DbiGetText(30481)));
    EXPECT_TRUE(trace.Contains(DbiGetText(30484)));
    EXPECT_TRUE(trace.Contains(L".\\TarmexMacro.cpp"));
}

TEST_F(TarmexMacroTest, CommentMacros)
{
    // A new macro has number 0, and number 0 together with a description makes it a comment. Its
    // line is then just "* " and the text, with no number, table or measures.
    CTarmexMacro comment;
    comment.SetDescription(L"101, Entwässerung - ( 2 )");
    EXPECT_TRUE(comment.IsComment());
    EXPECT_EQ(comment.CreateMacroString(), L"* 101, Entwässerung - ( 2 )");

    // Number 0 without a description is no comment: an ordinary (unknown) macro line.
    CTarmexMacro empty;
    empty.SetReferencePoint(L"ROA");
    EXPECT_FALSE(empty.IsComment());
    EXPECT_EQ(empty.CreateMacroString().Left(8), L"BS000000");
}

TEST_F(TarmexMacroTest, UnknownMacroNumberIsReportedOncePerJobAndStillWritten)
{
    // The third option is the one for invalid tables: with 1 an unknown pair is reported when a
    // line is built, with 0 it is not.
    SetJobOptions(false, 0, 1);
    CTarmexJobData job;
    CTraceCapture trace;
    // Three macros set the same unknown number and build the same line, yet two messages remain in
    // all. The job is attached only after the number was set, so the first message is held back
    // from repeating without its help.
    for (int i = 0; i < 3; ++i) {
        CTarmexMacro macro = Macro(123, 5, L"ROA", {});
        // An unknown pair has quantity 0, which is the 00 after the table number in the expected
        // line.
        EXPECT_EQ(macro.GetQuantityMass(), 0);
        macro.SetJob(&job);
        EXPECT_EQ(macro.CreateMacroString(), L"BS0001230500ROA");
    }
    // Once when the number was set (the table number was still 0), once when the line was built.
    ASSERT_EQ(m_ui->GetMessages().size(), 2u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(30480) + L" [ 123, 0 ]");
    EXPECT_EQ(m_ui->GetMessages()[1].strText, DbiGetText(30480) + L" [ 123, 5 ]");
    EXPECT_TRUE(trace.Contains(DbiGetText(30480) + L" [ 123, 5 ]"));
}

TEST_F(TarmexMacroTest, WithoutJobEveryLineOfAnUnknownPairShowsABox)
{
    CTarmexMacro macro = Macro(123, 5, L"ROA", {});
    // Without a job there is nothing to remember the pair in, so both calls show their box: 1 for
    // the number plus 2 for the lines.
    macro.CreateMacroString();
    macro.CreateMacroString();
    EXPECT_EQ(m_ui->GetMessages().size(), 3u); // once for the number, then one box per line
}

TEST_F(TarmexMacroTest, InvalidTablesOptionZeroReportsNothingOnLines)
{
    SetJobOptions(false, 0, 0);
    CTarmexJobData job;
    CTarmexMacro macro = Macro(123, 5, L"ROA", {});
    macro.SetJob(&job);
    macro.CreateMacroString();
    // The one message left is that of setting the number, which this option does not silence.
    EXPECT_EQ(m_ui->GetMessages().size(), 1u);
}

TEST_F(TarmexMacroTest, QuantityFromMakerThenCustomerCatalogue)
{
    EXPECT_EQ(Macro(100, 1, L"ROA", {}).GetQuantityMass(), 3);
    EXPECT_EQ(Macro(900, 2, L"ROA", {}).GetQuantityMass(), 1);
    CTarmexMacro customer = Macro(900, 2, L"ROA", {{1, 5}});
    // Nobody set a description here; it comes from the catalogue row together with the quantity.
    EXPECT_EQ(customer.GetDescription(), L"Kundenmakro");
    EXPECT_EQ(Macro(4711, 3, L"ROA", {}).GetDescription(), L"Bohrung");
    EXPECT_EQ(customer.CreateMacroString(), L"BS0009000201ROAM00005");
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(TarmexMacroTest, ChangeReferencePoint)
{
    struct SCase
    {
        long lMakro;
        const wchar_t* pszBefore;
        long lFrom, lTo;
        const wchar_t* pszAfter;
    };
    // The positions 0 to 3 form one group and 5 to 8 the turned-over one. Quarter turn 1 takes R
    // to O, O to L and L to U. A change of group swaps A with E and R with L, so 0 to 6 goes from
    // ROA over LOE to ULE. Each letter is replaced where it stands, which is why AOR becomes AUL
    // and keeps its order.
    const SCase aCases[] = {
        {100, L"ROA", 0, 2, L"LUA"}, // half turn
        {100, L"ROA", 1, 0, L"OLA"}, // quarter turn 1
        {100, L"ROA", 0, 1, L"URA"}, // step 3: quarter turn 3
        {100, L"ROA", 7, 8, L"URA"}, // step 3 within the turned-over group
        {100, L"ROA", 5, 0, L"LOE"}, // change of group only
        {100, L"ROA", 0, 6, L"ULE"}, // change of group, then quarter turn 1
        {100, L"ROA", 0, 0, L"ROA"},
        {100, L"ROA", 0, 4, L"ROA"}, // no position: traced, unchanged
        {100, L"ROA", 9, 0, L"ROA"},
        {100, L"ROA", -1, 2, L"ROA"},
        {516, L"ROA", 0, 2, L"RUA"}, // left and right stay for 516
        {516, L"ROA", 5, 0, L"ROE"},
        {100, L"AOR", 0, 2, L"AUL"},
    };
    CTraceCapture trace;
    for (const SCase& c : aCases) {
        CTarmexMacro macro = Macro(c.lMakro, 1, c.pszBefore, {});
        // The result is true even where a number is no position and the reference point stays as
        // it was.
        EXPECT_TRUE(macro.ChangeReferencePoint(c.lFrom, c.lTo));
        EXPECT_EQ(macro.GetReferencePoint(), c.pszAfter) << c.lMakro << ": " << c.lFrom << " -> " << c.lTo;
    }
    EXPECT_TRUE(trace.Contains(DbiGetText(30498)));
}

TEST_F(TarmexMacroTest, ToggleReplacesEveryLetterOfAPair)
{
    // Each toggle swaps its own pair in both directions: E, U and R become A, O and L, and a
    // second A/E toggle brings back the E alone.
    CTarmexMacro macro = Macro(100, 1, L"EUR", {});
    macro.ToggleReferencePointAE();
    macro.ToggleReferencePointOU();
    macro.ToggleReferencePointRL();
    EXPECT_EQ(macro.GetReferencePoint(), L"AOL");
    macro.ToggleReferencePointAE();
    EXPECT_EQ(macro.GetReferencePoint(), L"EOL");
}

TEST_F(TarmexMacroTest, MacroFromWorkgroupRowSkipsTheFirstField)
{
    struct SCase
    {
        const wchar_t* pszMasse;
        std::map<long, long> mapMasses;
    };
    // The text is split at the commas and its first field is dropped, so "100,250" yields 250 as
    // measure 1. In ",100,250,300" the first field is empty, and 300 falls away because 4711 takes
    // two measures.
    for (const SCase& c : {SCase{L",100,250,300", {{1, 100}, {2, 250}}}, SCase{L"100,250", {{1, 250}}},
                           SCase{L"100", {}}, SCase{L"", {}}}) {
        CPbzWorkgroupsData row;
        row.SetMakroNumber(4711);
        row.SetTableNumber(3);
        row.SetReferencePoint(L"LOA");
        row.SetMasse(c.pszMasse);
        row.SetQuantityMasses(7); // the row's own count plays no part
        const CTarmexMacro macro(row);
        EXPECT_EQ(macro.GetQuantityMass(), 2);
        EXPECT_EQ(macro.GetTableNr(), 3);
        EXPECT_EQ(macro.GetReferencePoint(), L"LOA");
        EXPECT_EQ(macro.GetMasses(), c.mapMasses) << c.pszMasse;
    }
}

TEST_F(TarmexMacroTest, EqualityAndCrossSum)
{
    CTarmexMacro a = Macro(4711, 3, L"LOA", {{1, 15}, {2, 20000}});
    CTarmexMacro b = a;
    b.SetDescription(L"anders");
    // IsEqual and the check string leave the description out, while operator== compares it.
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.GetCrossSum(), b.GetCrossSum());
    EXPECT_EQ(a.GetCrossSum().GetLength(), 3);

    CTarmexMacro c = a;
    c.SetMasses({{1, 15}, {3, 20000}});
    EXPECT_FALSE(a.IsEqual(c)); // same values, other index
    c = a;
    c.SetReferencePoint(L"LOE");
    EXPECT_FALSE(a.IsEqual(c));
    // Three characters cannot differ for all macros. The inequality holds for this pair, but equal
    // check strings do not prove equal macros.
    EXPECT_NE(a.GetCrossSum(), c.GetCrossSum());
}

TEST_F(TarmexMacroTest, MassOneAndClearing)
{
    CTarmexMacro macro;
    EXPECT_EQ(macro.GetMass1(), 0);
    // After the read of measure 1 the list holds one entry, with value 0.
    EXPECT_EQ(macro.GetMasses().size(), 1u);
    // A double is rounded to the nearest whole number, and halves go away from zero: 12.5 gives 13
    // and -12.5 gives -13.
    macro.SetMass1(12.5);
    EXPECT_EQ(macro.GetMass1(), 13);
    macro.SetMass1(-12.5);
    EXPECT_EQ(macro.GetMass1(), -13);
    macro.SetMass1(7L);
    EXPECT_EQ(macro.GetMass1(), 7);
    EXPECT_EQ(macro.GetMustFixedPosition(), PBZ::eRotNone);
    macro.SetMustFixedPosition(PBZ::eRot2);
    macro.SetDontChangeDuringAdd(true);
    macro.ClearAllMember();
    EXPECT_EQ(macro.GetMustFixedPosition(), PBZ::eRotNone);
    EXPECT_FALSE(macro.GetDontChangeDuringAdd());
    // Clearing leaves no entry at all, not a measure 1 of 0.
    EXPECT_TRUE(macro.GetMasses().empty());
}

} // namespace

// The measures are a sorted list that must answer as the map the workings build them in: whatever
// order they are set in, the job file gets them by ascending index.
TEST_F(TarmexMacroTest, TheMeasuresAnswerAsTheMapTheyWereBuiltFrom)
{
    using M = std::map<long, long>;
    struct SCase
    {
        const char* pszName;
        // Makes the same change to both containers, which are then compared in the loop below.
        std::function<void(CTarmexMeasures&, M&)> fnChange;
    };
    const SCase aCases[] = {
        {"set out of order", [](CTarmexMeasures& measures, M& map) {
             for (long l : {5L, 1L, 3L, 0L, 12L})
                 measures[l] = map[l] = l * 10;
         }},
        {"set again", [](CTarmexMeasures& measures, M& map) {
             measures[2] = map[2] = 7;
             measures[2] = map[2] = -9999;
         }},
        {"read as missing makes 0", [](CTarmexMeasures& measures, M& map) {
             measures[4] = map[4] = 1;
             // Reading a missing index through the brackets inserts it with 0, as std::map does,
             // so both sides end with two entries.
             EXPECT_EQ(measures[3], map[3]);
         }},
        {"from a map", [](CTarmexMeasures& measures, M& map) {
             map = {{3, 30}, {1, 10}};
             measures = map;
         }},
        {"a list keeps the first of equal indices", [](CTarmexMeasures& measures, M& map) {
             // For index 2 the value 20 stays and 99 is ignored, which is how std::map treats its
             // initializer list.
             measures = {{2, 20}, {1, 10}, {2, 99}};
             map = {{2, 20}, {1, 10}, {2, 99}};
         }},
        {"cleared", [](CTarmexMeasures& measures, M& map) {
             measures = {{1, 1}};
             measures.clear();
             map.clear();
         }},
    };
    for (const SCase& c : aCases) {
        CTarmexMeasures measures;
        M map;
        c.fnChange(measures, map);
        EXPECT_EQ(measures, map) << c.pszName;
        EXPECT_EQ(static_cast<M>(measures), map) << c.pszName;
        EXPECT_EQ(measures.size(), map.size()) << c.pszName;
        // The range goes one beyond the lowest index used, 0, and the highest, 12, so that a
        // search past either end is tried too.
        for (long l = -1; l <= 13; ++l) {
            EXPECT_EQ(measures.contains(l), map.contains(l)) << c.pszName << " " << l;
            if (map.contains(l))
                EXPECT_EQ(measures.at(l), map.at(l)) << c.pszName << " " << l;
            else
                EXPECT_THROW(measures.at(l), std::out_of_range) << c.pszName << " " << l;
        }
    }

    // Equal measures at other indices are other measures.
    EXPECT_FALSE((CTarmexMeasures{{1, 15}, {2, 20}}) == (CTarmexMeasures{{1, 15}, {3, 20}}));
    // A missing measure is not the same as a measure of 0.
    EXPECT_FALSE((CTarmexMeasures{{1, 15}}) == (M{{1, 15}, {2, 0}}));
}
