#pragma once

// CTarmexOpeningTypeWords: what the workings ask of a field's opening type where the rules compare its
// words. A field holds its opening type whole, name and number, from the moment it is loaded; only an
// opening type the host data names by no words leaves a field without them. Where a family of the type
// is asked, the number answers (a family belongs to the type, whatever its words). Where a working
// compares the words themselves, a field without them cannot match: the job's summary says so, once per
// opening type and words, so that the machining is never lost in silence (a lookup of the host data that
// compares them tells its own: CTarmexHostLookups). Static only; no state.

#include "afx/String.h"

class CPbzField;
class CPbzWorkPiece;

class CTarmexOpeningTypeWords
{
public:
    // Whether the field's opening type is of the host data's family pszFamily: by its words where the host
    // data carries them, else by its number (a family belongs to the type, whatever the field calls it).
    static bool IsOfFamily(const CPbzField& field, const wchar_t* pszFamily);

    // Whether the field names its opening type by words no opening type of the host data carries.
    static bool HasUnknownWords(const CPbzField& field);

    // Where a working compares the field's words with words of its own (pszWhat: "the weather bar's
    // fitting compares the words \"3F\", \"3E\" and \"2A\""; a literal) and the field has none, the
    // summary notes on piece the field, its opening type number and pszWhat. Answers whether the field has
    // its words (nothing noted then).
    static bool HasWordsToCompare(const CPbzWorkPiece& piece, const CPbzField& field, const wchar_t* pszWhat);

    // Whether a field of no words has an opening type number to read instead: its words come from that
    // number's name, which the host data does not give.
    static bool LacksWords(const CPbzField& field);
};
