/*
 * Formats one bar as two fixed-width lines, a head line and an angle line, reads such lines back,
 * and recalculates angles and clamping position when the bar is turned. BuildHeadFields checks and
 * formats the head fields for the check, the written line and the dump, while CheckAngles also
 * guards the angle line. The reading code relies on the column positions that the writing code
 * produces, so a changed field width must be carried through both. Lines are built from the
 * members on each call and not stored, so a turn shows in the next line.
 */
#include "job/TarmexHead.h"

#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/DataTransfer.h"
#include "eav/EavChainRotation.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "jobfilter/PbzJobLine.h"
#include "pam/PamProfileOrderNumber.h"
#include "working/TarmexTools.h"

static const wchar_t* const s_pszSource = L".\\TarmexHead.cpp";

namespace {

// The positions form two groups of four, 0 to 3 and 5 to 8. The number 4 lies in neither, so false
// alone does not prove a valid position.
bool IsInGroupOfFive(long lPosition) { return lPosition >= 5 && lPosition <= 8; }

// Direction character of a cut angle; the second pair of locations leans the other way.
wchar_t Direction(double dAngle, bool bSecondPair)
{
    // The comparison is exact: 89.99 already counts as leaning.
    if (dAngle == 90.0)
        return L'|';
    const bool bBelow = dAngle < 90.0;
    // The flags differ for a backslash and agree for a slash. An angle of 45 degrees gives a
    // backslash in the first pair and a slash in the second; 135 degrees gives the reverse.
    return (bBelow != bSecondPair) ? L'\\' : L'/';
}

} // namespace

// The fields are kept apart because the job file joins them without gaps and the dump puts blanks
// between them. They are filled in order, so after a failed check the later ones have not been
// set.
struct CTarmexHead::SHeadFields
{
    CTarmexLine strObject;     // "%-6.6s"
    CTarmexLine strItem;       // "%-5.5s"
    CTarmexLine strOptimize;   // "%04ld"
    CTarmexLine strArticle;    // "P%06.6s.%02ld"
    CTarmexLine strDirections; // four characters
    CTarmexLine strRepetition; // "W%03ld"
    CTarmexLine strLength;     // "L%05ld"
    CTarmexLine strSurface;    // "%-10.10s"
    CTarmexLine strProfile;    // "%-10.10s"
};

CString CTarmexHead::ArticleOfHeadLine(const CString& strArticle)
{
    CString strField = strArticle;
    // Up to six characters fit the field whole, so only longer articles are looked up. Without an
    // order number the article stays as it is and is cut later: 12345678 becomes 123456.
    if (strArticle.GetLength() >= 7) {
        CString strOrderNumber;
        if (CPamProfileOrderNumber::GetWVArtNr(strArticle, strOrderNumber))
            strField = strOrderNumber;
    }
    return strField;
}

CString CTarmexHead::CheckAngles() const
{
    // The condition is negated so that a NaN, for which both comparisons are false, fails too. The
    // limits 0 and 180 themselves also fail.
    for (double d : {m_dLocation1, m_dLocation2, m_dLocation3, m_dLocation4}) {
        // Also a negative angle: the machine cannot cut it, whatever the direction character would say.
        if (!(d > 0.0 && d < 180.0))
            return DbiGetText(30491);
    }
    return CString();
}

