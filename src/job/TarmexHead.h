#pragma once

// CTarmexHead: the head of one bar of the job: job and item, article, optimisation number, clamping
// position, repetition, length, the four cut angles, surface and profile name. It writes the bar's head
// line and angle line of the job file and turns the cut angles and the clamping position when the bar
// is turned on the machine. A value: copy it freely.
//
// Locations 1 and 2 form one pair of cut angles and 3 and 4 the other; in a valid head every location
// lies strictly between 0 and 180 degrees.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "job/TarmexLine.h"

class CPbzJobLine;

class CTarmexHead : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexHead)
public:
    // The most identical bars one head line can count (its repetition field has three digits).
    static constexpr long s_lMaxRepetition = 999;
    // Whether a head line can carry the optimisation number (its field has four digits, 0 is no number).
    static constexpr bool FitsOptimizeNumber(long lNumber) { return lNumber >= 1 && lNumber <= 9999; }
    // The widths of the head line's text fields, and the names the summary and `check` give them.
    static constexpr int s_iObjectWidth = 6;
    static constexpr int s_iItemWidth = 5;
    static constexpr int s_iArticleWidth = 6;
    static constexpr int s_iSurfaceWidth = 10;
    static constexpr int s_iProfileNameWidth = 10;
    static constexpr const wchar_t* s_pszObjectField = L"job id";
    static constexpr const wchar_t* s_pszItemField = L"item id";
    static constexpr const wchar_t* s_pszArticleField = L"article";
    static constexpr const wchar_t* s_pszSurfaceField = L"surface";
    static constexpr const wchar_t* s_pszProfileNameField = L"bar name";
    // The text the head line's article field takes for strArticle: an article of seven characters or more
    // by its order number where the profile master knows one, else the article itself. The field holds its
    // first s_iArticleWidth characters.
    static CString ArticleOfHeadLine(const CString& strArticle);

    // Texts empty, numbers 0, angles 90, repetition 1.
    CTarmexHead() = default;
    // A head rebuilt from the head line and the angle line of a bar in a written job file: object, item,
    // optimisation number, article, fixing position, repetition, length, surface and profile name from
    // the head line's items 1, 2, 3, 4, 5, 8, 9, 11 and 12 (texts unchanged); the cut angles from the
    // angle line's four measures (hundredths of a degree).
    CTarmexHead(const CPbzJobLine& headLine, const CPbzJobLine& angleLine);
    CTarmexHead(const CTarmexHead& other) = default;
    CTarmexHead& operator=(const CTarmexHead& other) = default;
    CTarmexHead(CTarmexHead&& other) noexcept = default;
    CTarmexHead& operator=(CTarmexHead&& other) noexcept = default;
    ~CTarmexHead() override = default;

    void SetObject(const CString& str) { m_strObject = str; }
    const CString& GetObjectW() const { return m_strObject; }
    void SetItem(const CString& str) { m_strItem = str; }
    const CString& GetItem() const { return m_strItem; }
    void SetOptimizeNumber(long l) { m_lOptimizeNumber = l; }
    long GetOptimizeNumber() const { return m_lOptimizeNumber; }
    void SetArticleNumber(const CString& str) { m_strArticleNumber = str; }
    const CString& GetArticleNumber() const { return m_strArticleNumber; }
    void SetFixingPosition(long l) { m_lFixingPosition = l; }
    long GetFixingPosition() const { return m_lFixingPosition; }
    void SetLocation1(double d) { m_dLocation1 = d; }
    double GetLocation1() const { return m_dLocation1; }
    void SetLocation2(double d) { m_dLocation2 = d; }
    double GetLocation2() const { return m_dLocation2; }
    void SetLocation3(double d) { m_dLocation3 = d; }
    double GetLocation3() const { return m_dLocation3; }
    void SetLocation4(double d) { m_dLocation4 = d; }
    double GetLocation4() const { return m_dLocation4; }
    void SetRepetition(long l) { m_lRepetition = l; }
    long GetRepetition() const { return m_lRepetition; }
    void SetLength(long l) { m_lLength = l; }
    long GetLength() const { return m_lLength; }
    void SetSurface(const CString& str) { m_strSurface = str; }
    const CString& GetSurface() const { return m_strSurface; }
    void SetProfileName(const CString& str) { m_strProfileName = str; }
    const CString& GetProfileName() const { return m_strProfileName; }

    // Fills the head from a head line of 69 characters and an angle set of 39 (the angle line without
    // its leading "* "). Another length is traced (texts 30499, 30500) and leaves the head. Always true.
    bool SetMemberVariablenFromHeadAngleSet(const CString& strHead, const CString& strAngleSet);

    // The head line (69 characters) without line end, or "ERROR" when a check fails; the failure is
    // traced with the profile name, the check's text and the offending value.
    CString CreateHeadString() const;
    // The same; strFault receives the failed check's text (with the value), empty when the line is good.
    CString CreateHeadString(CString& strFault) const;
    // The same line as the job file's writer takes it: the texts (object, item, article, surface, profile
    // name) each cut to its field with every control character "?", a text longer than its field recorded
    // as cut (CTarmexLine::TextInField).
    CTarmexLine CreateHeadLine(CString& strFault) const;
    // The angle line "* BS9999990104LAO" and "M%05.0f" of each location times 100 (41 characters), or
    // "ERROR" when an angle is 0 or less or 180 or more (traced).
    CString CreateAngleString() const;
    // The same line as the job file's writer takes it.
    CTarmexLine CreateAngleLine() const;

    // The check of the bar's lines: the text of the first check that fails ("<text>, <value>", the
    // angles without a value), empty when the head line can be built. The angle line fails exactly
    // when the angle check fails, so a bar either has both lines or is left out.
    CString CheckHeadLine() const;

    // Moves the bar from its clamping position to lPosition by the group change and quarter steps;
    // an invalid position is traced (text 30498) and changes nothing. Always true.
    bool ChangeProfileAngle(long lPosition);
    // Turns the bar by a relative rotation (0 to 3, 5 to 8): the cut angles by the turn table and the
    // clamping position by CEavChainRotation. An invalid rotation or clamping position throws text
    // 30498 naming the bar and changes nothing.
    bool Rotate(long lRotation);
    // Turns the bar so that it lies in lPosition.
    bool RotateToPosition(long lPosition);

    // Three check characters of the head line, and of the angle line.
    CString GetCrossSum() const;
    CString GetAngleStringCrossSum() const;

    // Self-check: fills a sample head and builds its lines; changes nothing outside itself.
    void Test();

    // The dump: "PartHead" (the head line with a blank after each field, or the failed check's text)
    // and "Angle".
    void TransferContent(CEavDataTransfer& transfer) override;

private:
    // The angle check that the head line and the angle line share: text 30491 when a location is 0 or
    // less or 180 or more, else empty.
    CString CheckAngles() const;
    // The fields of the head line, each checked: the first failure's texts in strFault (error text with
    // value) and lDumpText (the dump's text number); an empty result then.
    struct SHeadFields;
    bool BuildHeadFields(SHeadFields& fields, CString& strFault, long& lDumpText) const;
    // Sets the cut angles by row lRow of the turn table (1, 2, 3, 5, 6, 7, 8).
    void TurnAngles(long lRow);
    CString RotationErrorText(long lValue) const;

    CString m_strObject;          // the host's job id
    CString m_strItem;            // the host's item id
    long m_lOptimizeNumber = 0;
    CString m_strArticleNumber;
    long m_lFixingPosition = 0;   // PBZ::EPrRotation: 0 to 3, 5 to 8
    double m_dLocation1 = 90.0;   // cut angles in degrees
    double m_dLocation2 = 90.0;
    double m_dLocation3 = 90.0;
    double m_dLocation4 = 90.0;
    long m_lRepetition = 1;       // identical bars this head stands for
    long m_lLength = 0;           // tenths of a millimetre
    CString m_strSurface;
    CString m_strProfileName;
};
