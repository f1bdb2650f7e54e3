#pragma once

// CTarmexComDoorFittingTypes: the host's lists of fitting types and installation types. One entry list
// of (text number, caption) pairs, each with the installation types offered with it as (text number,
// caption) pairs, joined from four sources: "not defined" (31111) first, then per door fitting type (in
// table order) one entry per door model of the type with the type's installation types, then per window
// fitting type of the window-fittings model the type and the sub use cases of its models (each number
// once per window type). It also answers, for a fitting article, its fitting-type text number, its
// fitting-type ID and its installation types. Captions are the host's texts when an entry is built.
//
// The host constructs it, reads the lists and destroys it; nothing in the system calls it. Destroying
// any object of this class (a copy included) runs the access hub's clean-up, which releases every cached
// rule table, the hub object itself included: pointers the hub handed out before are invalid after.
// Host thread only.

#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "pbz/PbzPairLongString.h"

#include <utility>

class CTarmexComDoorFittingTypes : public CEavObject
{
public:
    // One entry: (text number, caption) and the installation types offered with it.
    using CEntry = std::pair<CPbzPairLongString, CPbzVctPairLongString>;

    // Builds the entry list (Init).
    CTarmexComDoorFittingTypes();
    // Builds the entry list only when bInit is true; otherwise both lists stay empty until Init or
    // GetComInstallTypes runs.
    explicit CTarmexComDoorFittingTypes(bool bInit);
    // A copy copies both lists; assignment assigns both lists.
    CTarmexComDoorFittingTypes(const CTarmexComDoorFittingTypes& other) = default;
    CTarmexComDoorFittingTypes& operator=(const CTarmexComDoorFittingTypes& other);
    // Runs the access hub's clean-up first (a failure of it is traced, never thrown), then frees the lists.
    ~CTarmexComDoorFittingTypes() override;

    // Appends every entry, in the order above, without clearing the list first: a second Init doubles
    // each entry. Makes sure the door-fitting rules are loaded first.
    void Init();
    // A copy of the fitting-type list: the first halves of the entries in entry order. Filled from the
    // entries by the first call that finds it empty and never refreshed after; it does not run Init, so
    // before any Init it stays empty.
    CPbzVctPairLongString GetComFittingTypes();
    // The installation types of the first entry with text number lTextNumber; empty when none has it.
    // Runs Init first when the entry list is empty.
    CPbzVctPairLongString GetComInstallTypes(long lTextNumber);
    // The installation types of a door model (its text number) and article: the model's entry when its
    // door fitting type takes the installation types from the type, else the article's own from the
    // door-fitting rules. A model number of no door model looks at the article's fitting type instead.
    CPbzVctPairLongString GetComArticleInstallTypes(long lModelTextNumber, CString strArticle);
    // The fitting-type text number of the article: the host's fittings data, else the door-fitting
    // rules, else the caption number of its window fitting type; -1 when no source knows the article.
    long GetFittingTypeAsTextNumber(CString strArticle);
    // The fitting-type ID of the article: the host's fittings data, else its window fitting type (-1
    // when the window-fittings model does not know it either).
    long GetFittingTypeID(CString strArticle);
    // The installation types of the article: for fitting type 100 the door-fitting rules' when they name
    // any, else those of the entry of its fitting-type text number; empty for an empty article or one
    // no source knows.
    CPbzVctPairLongString GetArticleInstallTypes(CString strArticle);

private:
    CTVector<CEntry> m_vctEntries;            // built by Init, in entry order
    CPbzVctPairLongString m_vctFittingTypes;  // the entries' first halves, once GetComFittingTypes ran
};
