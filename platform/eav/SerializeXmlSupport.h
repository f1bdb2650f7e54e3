#pragma once

// What the serializer and the dump sink share about XML: which names may be element names, how a
// double becomes text and back, and how a document is written to a file. Internal to platform/eav.

#include "afx/String.h"

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace EavXml {

// An element name we write: a letter or "_", then letters, digits, "_", "-" or "."; ASCII only.
bool IsXmlName(std::string_view name);

// The shortest text that reads back to the same double ("14", "14.5", "1e+300", "inf", "nan").
std::string DoubleToText(double dValue);
// The whole text as a double, long or bool; false when it is not exactly one ("1.5x", "", "99999999999999999999").
bool TextToDouble(std::string_view text, double& dValue);
bool TextToLong(std::string_view text, long& lValue);
bool TextToBool(std::string_view text, bool& bValue);

// The document as UTF-8 text, indented with two blanks unless compact.
std::string DocumentText(const pugi::xml_document& doc, bool bCompact);

// Writes the text to the file, replacing it whole (temporary file renamed over the target). Throws
// CEavSerializeException naming the file and the reason. fnRenaming, when given, is called once the text is
// written and synced, just before the rename: the moment from which the file is taking its name.
void WriteFileWhole(const CString& strPath, const std::string& strText, const std::function<void()>& fnRenaming = {});

// The most a document file may hold: ten times the backup of a rules database of a hundred thousand rows
// per table. Reading stops there, so a file that is far too large, or grows while it is read, cannot
// take the memory of the machine.
constexpr size_t MaxDocumentBytes = size_t{1} << 30;

// The most one value of a document may hold (a text, an attribute, a name): far beyond any rule text, and
// small enough that the program always holds it in its wide form. A larger one is refused with its size
// before anything is read from the document.
constexpr size_t MaxValueBytes = size_t{1} << 20;

// The whole file as bytes. Throws CEavSerializeException naming the file and the cause when it cannot be
// read: missing, a folder, a device, a pipe or a socket, unreadable, or larger than MaxDocumentBytes
// (with its size). The file is opened first and then asked what it is.
std::string ReadFileWhole(const CString& strPath);

// How a document is read: whitespace and line ends inside texts are kept as they were written.
constexpr unsigned ParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

} // namespace EavXml
