/*
 * Checks how the lines of a bar are divided between a start half and an end half, and how a
 * comment and the lines it covers are divided with them. The SplitAE cases build a block from line
 * texts, let the call fill a second block, and look at what each block then holds. The result
 * tells a caller where the lines are: SplitNone leaves them in the first block, SplitNewBlock
 * spreads them over both, and SplitReplaced puts the whole bar in the second. SplitCommentGroup is
 * also called alone, with one group and the bar length. The bars split are 6000 long, so 3000 is
 * the middle.
 */
#include "jobfilter/PbzJobProcess.h"

#include "JobFileText.h"

#include <gtest/gtest.h>

using namespace JobFileText;

TEST(PbzJobProcessTest, SplitStartEndMovesTheEndHalfBehindCopiesOfHeadAndAngle)
{
    // ARO 1000 lies before the middle at 3000 and stays, ARO 5000 lies behind it and moves. ERO
    // 1000 moves although its number is small, as an E measure counts from the bar's end: 6000 -
    // 1000 = 5000.
    const CString strA1000 = MacroLine(10, 1, L"ARO", {1000}), strA5000 = MacroLine(11, 1, L"ARO", {5000}),
                  strE1000 = MacroLine(12, 1, L"ERO", {1000});
    CPbzJobProcess block = Block({HeadLine(6000), AngleLine(), strA1000, strA5000, strE1000});
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitAE(newBlock), CPbzJobProcess::SplitNewBlock);
    EXPECT_EQ(Texts(block), (std::vector<CString>{HeadLine(6000), AngleLine(), strA1000}));
    EXPECT_EQ(Texts(newBlock), (std::vector<CString>{HeadLine(6000), AngleLine(), strA5000, strE1000}));
}

TEST(PbzJobProcessTest, SplitStartEndWhenEveryLineStaysOrMoves)
{
    // Both measures fall exactly on the middle, 6000 / 2 = 3000, from either end. The letter
    // decides the tie: the A line stays, the E line moves.
    const CString strStays = MacroLine(10, 1, L"ARO", {3000}), strMoves = MacroLine(10, 1, L"ERO", {3000});
    CPbzJobProcess stay = Block({HeadLine(6000), AngleLine(), strStays, strStays});
    CPbzJobProcess newBlock;
    EXPECT_EQ(stay.SplitAE(newBlock), CPbzJobProcess::SplitNone);
    EXPECT_TRUE(newBlock.GetLines().empty());
    EXPECT_EQ(stay.GetLines().size(), 4u);

    // With no line left for a start half, no second bar arises: the result is SplitReplaced and
    // newBlock alone carries the complete bar, head and angle lines included.
    CPbzJobProcess move = Block({HeadLine(6000), AngleLine(), strMoves, strMoves});
    EXPECT_EQ(move.SplitAE(newBlock), CPbzJobProcess::SplitReplaced);
    EXPECT_EQ(Texts(newBlock), (std::vector<CString>{HeadLine(6000), AngleLine(), strMoves, strMoves}));

    // Nothing to split: a bar of its head and angle lines only, and a block without angle line.
    CPbzJobProcess bare = Block({HeadLine(6000), AngleLine()});
    // Shared by the three calls below, so the one check at the end proves that none of them wrote
    // to it.
    CPbzJobProcess none;
    EXPECT_EQ(bare.SplitAE(none), CPbzJobProcess::SplitNone);
    CPbzJobProcess noAngle = Block({HeadLine(6000), strMoves});
    EXPECT_EQ(noAngle.SplitAE(none), CPbzJobProcess::SplitNone);
    EXPECT_EQ(Texts(noAngle), (std::vector<CString>{HeadLine(6000), strMoves}));
    CPbzJobProcess headOnly = Block({HeadLine(6000)});
    EXPECT_EQ(headOnly.SplitAE(none), CPbzJobProcess::SplitNone);
    EXPECT_TRUE(none.GetLines().empty());
}

TEST(PbzJobProcessTest, SplitStartEndDividesACommentGroupWithItsCount)
{
    const CString strA1 = MacroLine(10, 1, L"ARO", {1000}), strA2 = MacroLine(10, 1, L"ARO", {2000}),
                  strE1 = MacroLine(10, 1, L"ERO", {1000}), strAfter = MacroLine(20, 1, L"ALO", {100});
    // The count 3 covers the next three lines, so strAfter lies outside the group. Two of the
    // three stay and one moves, which makes the counts 2 and 1; strAfter stays too but is not
    // counted.
    CPbzJobProcess block =
        Block({HeadLine(6000), AngleLine(), L"* Entwaesserung - ( 3 )", strA1, strE1, strA2, strAfter});
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitAE(newBlock), CPbzJobProcess::SplitNewBlock);
    EXPECT_EQ(Texts(block), (std::vector<CString>{HeadLine(6000), AngleLine(), L"* Entwaesserung - ( 2 )", strA1,
                                                  strA2, strAfter}));
    EXPECT_EQ(Texts(newBlock), (std::vector<CString>{HeadLine(6000), AngleLine(), L"* Entwaesserung - ( 1 )", strE1}));
}

