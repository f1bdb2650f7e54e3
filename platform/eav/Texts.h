#pragma once

// The host's text table: user-visible texts by number, from the file texts.tsv (UTF-8; one text a line:
// the number, a TAB, the text; "\n", "\t" and "\\" in the text stand for a line feed, a TAB and a
// backslash; lines starting with "#" and empty lines are ignored).
//
// The folder of texts.tsv is, in this order: the one given by SetTextTableDirectory, the environment
// variable TARMEX_DATA_DIR, the product's data folder (GetDataDirectory).
// The table is read once, at the first DbiGetText.

#include "afx/String.h"

#include <initializer_list>

// The text of number lTextNr; a number the table lacks gives the visible placeholder "[text <n>]".
// A missing or unreadable table gives placeholders too (and one trace line), never an exception.
CString DbiGetText(long lTextNr);

// The text of number lTextNr with its first "%s" placeholders filled by the given texts, in order.
// Nothing else in the text acts as a format: a "%d" or a second "%s" without a text stays as it is,
// and a "%" in a filled text is shown as it is.
CString DbiGetTextWithStrings(long lTextNr, std::initializer_list<CString> lstTexts);

// Whether the table holds lTextNr.
bool DbiHasText(long lTextNr);

// Reads the table now. A host calls it at start-up: a table that cannot be read throws CEavException
// naming the file, rather than the program running on with placeholders that end up in the rule data
// (the machine types of the settings table are stored by their text).
void DbiLoadTextTable();

// Reads texts.tsv from strDirectory from now on (empty: back to the environment / built-in folder);
// the table is read again at the next DbiGetText.
void SetTextTableDirectory(const CString& strDirectory);
// The texts.tsv path that is (or will be) read.
CString GetTextTablePath();