bool CTarmexHead::BuildHeadFields(SHeadFields& fields, CString& strFault, long& lDumpText) const
{
    // Sets both texts and returns false, so that a check can leave in one statement. The first
    // failing check therefore decides what is reported. An empty value adds no comma.
    auto fail = [&](long lText, long lDump, const CString& strValue) {
        strFault = DbiGetText(lText);
        if (!strValue.IsEmpty())
            strFault += L", " + strValue;
        lDumpText = lDump;
        return false;
    };
    // TextInField has already cut the text to its width, so the format here mainly pads: JOB1 gets
    // two blanks. The padding keeps all later columns in place.
    fields.strObject = CTarmexLine::Format(L"%-6.6s", CTarmexLine::TextInField(m_strObject, s_iObjectWidth, s_pszObjectField));
    fields.strItem = CTarmexLine::Format(L"%-5.5s", CTarmexLine::TextInField(m_strItem, s_iItemWidth, s_pszItemField));
    if (!FitsOptimizeNumber(m_lOptimizeNumber))
        return fail(30490, 30486, ToString(m_lOptimizeNumber));
    fields.strOptimize = CTarmexLine::Format(L"%04ld", m_lOptimizeNumber);
    // This is only the range of a two-digit field, not a test for a real clamping position: 4
    // passes here. The -1 of an article without a position is refused.
    if (m_lFixingPosition < 0 || m_lFixingPosition > 99)
        return fail(30494, 30495, ToString(m_lFixingPosition));
    fields.strArticle = CTarmexLine::Format(
        L"P%06.6s.%02ld", CTarmexLine::TextInField(ArticleOfHeadLine(m_strArticleNumber), s_iArticleWidth, s_pszArticleField),
        m_lFixingPosition);
    // Must come before the direction characters, since Direction returns a character for whatever
    // number it gets.
    if (!CheckAngles().IsEmpty())
        return fail(30491, 30487, CString());
    fields.strDirections = CTarmexLine::Format(L"%c%c%c%c", Direction(m_dLocation1, false), Direction(m_dLocation2, false),
                                               Direction(m_dLocation3, true), Direction(m_dLocation4, true));
    if (m_lRepetition < 1 || m_lRepetition > s_lMaxRepetition)
        return fail(30492, 30488, ToString(m_lRepetition));
    fields.strRepetition = CTarmexLine::Format(L"W%03ld", m_lRepetition);
    // The upper limit is the five-digit field: 65000 tenths of a millimetre, or 6.5 metres, is
    // written as L65000.
    if (m_lLength < 1 || m_lLength > 99999)
        return fail(30493, 30489, ToString(m_lLength));
    fields.strLength = CTarmexLine::Format(L"L%05ld", m_lLength);
    fields.strSurface = CTarmexLine::Format(L"%-10.10s", CTarmexLine::TextInField(m_strSurface, s_iSurfaceWidth, s_pszSurfaceField));
    fields.strProfile =
        CTarmexLine::Format(L"%-10.10s", CTarmexLine::TextInField(m_strProfileName, s_iProfileNameWidth, s_pszProfileNameField));
    return true;
}

CString CTarmexHead::CheckHeadLine() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        SHeadFields fields;
        CString strFault;
        long lDumpText = 0;
        // The return value is not needed, because strFault is filled only when a check fails.
        BuildHeadFields(fields, strFault, lDumpText);
        return strFault;
    });
}

CString CTarmexHead::CreateHeadString() const
{
    CString strFault;
    return CreateHeadString(strFault);
}

CString CTarmexHead::CreateHeadString(CString& strFault) const
{
    return CreateHeadLine(strFault).GetWritten();
}

CTarmexLine CTarmexHead::CreateHeadLine(CString& strFault) const
{
    // Stays in place when the block below throws, because the line is assigned only once all
    // fields are good.
    CTarmexLine result(L"ERROR");
    strFault.Empty();
    EavTraceChain(s_pszSource, __LINE__, [&] {
        SHeadFields f;
        long lDumpText = 0;
        if (!BuildHeadFields(f, strFault, lDumpText))
            throw CEavException(m_strProfileName + L", " + strFault);
        // The widths are 1 + 6 + 5 + 4 + 10 + 4 + 4 + 4 + 6 + 5 + 10 + 10 = 69, the length that
        // SetMemberVariablenFromHeadAngleSet demands.
        result = L"S" + f.strObject + f.strItem + f.strOptimize + f.strArticle + f.strDirections + L"0000" + f.strRepetition +
                 f.strLength + L"S0000" + f.strSurface + f.strProfile;
    });
    return result;
}

