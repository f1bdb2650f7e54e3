// A field's opening type asked for a family: by its words where the host data carries them (a field
// naming another type's words is machined as that type's family, as `check` warns), else by its number:
// a type the host data names by no words, and words no opening type of the host data carries, both
// answer by the number the field gives.

#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzSystemData.h"
#include "working/TarmexOpeningTypeWords.h"

#include <gtest/gtest.h>

TEST(OpeningTypeWordsTest, AFamilyIsReadByTheWordsTheHostDataCarriesElseByTheNumber)
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.Reset();
    CPbzSystemData::SOpeningType liftSlide;
    liftSlide.lID = 310;
    liftSlide.strName = L"HS-Tür";
    liftSlide.vctFamilies.Add(L"SlidingOpening");
    data.AddOpeningType(liftSlide);
    CPbzSystemData::SOpeningType turnTilt;
    turnTilt.lID = 300;
    turnTilt.strName = L"Dreh-Kipp";
    data.AddOpeningType(turnTilt);
    CPbzSystemData::SOpeningType nameless;
    nameless.lID = 320;
    nameless.vctFamilies.Add(L"SlidingOpening");
    data.AddOpeningType(nameless);

    struct SCase
    {
        const wchar_t* pszWords;
        long lNumber;
        bool bSliding;
        bool bUnknownWords;
    };
    const SCase aCases[] = {
        {L"HS-Tür", 310, true, false},         // the host data's words
        {L"Hebe-Schiebe", 310, true, true},    // words the host data does not know: the number
        {L"", 320, true, false},                // a type named by no words: the number
        {L"Dreh-Kipp", 310, false, false},      // another type's words: that type's family
        {L"Hebe-Schiebe", 300, false, true},    // unknown words of a type of no such family
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(CString(c.pszWords).ToUtf8() + " " + std::to_string(c.lNumber));
        CPbzField field(1);
        field.SetOpeningType(c.pszWords, c.lNumber);
        EXPECT_EQ(CTarmexOpeningTypeWords::IsOfFamily(field, L"SlidingOpening"), c.bSliding);
        EXPECT_EQ(CTarmexOpeningTypeWords::HasUnknownWords(field), c.bUnknownWords);
    }
    data.Reset();
}
