#pragma once

// CTraceCapture: sends the tracer to a file of its own in the temporary folder while it lives, so that a
// test can read what a working traced; the tracer's previous target comes back and the file goes with it.
//
//   CTraceCapture trace;
//   working.Go(...);
//   EXPECT_EQ(CountOf(trace.Text(), "no rule row"), 1u);
//
// Not copyable. Captures may nest: each has a file of its own, and the innermost one hears the trace.

#include "afx/String.h"

#include <filesystem>
#include <string>

class CTraceCapture
{
public:
    CTraceCapture();
    ~CTraceCapture();
    CTraceCapture(const CTraceCapture&) = delete;
    CTraceCapture& operator=(const CTraceCapture&) = delete;

    // What was traced since the capture began, as UTF-8 (the tracer is flushed first).
    std::string Text() const;
    // Whether str stands in Text().
    bool Contains(const CString& str) const;

private:
    std::filesystem::path m_path; // tarmex-trace-<pid>-<n>.log below the temporary folder
    CString m_strPrevious;        // the tracer's target before the capture
};

// How often strNeedle stands in strText (overlapping finds count).
size_t CountOf(const std::string& strText, const std::string& strNeedle);