CString CTarmexHead::CreateAngleString() const
{
    return CreateAngleLine().GetWritten();
}

CTarmexLine CTarmexHead::CreateAngleLine() const
{
    CTarmexLine result(L"ERROR");
    EavTraceChain(s_pszSource, __LINE__, [&] {
        const CString strFault = CheckAngles();
        if (!strFault.IsEmpty())
            throw CEavException(m_strProfileName + L", " + strFault);
        CTarmexLine line(L"* BS9999990104LAO");
        // Each angle is written in hundredths of a degree: 22.5 becomes M02250. Four measures of 6
        // characters after the 17 of the prefix make 41.
        for (double d : {m_dLocation1, m_dLocation2, m_dLocation3, m_dLocation4})
            line.AppendFormat(L"M%05.0f", d * 100.0);
        result = std::move(line);
    });
    return result;
}

bool CTarmexHead::SetMemberVariablenFromHeadAngleSet(const CString& strHead, const CString& strAngleSet)
{
    EavTraceChain(s_pszSource, __LINE__, [&] {
        // Both lengths are checked before the first assignment, so a wrong length cannot leave the
        // head half filled.
        if (strHead.GetLength() != 69)
            throw CEavException(DbiGetText(30499));
        if (strAngleSet.GetLength() != 39)
            throw CEavException(DbiGetText(30500));
        // The offsets skip the fixed letters, such as the P at 16 and the W at 34. Padding blanks
        // stay in the texts, so JOB1 comes back with two blanks. The direction characters at 26 to
        // 29 are not read, since the angles come from the angle set.
        m_strObject = strHead.Mid(1, 6);
        m_strItem = strHead.Mid(7, 5);
        m_lOptimizeNumber = UtilConvertToLong(strHead.Mid(12, 4));
        m_strArticleNumber = strHead.Mid(17, 6);
        m_lFixingPosition = UtilConvertToLong(strHead.Mid(24, 2));
        m_lRepetition = UtilConvertToLong(strHead.Mid(35, 3));
        m_lLength = UtilConvertToLong(strHead.Mid(39, 5));
        m_strSurface = strHead.Mid(49, 10);
        m_strProfileName = strHead.Mid(59, 10);
        // The prefix without its star and blank has 15 characters, so the first M stands at 15 and
        // its digits at 16; each further measure follows 6 later. The digits 09000 give 90.0.
        m_dLocation1 = UtilConvertToDouble(strAngleSet.Mid(16, 5)) / 100.0;
        m_dLocation2 = UtilConvertToDouble(strAngleSet.Mid(22, 5)) / 100.0;
        m_dLocation3 = UtilConvertToDouble(strAngleSet.Mid(28, 5)) / 100.0;
        m_dLocation4 = UtilConvertToDouble(strAngleSet.Mid(34, 5)) / 100.0;
    });
    return true;
}

void CTarmexHead::TurnAngles(long lRow)
{
    // The old angles are copied first, because each row mixes them and would otherwise read values
    // already overwritten.
    const double a = m_dLocation1, b = m_dLocation2, c = m_dLocation3, d = m_dLocation4;
    auto set = [&](double d1, double d2, double d3, double d4) {
        m_dLocation1 = d1;
        m_dLocation2 = d2;
        m_dLocation3 = d3;
        m_dLocation4 = d4;
    };
    // Row 1 is a quarter step: (45, 60, 90, 90) becomes (120, 45, 90, 90). Rows 2 and 3 equal row
    // 1 applied two and three times. Row 5 exchanges the pairs and undoes itself when repeated;
    // rows 6, 7 and 8 are row 5 followed by rows 1, 2 and 3. Angles between 0 and 180 stay there
    // in every row. Row 0 falls to the default and turns nothing.
    switch (lRow) {
    case 1: set(180 - b, a, 180 - d, c); break;
    case 2: set(180 - a, 180 - b, 180 - c, 180 - d); break;
    case 3: set(b, 180 - a, d, 180 - c); break;
    case 5: set(c, 180 - d, a, 180 - b); break;
    case 6: set(d, c, b, a); break;
    case 7: set(180 - c, d, 180 - a, b); break;
    case 8: set(180 - d, 180 - c, 180 - b, 180 - a); break;
    default: break;
    }
}

