/*
 * Checks the wrappers that run a member's body and deal with what it throws. EavCatchChain hands a
 * result through, turns foreign exceptions into CEavException and adds the given source path, line
 * and optional message before the exception goes on to the caller, so nested members build up a
 * chain. EavTraceChain instead ends a CEavException with a trace and returns a fallback. The last
 * test follows such a chain into the text for the user, which depends on whether the shared tracer
 * has a target; tests that change the target put the old one back.
 */
#include "eav/CatchChain.h"
#include "eav/TVector.h"

#include <gtest/gtest.h>

TEST(CatchChain, SmokeOutOfRange)
{
    try {
        EavCatchChain(L".\\Test.cpp", 10, [] { CTVector<int> v; return v[3]; });
        FAIL();
    } catch (const CEavException& e) {
        // Only the 15 characters of the prefix are compared, because the text after it comes from
        // the standard library and differs between implementations.
        EXPECT_EQ(e.GetText().Left(15), L"STL_EXCEPTION::");
        EXPECT_EQ(e.GetLevel(), 1);
    }
}

#include "afx/FileException.h"
#include "eav/EavTracer.h"
#include "eav/EavUserMessage.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <unistd.h>

namespace {

// Stands in for the job's cancel: a kin of CEavException that must keep its type through the chain.
class CTestCancelException : public CEavException
{
public:
    using CEavException::CEavException;
};

// A class-library exception that counts its deletions: the chain must delete what it converts.
class CCountedException : public CException
{
public:
    using CException::CException;
    ~CCountedException() override { ++s_nDeleted; }
    // Static, because the object is gone by the time the test wants to know how often it was
    // deleted.
    static inline int s_nDeleted = 0;
};

// Inner, Middle and Outer call each other through three chain levels. Only Outer supplies a
// message function, which goes before the body in the argument list.
int Inner() { return EavCatchChain(L".\\Inner.cpp", 11, [&]() -> int { throw CEavException(L"deep"); }); }
int Middle() { return EavCatchChain(L".\\Middle.cpp", 22, [&] { return Inner(); }); }
int Outer()
{
    return EavCatchChain(L".\\Outer.cpp", 33, [&] { return CEavException::FormatText(L"Outer %ld", 7L); },
                         [&] { return Middle(); });
}

} // namespace

TEST(CatchChain, NestedMembersAddPathsInnermostFirst)
{
    try {
        Outer();
        FAIL() << "no exception";
    } catch (const CEavException& e) {
        EXPECT_EQ(e.GetText(), L"deep");
        // The exception collects an entry at each level it leaves, so the place nearest to the
        // throw stands at index 0.
        ASSERT_EQ(e.GetPaths().size(), 3u);
        EXPECT_EQ(e.GetPaths()[0], std::make_pair(CString(L".\\Inner.cpp"), 11L));
        EXPECT_EQ(e.GetPaths()[1], std::make_pair(CString(L".\\Middle.cpp"), 22L));
        EXPECT_EQ(e.GetPaths()[2], std::make_pair(CString(L".\\Outer.cpp"), 33L));
        // Messages run parallel to the paths: a level without a message still adds an empty one,
        // which keeps "Outer 7" at index 2, the index of Outer's path.
        ASSERT_EQ(e.GetMessages().size(), 3u);
        EXPECT_EQ(e.GetMessages()[0], L"");
        EXPECT_EQ(e.GetMessages()[1], L"");
        EXPECT_EQ(e.GetMessages()[2], L"Outer 7");
    }
}

