#pragma once

// The one place that turns a fault into what the user reads. A CEavException carries, beside its text,
// the source path and line of every member it passed and their context messages: a developer's view.
// The user is told the cause first, in words (naming the file and the place where the text does), then
// the members' context, innermost first; no source paths, no names of exception kinds, no empty lines.
// With the tracer on (TARMEX_TRACE) the user sees the whole chain instead, as the trace has it.

#include "eav/EavException.h"

// A fault whose text is all the user needs (a missing rules database and the ways out, say): the
// context the members add on the way out, such as the statement that was to run, is left to the trace.
// The catch chain passes it on as the same object, so it keeps its kind up to the message.
class CEavCompleteException : public CEavException
{
public:
    using CEavException::CEavException;
};

// What the user reads of e (see above).
CString EavUserMessage(const CEavException& e);

// The cause alone, for a sentence that tells it within its own words: e's text without the kind name of
// a fault of another library and without the converting member's context line that follows it.
CString EavCauseText(const CEavException& e);

// The text the catch chain gives a fault of another library (iKind as for dumpException): the kind
// name and the fault's own text, then the converting member's context on a line of its own.
// EavUserMessage takes the kind name off again.
CString EavConvertedText(int iKind, const CString& strText, const CString& strContext);