CString CTarmexHead::RotationErrorText(long lValue) const
{
    return DbiGetText(30498) + L"\nItem = " + QuotedText(m_strItem) + L", Article = " + QuotedText(m_strArticleNumber) + L", Name = " +
           QuotedText(m_strProfileName) + L", Spannlage = " + ToString(lValue);
}

bool CTarmexHead::Rotate(long lRotation)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Both numbers are checked before anything is turned, so that angles and clamping position
        // cannot drift apart on an error.
        if (!CEavChainRotation::IsValid(lRotation))
            throw CEavException(RotationErrorText(lRotation));
        if (!CEavChainRotation::IsValid(m_lFixingPosition))
            throw CEavException(RotationErrorText(m_lFixingPosition));
        TurnAngles(lRotation);
        m_lFixingPosition = CEavChainRotation::GetObjectW()(lRotation, m_lFixingPosition);
        return true;
    });
}

bool CTarmexHead::RotateToPosition(long lPosition)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const CEavChainRotation& chain = CEavChainRotation::GetObjectW();
        // Chaining the target with the inverse of the current position gives the relative rotation
        // that leads from one to the other; Rotate then applies it to angles and position.
        return Rotate(chain(lPosition, chain.Inverse(m_lFixingPosition)));
    });
}

bool CTarmexHead::ChangeProfileAngle(long lPosition)
{
    EavTraceChain(s_pszSource, __LINE__, [&] {
        long lCurrent = m_lFixingPosition;
        if (lCurrent == lPosition)
            return;
        // Must precede the group change, because the current position serves there as an index
        // into tables of four entries.
        if (!CEavChainRotation::IsValid(lCurrent) || !CEavChainRotation::IsValid(lPosition))
            throw CEavException(RotationErrorText(lPosition));
        if (IsInGroupOfFive(lCurrent) != IsInGroupOfFive(lPosition)) {
            TurnAngles(5);
            static constexpr long s_alFromFive[] = {0, 3, 2, 1};
            static constexpr long s_alToFive[] = {5, 8, 7, 6};
            // After the row 5 turn the bar lies at the partner position in the other group: 5 and
            // 0, 6 and 3, 7 and 2, 8 and 1 belong together. Going from 6 to 1 passes through 3 and
            // then needs two quarter steps.
            lCurrent = IsInGroupOfFive(lCurrent) ? s_alFromFive[lCurrent - 5] : s_alToFive[lCurrent];
            if (lCurrent == lPosition) {
                m_lFixingPosition = lPosition;
                return;
            }
        }
        // Quarter steps run forward round a ring of four, so a target behind the current position
        // gains 4: from 3 to 1 is -2 + 4 = 2 steps.
        long lStep = lPosition - lCurrent;
        if (lPosition <= lCurrent)
            lStep += 4;
        if (lStep < 1 || lStep > 3)
            throw CEavException(DbiGetText(30496));
        TurnAngles(lStep);
        m_lFixingPosition = lPosition;
    });
    return true;
}

CString CTarmexHead::GetCrossSum() const
{
    // When a check fails, the characters are formed from the text ERROR; CheckHeadLine tells the
    // two cases apart.
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CTarmexTools::GetCrossSum(CreateHeadString(), 3); });
}

CString CTarmexHead::GetAngleStringCrossSum() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return CTarmexTools::GetCrossSum(CreateAngleString(), 3); });
}