// What arrives at the caller for each kind of thrown thing.
TEST(CatchChain, ForeignExceptionsBecomeFrameworkExceptions)
{
    struct SCase
    {
        const char* pszName;
        std::function<void()> throwIt;
        // Held by reference because a type_info cannot be copied; typeid results live until the
        // program ends.
        const std::type_info& arrivingType;
        // Null stands for a text that depends on the standard library, of which only the prefix is
        // checked.
        const wchar_t* pszText;  // expected text
        size_t nPaths;           // source entries the chain added
    };
    // The %s inside the article must come out as it is. If a finished message were used as a
    // format string again, this case and the "percent in message" one would change or read
    // arguments that do not exist.
    const CString strArticle = L"A%sB";
    // A prefix tells the kind of a converted exception, and the member's message follows on a line
    // of its own. Framework exceptions keep their text without that addition. A critical one
    // arrives as a plain CEavException, the cancel kin keeps its type but gains a path, and the
    // user's abort passes without any entry.
    const SCase aCases[] = {
        {"out of range", [] { CTVector<int> v; (void)v[3]; }, typeid(CEavException), nullptr, 1},
        {"class library", [] { throw new CException(L"disk error"); }, typeid(CEavException),
         L"MFC_EXCEPTION::disk error\nArticle A%sB", 1},
        {"file exception", [] { throw new CFileException(CFileException::diskFull, L"x.pbz"); }, typeid(CEavException),
         L"MFC_EXCEPTION::x.pbz: the disk is full\nArticle A%sB", 1},
        {"wide text", [] { throw L"plain text"; }, typeid(CEavException), L"SZ_EXCEPTION::plain text\nArticle A%sB", 1},
        {"anything", [] { throw 42; }, typeid(CEavException), L"UNKNOWN_EXCEPTION\nArticle A%sB", 1},
        {"percent in message", [] { throw std::runtime_error("50% %s %d %n"); }, typeid(CEavException),
         L"STL_EXCEPTION::50% %s %d %n\nArticle A%sB", 1},
        {"critical", [] { throw CCriticalException(L"critical"); }, typeid(CEavException), L"critical", 1},
        {"user abort", [] { throw CEavUserAbortException(L"stop"); }, typeid(CEavUserAbortException), L"stop", 0},
        {"cancel kin", [] { throw CTestCancelException(L"cancel"); }, typeid(CTestCancelException), L"cancel", 1},
    };
    for (const SCase& c : aCases) {
        try {
            EavCatchChain(L".\\Member.cpp", 99, [&] { return CEavException::FormatText(L"Article %s", strArticle); },
                          [&] { c.throwIt(); });
            ADD_FAILURE() << c.pszName << ": nothing arrived";
        } catch (const CEavException& e) {
            // Catching by reference keeps the thrown type, so typeid sees the real class. The
            // comparison is exact: a derived class does not pass for CEavException.
            EXPECT_EQ(typeid(e), c.arrivingType) << c.pszName;
            if (c.pszText) {
                EXPECT_EQ(e.GetText(), c.pszText) << c.pszName;
            } else {
                EXPECT_EQ(e.GetText().Left(15), L"STL_EXCEPTION::") << c.pszName;
            }
            EXPECT_EQ(e.GetLevel(), CEavException::eLevelError) << c.pszName;
            ASSERT_EQ(e.GetPaths().size(), c.nPaths) << c.pszName;
            if (c.nPaths) {
                EXPECT_EQ(e.GetPaths()[0].second, 99L) << c.pszName;
            }
        } catch (...) {
            // Anything that got through unconverted ends here, so the table goes on with its next
            // case.
            ADD_FAILURE() << c.pszName << ": arrived as something else";
        }
    }
}

TEST(CatchChain, ClassLibraryExceptionIsDeleted)
{
    // The counter outlives the test, so it is set back in case the test runs more than once in a
    // process.
    CCountedException::s_nDeleted = 0;
    EXPECT_THROW(EavCatchChain(L".\\Member.cpp", 1, [] { throw new CCountedException(L"x"); }), CEavException);
    // Whoever catches an exception thrown with new must delete it: 0 would mean a leak, 2 a double
    // deletion.
    EXPECT_EQ(CCountedException::s_nDeleted, 1);
}

TEST(CatchChain, ResultPassesThrough)
{
    EXPECT_EQ(EavCatchChain(L".\\Member.cpp", 1, [] { return CString(L"fine"); }), L"fine");
}

