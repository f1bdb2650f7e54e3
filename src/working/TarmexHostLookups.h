#pragma once

// CTarmexHostLookups: the host data's lookups whose answer a working builds its rule key or its machining
// of, asked where the answer is needed. A lookup that has no row for the values it is asked for leaves the
// working with an empty answer (a key no rule row holds, a reference point turned as for no opening):
// the job's summary notes it at the bar, with the lookup's name and the values it looked for, so that the
// machining lost to it is never lost in silence. A note costs a walk over the few kinds of note; its words
// are made only when the summary is read. Static only; no state.

#include "afx/String.h"

class CPbzMDFAluFacade;
class CPbzWorkPiece;

class CTarmexHostLookups
{
public:
    // The profile text of a vent (lookup ventFrameType: article, system, use case) that a rule key takes
    // ("ProfileType", or a condition decided by it), for the working on piece. Empty without a row, noted.
    static CString VentFrameType(const CPbzWorkPiece& piece, const CString& strArticle, long lSystem, long lUseCase);
    // The profile type by which a notch at a sliding vent's rail is keyed (lookup
    // typeForNotchForSlidingOpeningVent: the article of piece, lSubUseCase, lWorkingType). Empty without
    // a row, noted.
    static CString TypeForNotchForSlidingOpeningVent(const CPbzWorkPiece& piece, long lSubUseCase, long lWorkingType);
    // The opening type of a fold-sliding opening the host's wizard made (lookup wizardFoldSlideOpening:
    // lIndex, strDescription), by which the window fitting of piece turns its reference points. 0 without a
    // row, noted.
    static long WizardFoldSlideOpening(const CPbzWorkPiece& piece, long lIndex, const CString& strDescription);
    // The fabrication data of piece (its fabricationDataNo in the host data's fabricationData), whose
    // parameters or flags the working lays out or keys by. Without an entry of that number the empty ones
    // (every parameter 0, every flag off), noted with pszSo, a literal saying what the working does so,
    // unless the bar names none (0): it takes the empty ones as meant.
    static const CPbzMDFAluFacade& FabricationData(const CPbzWorkPiece& piece, const wchar_t* pszSo);
};
