#pragma once

// CTarmexHostLookups: the host data's lookups whose answer a working builds its rule key or its machining
// of, asked where the answer is needed, and the one place whose notes tell what a working did without
// one. A lookup that has no row for the values it is asked for leaves the working with an empty answer;
// where that changes what the working machines, the job's summary notes it at the bar with the lookup's
// name, the values it looked for and what the working did instead, so that the machining lost to it is
// never lost in silence. A row that answers, whatever its answer (a rail 0, an empty text), is the host
// data's word and is not noted; nor is a lookup whose missing row the working reads as a rule of its own
// (a neighbour leaf's rail). A note costs one hash probe; its words are made only when the summary is
// read. Static only; no state.
//
// Which working asks which lookup (docs/project-file.md says it to the user):
// - ventFrameType: the side ventilation and the vent fixings' keys ("ProfileType" of a vent);
// - typeForNotchForSlidingOpeningVent: the notch at a sliding vent's rail;
// - wizardFoldSlideOpening: the window fitting of a fold-sliding vent the host's wizard made;
// - ventRailNo: the QV120 drainage and fixing of a sliding frame, the weather bar's fitting place;
// - fabricationData: the drainage layouts and the facade workings that read its flags;
// - techMasterValues: the facade's T-cleat drillings and working members.

#include "afx/String.h"
#include "pbz/PbzEnums.h"

class CPbzField;
class CPbzMDFAluFacade;
class CPbzWorkPiece;

// The words of a ventRailNo note ({0} the system, {w} the field's opening type words, {1} the leaf
// number, {2} the field), then what the working that asked did without the rail: a literal.
#define TARMEX_VENT_RAIL_MISSED(what)                                                                                  \
    L"the host data's lookup ventRailNo has no row for system {0}, openingType \"{w}\" and leafNo {1} (a vent of the " \
    L"field {2}), so " what

class CTarmexHostLookups
{
public:
    // The host data's lookup of the rail a vent runs on, and the place of its opening type's words.
    static constexpr const wchar_t* s_pszVentRailLookup = L"ventRailNo";
    static constexpr size_t s_nVentRailWords = 1;

    // The profile text of a vent (lookup ventFrameType: article, system, use case) that a rule key takes
    // ("ProfileType", or a condition decided by it), for the working on piece. Empty without a row, noted.
    static CString VentFrameType(const CPbzWorkPiece& piece, const CString& strArticle, long lSystem, long lUseCase);
    // The profile type by which a notch at a sliding vent's rail is keyed (lookup
    // typeForNotchForSlidingOpeningVent: the article of piece, lSubUseCase, lWorkingType). Empty without
    // a row, noted.
    static CString TypeForNotchForSlidingOpeningVent(const CPbzWorkPiece& piece, long lSubUseCase, long lWorkingType);
    // The opening type of a fold-sliding opening the host's wizard made (lookup wizardFoldSlideOpening:
    // lIndex, strDescription), by which the window fitting of piece turns its reference points. 0 without a
    // row, noted; a row answering 0 is not.
    static long WizardFoldSlideOpening(const CPbzWorkPiece& piece, long lIndex, const CString& strDescription);
    // The fabrication data of piece (its fabricationDataNo in the host data's fabricationData), whose
    // parameters or flags the working lays out or keys by. Without an entry of that number the empty ones
    // (every parameter 0, every flag off), noted with pszSo, a literal saying what the working does so,
    // unless the bar names none (0): it takes the empty ones as meant.
    static const CPbzMDFAluFacade& FabricationData(const CPbzWorkPiece& piece, const wchar_t* pszSo);
    // The same data without the note, for a working that reads them before its conditions have taken the
    // bar: it tells the miss with TellFabricationDataMissed where it lays out by them, so that a bar the
    // working never came to lay out is noted by none.
    static const CPbzMDFAluFacade& FabricationDataAhead(const CPbzWorkPiece& piece);
    // The note of FabricationData, where the bar names fabrication data the host data lack.
    static void TellFabricationDataMissed(const CPbzWorkPiece& piece, const wchar_t* pszSo);
    // Where the bar's technical value of kind lKind decides what a working machines and the host data hold
    // none for it, notes on the bar which value it looked for (the bar names no techId, or the
    // techMasterValues have no value of the kind for it) and pszSo, a literal saying what the working does
    // without it. Nothing is noted where the value is there.
    static void TechValueMissed(const CPbzWorkPiece& piece, long lKind, const wchar_t* pszSo);

    // The rail a vent runs on (lookup ventRailNo: lSystem, the words of pField's opening type, lLeafNo),
    // and whether a row gave it: a row's answer stands, 0 included ("no rail"); without a row eRail is
    // eRailNone. Nothing is noted: the working that asked knows what it loses (TellVentRailMissed), and a
    // neighbour leaf's missing row may be its own rule. pField may be null (no words).
    struct SVentRail
    {
        SHFEnums::ERail eRail = SHFEnums::eRailNone;
        bool bRow = false;
    };
    static SVentRail VentRail(long lSystem, const CPbzField* pField, long lLeafNo);
    // VentRail found no row for a vent of pField and the working on piece machined otherwise for it:
    // notes what the lookup lacks and the way out. Where the field's words are its opening type's (the
    // host data name it so), or no row would answer whatever the words, the row for those words is
    // missing: pszMissed, a literal that begins TARMEX_VENT_RAIL_MISSED and says what the working did.
    // Where a row waits on other words and the field has none, or words no opening type of the host data
    // carries, the words are the fault and the note says so. pField null: nothing noted.
    static void TellVentRailMissed(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField, long lLeafNo,
                                   const wchar_t* pszMissed);
    // VentRail, told by TellVentRailMissed where no row answers: for a working that loses pszMissed
    // whenever the vent's own row is missing.
    static SHFEnums::ERail VentRailNo(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField, long lLeafNo,
                                      const wchar_t* pszMissed);
    // The words the host data's ventRailNo lookup compares for a vent of field in lSystem with lLeafNo,
    // where a row would answer it but for the field's words; null where none does (a row answers the
    // field's words, or none would).
    static const CString* AwaitedVentRailWords(long lSystem, const CPbzField& field, long lLeafNo);
};