// The trace variant ends the error with a trace and lets the member return what it has.
TEST(CatchChain, TraceVariantReturnsItsResult)
{
    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / ("tarmex-trace-" + std::to_string(::getpid()) + ".log");
    // A trace left under this name by an earlier process could satisfy the searches below.
    std::filesystem::remove(trace);
    CEavTracer& tracer = CEavTracer::GetObjectW();
    // The tracer is one object for the whole process, so its target is kept here and restored
    // before the file is read.
    const CString strOldTarget = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(trace.string()));

    EXPECT_EQ(EavTraceChain(L".\\Line.cpp", 5, CString(L"ERROR"), [] { return CString(L"S123"); }), L"S123");
    EXPECT_EQ(EavTraceChain(L".\\Line.cpp", 5, CString(L"ERROR"), []() -> CString { throw CEavException(L"bad"); }),
              L"ERROR");
    // Without a fallback argument the wrapper returns the zero value of the body's type. The
    // cancel kin, being a CEavException, ends here as well.
    EXPECT_EQ(EavTraceChain(L".\\Line.cpp", 6, []() -> long { throw CTestCancelException(L"cancel"); }), 0L);
    CString strLine = L"ERROR";
    // A body without a result works on outside variables; what it wrote before the throw stays, so
    // strLine is "* BS" and not its start value.
    EavTraceChain(L".\\Line.cpp", 7, [&] {
        strLine = L"* BS";
        throw CEavException(L"half built");
    });
    EXPECT_EQ(strLine, L"* BS");
    // Only framework exceptions end here; a user's abort and foreign exceptions pass on unchanged.
    EXPECT_THROW(EavTraceChain(L".\\Line.cpp", 8, [] { throw CEavUserAbortException(L"stop"); }), CEavUserAbortException);
    EXPECT_THROW(EavTraceChain(L".\\Line.cpp", 9, [] { throw std::out_of_range("x"); }), std::out_of_range);

    tracer.SetTarget(strOldTarget);
    std::ifstream in(trace);
    const std::string strTrace((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(strTrace.find("caught: bad"), std::string::npos) << strTrace;
    EXPECT_NE(strTrace.find(".\\Line.cpp(5)"), std::string::npos) << strTrace;
    EXPECT_NE(strTrace.find("caught: half built"), std::string::npos) << strTrace;
    // An abort that passes through must leave nothing in the trace either.
    EXPECT_EQ(strTrace.find("stop"), std::string::npos) << strTrace;
    std::filesystem::remove(trace);
}

// What the user reads: the cause first, in words, then each member's context; no source paths, no kind
// names, no empty lines. With the tracer on, the whole chain, as a developer needs it.
TEST(CatchChain, TheUserTextNamesTheCauseFirstWithoutPathsOrKindNames)
{
    // The user's text, and the whole chain, of what the two nested members let out.
    auto caught = [](const std::function<void()>& throwIt) -> std::pair<CString, CString> {
        // Inner adds no message and Outer adds one, so a user text with an empty line would show
        // that Inner's empty message was not skipped.
        try {
            EavCatchChain(L".\\Outer.cpp", 7, [] { return CString(L"Filter \"1\", LineNr 2"); }, [&] {
                EavCatchChain(L".\\Inner.cpp", 3, [&] { throwIt(); });
            });
        } catch (const CEavException& e) {
            return {EavUserMessage(e), e.GetFullText()};
        }
        // Reached only if nothing was thrown; the text matches no expected one, so the comparison
        // fails.
        return {L"nothing arrived", CString()};
    };
    struct SCase
    {
        const char* pszName;
        std::function<void()> throwIt;
        const wchar_t* pszUserText;
    };
    const SCase aCases[] = {
        {"own text", [] { throw CEavException(L"x.pbz: the line is too long"); },
         L"x.pbz: the line is too long\n  Filter \"1\", LineNr 2"},
        {"empty text, cause in a message",
         [] {
             // The exception's own text is empty, so the first message that is not empty has to
             // serve as the cause.
             CEavException e(CString(), L"PbzFilterLine", 63);
             e.AddMessage(L"the pattern \"x\" is no rule");
             throw e;
         },
         L"the pattern \"x\" is no rule\n  Filter \"1\", LineNr 2"},
        {"file exception", [] { throw new CFileException(CFileException::diskFull, L"/j/out.pbz"); },
         L"/j/out.pbz: the disk is full\n  Filter \"1\", LineNr 2"},
        {"standard exception", [] { throw std::runtime_error("stoi: no conversion"); }, L"stoi: no conversion\n  Filter \"1\", LineNr 2"},
        {"anything", [] { throw 42; }, L"an unexpected fault without a description\n  Filter \"1\", LineNr 2"},
        {"complete for the user",
         [] {
             // This type is already complete for the user, so even Outer's filter context is left
             // out.
             throw CEavCompleteException(L"The rules folder /r holds no database \"PBZ\"");
         },
         L"The rules folder /r holds no database \"PBZ\""},
    };
    CEavTracer& tracer = CEavTracer::GetObjectW();
    const CString strOldTarget = tracer.GetTarget();
    // An empty target switches the tracer off, which the short user texts in the table depend on.
    tracer.SetTarget(CString());
    for (const SCase& c : aCases)
        EXPECT_EQ(caught(c.throwIt).first, c.pszUserText) << c.pszName;

    const std::filesystem::path trace =
        std::filesystem::temp_directory_path() / ("tarmex-usertext-" + std::to_string(::getpid()) + ".log");
    tracer.SetTarget(CString::FromUtf8(trace.string()));
    // The same kind of fault as in the table, now with a trace target set: the user's text must
    // equal the full chain, with kind name and source places.
    const auto [strUser, strFull] = caught([] { throw new CFileException(CFileException::diskFull, L"/j/out.pbz"); });
    EXPECT_EQ(strUser, strFull);
    EXPECT_GE(strUser.Find(L"MFC_EXCEPTION::/j/out.pbz: the disk is full"), 0);
    EXPECT_GE(strUser.Find(L"at .\\Inner.cpp(3)"), 0);
    tracer.SetTarget(strOldTarget);
    std::filesystem::remove(trace);
}
