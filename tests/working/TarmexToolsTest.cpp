// Check strings, surface texts and the macro-number lists of CTarmexTools.

#include "host/Brantor2000App.h"
#include "host/MatpotSurfaceData.h"
#include "working/TarmexTools.h"

#include <gtest/gtest.h>

namespace {

TEST(TarmexTools, CrossSumOfKnownTexts)
{
    EXPECT_EQ(CTarmexTools::GetCrossSum(L"abc", 3), L"EK0");
    // An empty text gives an empty result whatever the second argument is, not a padded one.
    for (long l : {1L, 3L, 4L})
        EXPECT_EQ(CTarmexTools::GetCrossSum(L"", l), L"") << l;
    // The second argument sets the length of the result: 4 gives four characters, 3 gives three.
    EXPECT_EQ(CTarmexTools::GetCrossSum(L"abc", 4).GetLength(), 4);
    // Only the first 32 characters of the alphabet (up to X) occur.
    const CString strSum = CTarmexTools::GetCrossSum(CString(L'\xFFFF', 500), 3);
    for (wchar_t ch : strSum.Str())
        EXPECT_EQ(CString(L"YZ").Find(ch), -1) << static_cast<int>(ch);
}

TEST(TarmexTools, CrossSumFoldsLargeSumsIntoFifteenBits)
{
    // 1000 characters of code 0x7FFF sum far beyond 15 bits; the result is still three characters of
    // the alphabet and the same every time.
    const CString strText(L'\x7FFF', 1000);
    const CString strSum = CTarmexTools::GetCrossSum(strText, 3);
    EXPECT_EQ(strSum.GetLength(), 3);
    EXPECT_EQ(strSum, CTarmexTools::GetCrossSum(strText, 3));
    // Changing a single letter must change the sum, or the check string would miss a small edit.
    EXPECT_NE(CTarmexTools::GetCrossSum(L"abd", 3), CTarmexTools::GetCrossSum(L"abc", 3));
}

TEST(TarmexTools, SurfaceOfEqualAndDifferentSurfaces)
{
    // The result has ten characters. Equal surfaces give one name, cut or padded to ten. Different
    // ones give four characters each, joined by a slash: EV1/ has its own slash blanked, so 20 and
    // 30 become "EV1 /DB70 ". A number without a name, such as 99, leaves blanks.
    EavGetComApp()->SetCoatingNames({{10, L"RAL 9016 verkehrsweiss"}, {20, L"EV1/"}, {30, L"DB703 eisenglimmer"}});
    EXPECT_EQ(CTarmexTools::GetPbzSurface(IMatpotSurfaceData(10, 10)), L"RAL 9016 v");
    EXPECT_EQ(CTarmexTools::GetPbzSurface(IMatpotSurfaceData(20, 20)), L"EV1/      ");
    EXPECT_EQ(CTarmexTools::GetPbzSurface(IMatpotSurfaceData(20, 30)), L"EV1 /DB70 ");
    EXPECT_EQ(CTarmexTools::GetPbzSurface(IMatpotSurfaceData(10, 99)), L"RAL /     ");
    EXPECT_EQ(CTarmexTools::GetPbzSurface(IMatpotSurfaceData(0, 0)), L"          ");
    // The coating names sit in the shared application object and would otherwise reach later
    // tests.
    EavGetComApp()->Reset();
}

TEST(TarmexTools, MacroNumberLists)
{
    for (long l : {1, 11, 12, 16, 17, 18, 30, 50, 51, 162, 257, 270, 701, 857})
        EXPECT_TRUE(CTarmexTools::IsNotchWorking(l)) << l;
    // 2 and 858 lie right beside the listed 1 and 857.
    for (long l : {0, 2, 22, 858, -1})
        EXPECT_FALSE(CTarmexTools::IsNotchWorking(l)) << l;
    for (long l : {22, 259, 266, 770})
        EXPECT_TRUE(CTarmexTools::HasRestrictedWorkingDirection(l)) << l;
    // The two lists are separate: 516 is only in the left/right one, 22 and 770 only in the first.
    EXPECT_FALSE(CTarmexTools::HasRestrictedWorkingDirection(516));
    EXPECT_TRUE(CTarmexTools::HasRestrictedChangeLeftRightWorkingDirection(516));
    for (long l : {0, 22, 515, 517, 770})
        EXPECT_FALSE(CTarmexTools::HasRestrictedChangeLeftRightWorkingDirection(l)) << l;
}

} // namespace
