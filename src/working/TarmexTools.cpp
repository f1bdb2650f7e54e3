/*
 * Builds two short texts, a check string and a surface field, tests system and macro numbers
 * against fixed lists, and ends a job at the user's wish. The number tests depend on their
 * argument alone. StopJob leaves by an exception, after the message, the trace and the cancel
 * flag.
 */
#include "working/TarmexTools.h"

#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/MessageBox.h"
#include "eav/Texts.h"
#include "host/Brantor2000App.h"
#include "host/MatpotSurfaceData.h"
#include "host/PelkProfileSurface.h"
#include "pbz/PbzCancelException.h"
#include "pbz/PbzCreator.h"
#include "working/TarmexValueLists.h"
#include "pbz/PbzWorkPiece.h"

#include <algorithm>
#include <array>
#include <cstdint>

static const wchar_t* const s_pszSource = L".\\TarmexTools.cpp";

CString CTarmexTools::GetCrossSum(CString strText, long lLength)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        static constexpr wchar_t s_szAlphabet[] = L"0123456789ABCDEFGHKLMNOPQRSTUVWXYZ";
        CString strResult;
        if (strText.IsEmpty() || lLength < 1)
            return strResult;

        std::uint64_t ullSum = 0;
        const std::wstring& str = strText.Str();
        // The weight follows the position, so swapped characters usually change the sum: "abc"
        // gives 97 x 1 + 98 x 2 + 99 x 3 = 590.
        for (size_t i = 0; i < str.size(); ++i)
            ullSum += static_cast<std::uint64_t>(static_cast<std::uint16_t>(str[i])) * ((i + 1) % 15);
        // Adds the 15-bit groups until the sum fits into 15 bits; 0x8000, for example, becomes 0 +
        // 1 = 1.
        while (ullSum > 0x7FFF) {
            std::uint64_t ullFolded = 0;
            for (std::uint64_t ull = ullSum; ull != 0; ull >>= 15)
                ullFolded += ull & 0x7FFF;
            ullSum = ullFolded;
        }

        const long lStep = 15 / lLength;
        for (long l = 0; l < lLength; ++l) {
            // The mask yields 0 to 31, which stays inside the 34 characters. For 590 and length 3
            // the indexes are 14, 18 and 0, hence "EK0".
            strResult += s_szAlphabet[ullSum & 0x1F];
            ullSum >>= lStep;
        }
        return strResult;
    });
}

CString CTarmexTools::GetPbzSurface(IMatpotSurfaceData surface)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const long lInside = surface.GetInsideSurface();
        const long lOutside = surface.GetOutsideSurface();
        std::shared_ptr<IPelkProfileSurface> pSurface =
            EavGetComApp()->GetFactory()->CreateObjectAs<IPelkProfileSurface>(L"PelkProfileSurface");
        CString strResult;
        if (lInside == lOutside) {
            strResult.Format(L"%-10.10s", pSurface->GetNameOfCoating(lInside));
            return strResult;
        }
        CString strInside = pSurface->GetNameOfCoating(lInside).Left(4);
        CString strOutside = pSurface->GetNameOfCoating(lOutside).Left(4);
        // The cut to four characters can leave a slash at the end, which would double the
        // separator: "ABC/1" and "WXYZ2" give "ABC /WXYZ ".
        strInside.TrimRight(L'/');
        strOutside.TrimRight(L'/');
        strResult.Format(L"%-4.4s/%4.4s ", strInside, strOutside);
        return strResult;
    });
}

bool CTarmexTools::IsSlidingSystem(long lSystem)
{
    return IsOneOf(lSystem, {66, 67, 75, 105, 223, 228, 237});
}

bool CTarmexTools::IsNotchWorking(long lMakroNr)
{
    // The search does not rely on the order, but a further number needs a larger array size.
    static constexpr std::array<long, 14> s_alNotches = {1, 11, 12, 16, 17, 18, 30, 50, 51, 162, 257, 270, 701, 857};
    return std::find(s_alNotches.begin(), s_alNotches.end(), lMakroNr) != s_alNotches.end();
}

bool CTarmexTools::HasRestrictedWorkingDirection(long lMakroNr)
{
    return lMakroNr == 22 || lMakroNr == 259 || lMakroNr == 266 || lMakroNr == 770;
}

bool CTarmexTools::HasRestrictedChangeLeftRightWorkingDirection(long lMakroNr)
{
    return lMakroNr == 516;
}

void CTarmexTools::StopJob(CPbzWorkPiece* pPiece, const wchar_t* pszSource, long lLine)
{
    const CString strStopped = DbiGetText(31364);
    DbiMessageBox(strStopped, MB_ICONINFORMATION);
    CEavTracer& tracer = CEavTracer::GetObjectW();
    tracer.Trace(strStopped, pszSource, lLine);
    tracer.Trace(DbiGetText(30680), pszSource, lLine);
    // The flag has to be set before the throw, since nothing below it runs. Only the creator is
    // tested for null, so pPiece must be a valid bar.
    if (CPbzCreator* pCreator = pPiece->GetCreator())
        pCreator->SetCancel(true);
    throw CPbzCancelException(CString(), pszSource, lLine, CEavException::eLevelError);
}
