#pragma once

// CPbzJobLine: one line of a ".pbz" job file as the job filter reads it back: checked, cut into items at
// the fixed columns of its kind, and written back as it was read. A value: copy it freely.
//
// Item 0 is the kind: "S" head line, "B" machining line, "*" comment line, "0" invalid line.
// - Head line (69 characters): items 1-12 are object (columns 1-6), item (7-11), optimisation number
//   (12-15), article (17-22), fixing position (24-25), angle marks (26-29), "0000" (30-33), repetition
//   (35-37), length in tenths of a millimetre (39-43), "S0000" (44-48), surface (49-58), profile (59-68).
//   The constant letters between them ('P', '.', 'W', 'L') are not kept.
// - Machining line (15 + 6n characters): items 1-4 are macro number (2-7), table number (8-9), measure
//   count n (10-11) and start code (12-14); item 5 + k is measure k (the five digits after its "M").
// - Comment line: item 1 is everything after the star, blanks included. The angle line is one.
// - Invalid line: the single item "0". Its text is kept, so that it is written back unchanged.
//
// Items never change after parsing, so the text read is the text written: the check guarantees that the
// left-out letters stand where the rebuild would put them. Since the items are fixed columns of a
// checked text, the line keeps only its text and kind and cuts an item when it is asked for: a job of
// 100,000 bars then costs one allocation per line, not one per item.

#include "eav/EavObject.h"

#include <string_view>

class CPbzFilter;

class CPbzJobLine : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzJobLine)
public:
    CPbzJobLine() = default;
    CPbzJobLine(const CPbzJobLine&) = default;
    CPbzJobLine(CPbzJobLine&&) noexcept = default;
    CPbzJobLine& operator=(const CPbzJobLine&) = default;
    CPbzJobLine& operator=(CPbzJobLine&&) noexcept = default;
    ~CPbzJobLine() override = default;

    // Replaces the items by those of strLine. A text that fails the line check becomes an invalid line
    // (item "0") that keeps strLine as its text. Shows nothing: the reader of a file reports the
    // rejected lines together (see CPbzJobFileReader).
    void ParseFromString(const CString& strLine);
    void ParseFromString(CString&& strLine);
    // The line as text: the text parsed (for a valid line, exactly its items with the constant letters
    // put back). Empty for a line never parsed.
    CString GetAsString() const { return m_strLine; }
    // The same without a copy.
    const CString& GetText() const { return m_strLine; }

    // Item 0 is exactly "S", "B", "*", "0".
    bool IsHeader() const { return m_chKind == L'S'; }
    bool IsWorking() const { return m_chKind == L'B'; }
    bool IsComment() const { return m_chKind == L'*'; }
    bool IsInvalid() const { return m_chKind == L'0'; }

    long GetItemCount() const;
    // 0 <= iIndex < number of items.
    bool HasItem(int iIndex) const { return iIndex >= 0 && iIndex < GetItemCount(); }
    // A copy of item lIndex; empty when there is no such item.
    CString GetItem(long lIndex) const;
    // A copy of item iIndex + 1 (0 is the first item after the kind); empty when there is no such item.
    CString GetField(int iIndex) const;
    // The same as a view into the line's text, valid while the line lives unchanged: the filter's
    // patterns compare fields of every line without copying them.
    std::wstring_view GetFieldView(int iIndex) const { return ItemView(static_cast<long>(iIndex) + 1); }

    // Item 5 as a number: the fixing position of a head line. 0 when the line has no item 5.
    long GetFixingPos() const;
    // The start code (item 4) begins with 'R': a machining line worked from the right side. False when
    // the line has no item 4.
    bool IsRInSet() const;
    // The machining line lies in the end half of a bar of iLength tenths of a millimetre: measured from
    // the start ('A' in the start code) when its first measure is beyond half the length, measured from
    // the end when it is at most half the length. A line without measures counts as measure 0; a line
    // without a start code (comment, invalid) answers false.
    bool IsEndHalfOf(int iLength) const;
    // The number of lines a comment line announces: the first non-zero number behind a "(" (the job
    // creator writes "... - ( 3 )"); a comment without "(" is read as a number as a whole. 0 for any
    // other kind of line.
    long GetCountLineOfComment() const;

    // The count that comment text strText (item 1 of a comment line) announces, as
    // GetCountLineOfComment reads it, into lCount; the answer is where it stands: the position right
    // after the "(" that holds it, or -1 when it was not read behind a "(".
    static int FindCommentCount(const CString& strText, long& lCount);

    // Hands the line to filter: a head line to its header rules, any other line, with the head line of
    // its bar, to its machining rules. Answers the number of lines the filter queued (CPbzFilter::PopLine).
    long DoFilter(CPbzFilter* pFilter, const CPbzJobLine& header) const&;
    // The same for a line the caller gives up: a line that is no head line goes to the filter's queue itself,
    // without a copy, and is left empty.
    long DoFilter(CPbzFilter* pFilter, const CPbzJobLine& header) &&;

private:
    // Item lIndex as a view into the text; empty when there is no such item.
    std::wstring_view ItemView(long lIndex) const;

    CString m_strLine;      // the line's text
    wchar_t m_chKind = 0;   // item 0: 'S', 'B', '*' or '0'; 0 until parsed (no items)
};
