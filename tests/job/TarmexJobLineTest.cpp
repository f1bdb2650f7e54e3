// The part, head and macro records rebuilt from the lines of a written job file, and the part turned
// back into such lines.

#include "JobTestFixture.h"
#include "job/TarmexPartData.h"
#include "jobfilter/PbzJobLine.h"

namespace {

// Parses job file lines into macro, head and part objects, checks the values read from them, and
// has the objects write the lines again for comparison with the same text. The static helpers
// convert at both ends: Line and Lines parse texts, and Texts turns line objects back into strings
// that compare whole. A part takes its lines in order, head, then angle line, then macros, so the
// two constants below stand at the front of each list given to it.
class TarmexJobLineTest : public CJobTest
{
protected:
    static CPbzJobLine Line(const CString& strText)
    {
        CPbzJobLine line;
        line.ParseFromString(strText);
        return line;
    }
    static CTVector<CPbzJobLine> Lines(std::initializer_list<const wchar_t*> texts)
    {
        CTVector<CPbzJobLine> vctLines;
        for (const wchar_t* pszText : texts)
            vctLines.push_back(Line(pszText));
        return vctLines;
    }
    static std::vector<CString> Texts(const CTVector<CPbzJobLine>& vctLines)
    {
        std::vector<CString> vctTexts;
        for (const CPbzJobLine& line : vctLines)
            vctTexts.push_back(line.GetAsString());
        return vctTexts;
    }
};

// Read by column after the S: object in six characters, item in five, then 0012, article 322150,
// position 05, W003 and L65000. The padding blanks belong to the values, so dropping one shifts
// everything behind it.
const wchar_t* const s_pszHead = L"S4711  3    0012P322150.05\\||\\0000W003L65000S0000EV1       Stra\u00dfe    ";
// The angles stand in hundredths of a degree, five digits each: M04500 reads as 45.0 and M13550 as
// 135.5.
const wchar_t* const s_pszAngle = L"* BS9999990104LAOM04500M09000M09000M13550";

} // namespace

TEST_F(TarmexJobLineTest, MacroFromAMachiningLineWritesItAgain)
{
    AddMakroNumber(4711, 3, 2);
    const CTarmexMacro macro(Line(L"BS0047110302LOAM00015M20000"));
    EXPECT_EQ(macro.GetMakroNr(), 4711);
    EXPECT_EQ(macro.GetTableNr(), 3);
    EXPECT_EQ(macro.GetQuantityMass(), 2);
    EXPECT_EQ(macro.GetReferencePoint(), CString(L"LOA"));
    // Measures are keyed by their place in the line, counted from 0: M00015 is 15 under key 0.
    EXPECT_EQ(macro.GetMasses(), (std::map<long, long>{{0, 15}, {1, 20000}}));
    EXPECT_FALSE(macro.IsComment());
    EXPECT_EQ(macro.CreateMacroString(), CString(L"BS0047110302LOAM00015M20000"));
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

TEST_F(TarmexJobLineTest, CommentMacroFromACommentLineWritesItAgain)
{
    for (const wchar_t* pszText : {L"* Entw\u00e4sserung - ( 2 )", L"*  zwei Leerzeichen", L"* "}) {
        const CTarmexMacro macro(Line(pszText));
        EXPECT_EQ(macro.GetMakroNr(), 0);
        // Mid(2) drops the star and one blank only, so a second blank stays in the description and
        // the bare "* " gives an empty one.
        EXPECT_EQ(macro.GetDescription(), CString(pszText).Mid(2));
        if (macro.IsComment()) {
            EXPECT_EQ(macro.CreateMacroString(), CString(pszText));
        }
    }
    // An invalid line reads as a macro without number or measures.
    const CTarmexMacro invalid(Line(L"kaputt"));
    EXPECT_EQ(invalid.GetMakroNr(), 0);
    EXPECT_TRUE(invalid.GetMasses().empty());
    EXPECT_FALSE(invalid.IsComment());
}

TEST_F(TarmexJobLineTest, HeadFromHeadAndAngleLine)
{
    const CTarmexHead head(Line(s_pszHead), Line(s_pszAngle));
    EXPECT_EQ(head.GetObjectW(), CString(L"4711  "));
    EXPECT_EQ(head.GetItem(), CString(L"3    "));
    EXPECT_EQ(head.GetOptimizeNumber(), 12);
    EXPECT_EQ(head.GetArticleNumber(), CString(L"322150"));
    EXPECT_EQ(head.GetFixingPosition(), 5);
    EXPECT_EQ(head.GetRepetition(), 3);
    EXPECT_EQ(head.GetLength(), 65000);
    EXPECT_EQ(head.GetSurface(), CString(L"EV1       "));
    EXPECT_EQ(head.GetProfileName(), CString(L"Stra\u00dfe    "));
    EXPECT_DOUBLE_EQ(head.GetLocation1(), 45.0);
    EXPECT_DOUBLE_EQ(head.GetLocation2(), 90.0);
    EXPECT_DOUBLE_EQ(head.GetLocation3(), 90.0);
    EXPECT_DOUBLE_EQ(head.GetLocation4(), 135.5);
    EXPECT_EQ(head.CreateHeadString(), CString(s_pszHead));
    EXPECT_EQ(head.CreateAngleString(), CString(s_pszAngle));
}

TEST_F(TarmexJobLineTest, PartAsJobLinesAndBack)
{
    AddMakroNumber(101, 1, 1);
    CTarmexPartData part(Lines({s_pszHead, s_pszAngle, L"* 101, Entw\u00e4sserung - ( 1 )", L"BS0001010101URAM00120"}));
    ASSERT_EQ(part.GetMacros().size(), 2u);
    EXPECT_EQ(part.GetJob(), nullptr);
    EXPECT_EQ(part.GetWorkPiece(), nullptr);
    const CTVector<CPbzJobLine> vctLines = part.ConvertToFilterJobLine();
    EXPECT_EQ(Texts(vctLines), (std::vector<CString>{s_pszHead, s_pszAngle, L"* 101, Entw\u00e4sserung - ( 1 )",
                                                      L"BS0001010101URAM00120"}));
    // The written lines pass through the constructor once more, so the output must also be valid
    // input.
    EXPECT_EQ(Texts(CTarmexPartData(vctLines).ConvertToFilterJobLine()), Texts(vctLines));

    // Only a head and an angle line: a part without macros.
    EXPECT_TRUE(CTarmexPartData(Lines({s_pszHead, s_pszAngle})).IsEmpty());
    EXPECT_TRUE(m_ui->GetMessages().empty());
}

// A head or angle line that cannot be built is handed on as the invalid line "ERROR".
TEST_F(TarmexJobLineTest, UnbuildableHeadBecomesAnInvalidLine)
{
    CTarmexPartData part(Lines({s_pszHead, s_pszAngle}));
    // This is a local copy, so the changed angle reaches the part only through SetHead. One angle
    // of 0 is enough to make both lines invalid, not just the angle line.
    CTarmexHead head = part.GetHead();
    head.SetLocation1(0.0);
    part.SetHead(head);
    const CTVector<CPbzJobLine> vctLines = part.ConvertToFilterJobLine();
    // A failed line keeps its place, so the head is still found at 0 and the angle line at 1.
    ASSERT_EQ(vctLines.size(), 2u);
    EXPECT_TRUE(vctLines[0].IsInvalid());
    EXPECT_EQ(vctLines[0].GetAsString(), CString(L"ERROR"));
    EXPECT_TRUE(vctLines[1].IsInvalid());
}
