#pragma once

// CTarmexOpeningTypeWords: what the workings ask of a field's opening type where the rules compare its
// words. A field holds its opening type whole, name and number, from the moment it is loaded; only an
// opening type the host data names by no words leaves a field without them. Where a family of the type
// is asked, the number answers (a family belongs to the type, whatever its words). Where a lookup compares
// the words themselves, a field without them cannot match: the job's summary says so, once per opening
// type and words, so that the machining is never lost in silence. Static only; no state.

#include "afx/String.h"
#include "pbz/PbzEnums.h"

class CPbzField;
class CPbzWorkPiece;

// The note of a ventRailNo lookup that no row answers: the values it looked for ({0} the system, {w} the
// field's words, {1} the leaf number, {2} the field), then what the working that asked leaves out.
#define TARMEX_VENT_RAIL_MISSED(what)                                                                                  \
    L"the host data's lookup ventRailNo has no row for system {0}, openingType \"{w}\" and leafNo {1} (a vent of the " \
    L"field {2}), so the rail the vent runs on is not known and " what

class CTarmexOpeningTypeWords
{
public:
    // The host data's lookup of the rail a vent runs on, and the place of its opening type's words.
    static constexpr const wchar_t* s_pszVentRailLookup = L"ventRailNo";
    static constexpr size_t s_nVentRailWords = 1;

    // CPbzTools::GetVentRailNo(lSystem, the field's words, lLeafNo). Where no row answers but one waits
    // on other words, and the field has no words or words no opening type of the host data carries, the
    // summary notes on piece the field, its opening type number and what the host data names it, the
    // lookup and the words it compares, and the ways out. Where no row answers the field's opening type
    // (none would whatever the words, or the rows that would are another opening type's), it notes
    // pszMissed on piece: a literal that begins TARMEX_VENT_RAIL_MISSED and says what the working leaves
    // out without the rail. pField may be null (no words, nothing noted).
    static SHFEnums::ERail GetVentRailNo(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField, long lLeafNo,
                                         const wchar_t* pszMissed);

    // Whether the field's opening type is of the host data's family pszFamily: by its words where the host
    // data carries them, else by its number (a family belongs to the type, whatever the field calls it).
    static bool IsOfFamily(const CPbzField& field, const wchar_t* pszFamily);

    // Whether the field names its opening type by words no opening type of the host data carries.
    static bool HasUnknownWords(const CPbzField& field);

    // The words the host data's ventRailNo lookup compares for a vent of field in lSystem with lLeafNo,
    // where a row would answer it but for the field's words; null where none does (a row answers the
    // field's words, or none would).
    static const CString* AwaitedVentRailWords(long lSystem, const CPbzField& field, long lLeafNo);

    // Where a working compares the field's words with words of its own (pszWhat: "the weather bar's
    // fitting compares the words \"3F\", \"3E\" and \"2A\""; a literal) and the field has none, the
    // summary notes on piece the field, its opening type number and pszWhat. Answers whether the field has
    // its words (nothing noted then).
    static bool HasWordsToCompare(const CPbzWorkPiece& piece, const CPbzField& field, const wchar_t* pszWhat);

    // Whether a field of no words has an opening type number to read instead: its words come from that
    // number's name, which the host data does not give.
    static bool LacksWords(const CPbzField& field);
};
