#pragma once

// The one catch chain every member that does real work runs its body in. Whatever fails inside reaches
// the caller as a CEavException that carries the source path and line of every member it passed,
// innermost first, and the context message each member added:
//
//   return EavCatchChain(s_pszSource, __LINE__, [&] { ... body ... });
//   return EavCatchChain(s_pszSource, __LINE__, [&] { return CEavException::FormatText(L"Id %ld", m_lId); },
//                        [&] { ... body ... });
//
// The context is a callable so that it costs nothing unless something fails.
// - CCriticalException: path and context added, passed on as a plain CEavException.
// - CEavUserAbortException: passed on unchanged.
// - CEavException and its kin (the job's cancel included): path and context added, same object rethrown.
// - The class library's CException*, standard exceptions, thrown wide texts and anything else become a
//   new CEavException of level 1: "MFC_EXCEPTION::%s", "STL_EXCEPTION::%s", "SZ_EXCEPTION::%s",
//   "UNKNOWN_EXCEPTION", then "\n" and the context.
//
// EavTraceChain is the variant for members that must not fail their caller (line builders, the export):
// a CEavException gets the path and goes to the tracer, the member then returns what it has (the
// body's result, or the fallback when it failed); a user's abort passes; nothing else is caught.

#include "afx/Exception.h"
#include "eav/EavException.h"
#include "eav/EavTracer.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace EavChain {

inline CString NoContext() { return CString(); }

// Steps after a foreign exception was recognised: one place builds and throws the converted exception.
[[noreturn]] void ThrowConverted(int iKind, const CString& strText, const wchar_t* pszSource, long lLine,
                                 const CString& strContext);
[[noreturn]] void ThrowFromClassLibrary(CException* pException, const wchar_t* pszSource, long lLine,
                                        const CString& strContext);

} // namespace EavChain

template <class Context, class Body>
decltype(auto) EavCatchChain(const wchar_t* pszSource, long lLine, Context&& context, Body&& body)
{
    try {
        return body();
    } catch (CCriticalException& e) {
        e.AddPath(pszSource, lLine);
        e.AddMessage(context());
        throw CEavException(e);
    } catch (CEavUserAbortException&) {
        throw;
    } catch (CEavException& e) {
        e.AddPath(pszSource, lLine);
        e.AddMessage(context());
        throw;
    } catch (CException* pException) {
        EavChain::ThrowFromClassLibrary(pException, pszSource, lLine, context());
    } catch (std::exception& e) {
        EavChain::ThrowConverted(1, CString::FromUtf8(e.what()), pszSource, lLine, context());
    } catch (const wchar_t* psz) {
        EavChain::ThrowConverted(2, CString(psz), pszSource, lLine, context());
    } catch (...) {
        EavChain::ThrowConverted(3, CString(), pszSource, lLine, context());
    }
}

template <class Body>
decltype(auto) EavCatchChain(const wchar_t* pszSource, long lLine, Body&& body)
{
    return EavCatchChain(pszSource, lLine, EavChain::NoContext, std::forward<Body>(body));
}

namespace EavChain {

// The one handler of the trace variant: a framework exception gets the path and goes to the tracer.
inline void TraceCaught(CEavException& e, const wchar_t* pszSource, long lLine)
{
    e.AddPath(pszSource, lLine);
    CEavTracer::GetObjectW().Trace(e, true);
}

} // namespace EavChain

// Runs body and returns its result; when a CEavException (or a kin of it, a job cancel included)
// leaves it, the exception is traced and fallback is returned instead.
template <class Result, class Body>
Result EavTraceChain(const wchar_t* pszSource, long lLine, Result fallback, Body&& body)
{
    try {
        return body();
    } catch (CEavUserAbortException&) {
        throw;
    } catch (CEavException& e) {
        EavChain::TraceCaught(e, pszSource, lLine);
        return fallback;
    }
}

// As above for a body whose result is void, or whose fallback is a value-initialised result
// (an empty text, 0, false). A member that keeps its result in a variable runs a void body and
// returns that variable afterwards.
template <class Body>
auto EavTraceChain(const wchar_t* pszSource, long lLine, Body&& body) -> std::invoke_result_t<Body&>
{
    using Result = std::invoke_result_t<Body&>;
    try {
        return body();
    } catch (CEavUserAbortException&) {
        throw;
    } catch (CEavException& e) {
        EavChain::TraceCaught(e, pszSource, lLine);
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
}