// A filter removed a line of a group: the next comment closes the group early; a comment that no line
// follows disappears; a group without count takes the lines up to the next comment.
TEST(PbzJobProcessTest, SplitStartEndClosesShortGroupsAndDropsEmptyOnes)
{
    const CString strA1 = MacroLine(10, 1, L"ARO", {1000}), strE1 = MacroLine(10, 1, L"ERO", {1000}),
                  strA9 = MacroLine(10, 1, L"ARO", {5900});
    // The first group announces three lines but has two before the next comment, so its halves are
    // counted from the lines found, 1 and 1, not from the 3.
    CPbzJobProcess block = Block({HeadLine(6000), AngleLine(), L"* Gruppe - ( 3 )", strA1, strE1, L"* leer - ( 2 )",
                                  L"* Info", strA1, strA9, strE1});
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitAE(newBlock), CPbzJobProcess::SplitNewBlock);
    EXPECT_EQ(Texts(block),
              (std::vector<CString>{HeadLine(6000), AngleLine(), L"* Gruppe - ( 1 )", strA1, L"* Info", strA1}));
    EXPECT_EQ(Texts(newBlock), (std::vector<CString>{HeadLine(6000), AngleLine(), L"* Gruppe - ( 1 )", strE1,
                                                     L"* Info", strA9, strE1}));
}

TEST(PbzJobProcessTest, SplitCommentGroupWritesTheCountWhereItWasRead)
{
    const CString strA = MacroLine(10, 1, L"ARO", {1000}), strE = MacroLine(10, 1, L"ERO", {1000});
    struct SCase
    {
        const wchar_t* pszComment;
        const wchar_t* pszStart; // nullptr: no comment in front of the half
        const wchar_t* pszEnd;
    };
    // Where two numbers stand in parentheses, as in "(0) ( 03 )x", the later one is the count. It
    // is written back without its leading zero, and the text around it is kept. A signed number is
    // no count, so "( +3 )" is copied unchanged.
    const SCase aCases[] = {
        {L"* Bohrung - ( 3 )", L"* Bohrung - ( 2 )", L"* Bohrung - ( 1 )"},
        {L"* Bohrung (links) - ( 3 )", L"* Bohrung (links) - ( 2 )", L"* Bohrung (links) - ( 1 )"},
        {L"* (0) ( 03 )x", L"* (0) ( 2 )x", L"* (0) ( 1 )x"},
        {L"* Bohrung", L"* Bohrung", L"* Bohrung"}, // no count: copied unchanged
        {L"*3 Bohrungen", nullptr, nullptr},         // a count outside parentheses has no place to go
        {L"* Bohrung ( 3", nullptr, nullptr},        // no ")"
        {L"* Bohrung ( +3 )", L"* Bohrung ( +3 )", L"* Bohrung ( +3 )"},
        // A copy is written anew as the job writes a comment: the text read back is an outside text.
        {L"* Gr\x07iff\x1b - ( 3 )", L"* Gr?iff? - ( 2 )", L"* Gr?iff? - ( 1 )"},
    };
    for (const SCase& c : aCases) {
        CPbzJobProcess block;
        CTVector<CPbzJobLine> vctStart, vctEnd;
        // Of the three lines, the two strA go to the start half and strE goes to the end half, so
        // a count of 3 becomes 2 and 1.
        block.SplitCommentGroup({Parsed(c.pszComment), Parsed(strA), Parsed(strE), Parsed(strA)}, 6000, vctStart,
                                vctEnd);
        // The machining lines are divided even when the comment is dropped, hence 2 and 1 lines
        // instead of 3 and 2. The assertion also has to hold before the first element is read
        // below.
        ASSERT_EQ(vctStart.size(), c.pszStart ? 3u : 2u) << CString(c.pszComment);
        ASSERT_EQ(vctEnd.size(), c.pszEnd ? 2u : 1u) << CString(c.pszComment);
        if (c.pszStart) {
            EXPECT_EQ(vctStart[0].GetAsString(), CString(c.pszStart));
        }
        if (c.pszEnd) {
            EXPECT_EQ(vctEnd[0].GetAsString(), CString(c.pszEnd));
        }
        EXPECT_EQ(vctEnd.back().GetAsString(), strE);
    }
    CPbzJobProcess block;
    CTVector<CPbzJobLine> vctStart, vctEnd;
    // A comment with no line behind it goes to neither half, whatever count it states.
    block.SplitCommentGroup({Parsed(L"* leer - ( 2 )")}, 6000, vctStart, vctEnd);
    EXPECT_TRUE(vctStart.empty() && vctEnd.empty());
}

TEST(PbzJobProcessTest, InvalidLinesStayInTheStartHalf)
{
    const CString strE = MacroLine(10, 1, L"ERO", {1000});
    // An invalid line has no usable measure, yet it does not stop the split: it is kept in the
    // start half while strE moves.
    CPbzJobProcess block = Block({HeadLine(6000), AngleLine(), L"kaputt", strE});
    CPbzJobProcess newBlock;
    EXPECT_EQ(block.SplitAE(newBlock), CPbzJobProcess::SplitNewBlock);
    EXPECT_EQ(Texts(block), (std::vector<CString>{HeadLine(6000), AngleLine(), L"kaputt"}));
    EXPECT_EQ(Texts(newBlock), (std::vector<CString>{HeadLine(6000), AngleLine(), strE}));
}

TEST(PbzJobProcessTest, HasMacroLine)
{
    EXPECT_FALSE(Block({HeadLine(), AngleLine(), L"* nur Kommentar"}).HasMacroLine());
    // An empty list of measures is enough, as the line counts by its kind and not by its values.
    EXPECT_TRUE(Block({HeadLine(), AngleLine(), MacroLine(1, 1, L"ARO", {})}).HasMacroLine());
}