void CTarmexHead::Test()
{
    CTarmexHead sample;
    sample.SetObject(L"JOB1");
    sample.SetItem(L"7");
    sample.SetOptimizeNumber(12);
    sample.SetArticleNumber(L"4711");
    sample.SetFixingPosition(5);
    sample.SetLength(65000);
    sample.SetSurface(L"EV1");
    sample.SetProfileName(L"Test");
    CEavTracer& tracer = CEavTracer::GetObjectW();
    tracer.Trace(sample.CreateHeadString(), s_pszSource, __LINE__);
    tracer.Trace(sample.CreateAngleString(), s_pszSource, __LINE__);
    // From 5 to 0 needs only the group change. All angles are 90 and remain so, so the second head
    // line differs from the first only in its clamping position, 00 instead of 05.
    sample.ChangeProfileAngle(0);
    tracer.Trace(sample.CreateHeadString(), s_pszSource, __LINE__);
}

void CTarmexHead::TransferContent(CEavDataTransfer& transfer)
{
    EavTraceChain(s_pszSource, __LINE__, [&] {
        transfer.BeginObject(GetClassNameW());
        SHeadFields f;
        CString strFault;
        long lDumpText = 0;
        // A bad head does not end the dump: its short text takes the place of the line, while the
        // fuller one with the value goes to the tracer.
        if (BuildHeadFields(f, strFault, lDumpText)) {
            transfer.TransferString(L"PartHead", L"S " + f.strObject.GetWritten() + L" " + f.strItem.GetWritten() + L" " +
                                                     f.strOptimize.GetWritten() + L" " + f.strArticle.GetWritten() + L" " +
                                                     f.strDirections.GetWritten() + L" 0000 " + f.strRepetition.GetWritten() +
                                                     L" " + f.strLength.GetWritten() + L" S0000 " +
                                                     f.strSurface.GetWritten() + L" " + f.strProfile.GetWritten());
        } else {
            transfer.TransferString(L"PartHead", DbiGetText(lDumpText));
            CEavTracer::GetObjectW().Trace(m_strProfileName + L", " + strFault, s_pszSource, __LINE__);
        }
        CString strAngle;
        // Checked separately from the head, so good angles are still dumped when, for example, the
        // length is out of range.
        if (CheckAngles().IsEmpty()) {
            strAngle = L"* BS999999 01 04 LAO ";
            for (double d : {m_dLocation1, m_dLocation2, m_dLocation3, m_dLocation4})
                strAngle.AppendFormat(L"M%05.0f ", d * 100.0);
        } else
            strAngle = DbiGetText(30487);
        transfer.TransferString(L"Angle", strAngle);
        transfer.EndObject(GetClassNameW());
    });
}

CTarmexHead::CTarmexHead(const CPbzJobLine& headLine, const CPbzJobLine& angleLine)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Items 6, 7 and 10 are passed over: they hold the direction characters and the fixed zero
        // fields, which have no member. Values are taken without range checks; CheckHeadLine can
        // test them afterwards.
        m_strObject = headLine.GetItem(1);
        m_strItem = headLine.GetItem(2);
        m_lOptimizeNumber = UtilConvertToLong(headLine.GetItem(3));
        m_strArticleNumber = headLine.GetItem(4);
        m_lFixingPosition = UtilConvertToLong(headLine.GetItem(5));
        m_lRepetition = UtilConvertToLong(headLine.GetItem(8));
        m_lLength = UtilConvertToLong(headLine.GetItem(9));
        m_strSurface = headLine.GetItem(11);
        m_strProfileName = headLine.GetItem(12);
        // Item 1 of "* BS9999990104LAOM09000M..." is the line behind its star: the digits of the four
        // measures stand at 17, 23, 29 and 35.
        const CString strAngles = angleLine.GetItem(1);
        double* apdLocations[] = {&m_dLocation1, &m_dLocation2, &m_dLocation3, &m_dLocation4};
        // The offsets are one higher than in SetMemberVariablenFromHeadAngleSet, because the blank
        // behind the star is still there. For i = 2 the digits start at 17 + 12 = 29.
        for (int i = 0; i < 4; ++i)
            *apdLocations[i] = static_cast<double>(UtilConvertToLong(strAngles.Mid(17 + 6 * i, 5))) / 100.0;
    });
}
