#pragma once

// printf-style formatting with the conventions of the Windows C runtime that the job file and the
// host's texts were written against:
//   %s and %c take wide text, %S and %C narrow text;
//   the 0 flag pads strings with zeros as well ("%06.6s" of "4711" is "004711");
//   %e and %g write at least three exponent digits ("%g" of 1234567.0 is "1.23457e+006");
//   l, h, ll and I64 size prefixes are accepted; a long is printed whole (no 32-bit wrap-around).
// Arguments are passed typed (FormatArg), so a wrong argument never reads garbage: a number given to
// %s is printed as its text, a text given to %d as 0.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

class FormatArg
{
public:
    enum class EKind { Signed, Unsigned, Double, WideText, NarrowText };

    template <class T>
        requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char>)
    FormatArg(T value) : m_eKind(EKind::Signed), m_llValue(value) {}
    template <class T>
        requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>)
    FormatArg(T value) : m_eKind(EKind::Unsigned), m_ullValue(value) {}
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : m_eKind(EKind::Signed), m_llValue(static_cast<long long>(value)) {}
    FormatArg(bool value) : m_eKind(EKind::Signed), m_llValue(value ? 1 : 0) {}
    FormatArg(char value) : m_eKind(EKind::Signed), m_llValue(static_cast<unsigned char>(value)) {}
    FormatArg(wchar_t value) : m_eKind(EKind::Signed), m_llValue(value) {}
    FormatArg(double value) : m_eKind(EKind::Double), m_dValue(value) {}
    FormatArg(float value) : m_eKind(EKind::Double), m_dValue(value) {}
    FormatArg(const wchar_t* psz) : m_eKind(EKind::WideText), m_wstr(psz ? psz : L"(null)") {}
    FormatArg(const std::wstring& str) : m_eKind(EKind::WideText), m_wstr(str) {}
    FormatArg(std::wstring_view str) : m_eKind(EKind::WideText), m_wstr(str) {}
    FormatArg(const CString& str);
    FormatArg(const char* psz) : m_eKind(EKind::NarrowText), m_str(psz ? psz : "(null)") {}
    FormatArg(const std::string& str) : m_eKind(EKind::NarrowText), m_str(str) {}

    EKind Kind() const { return m_eKind; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsDouble() const;
    std::wstring_view AsWide() const { return m_wstr; }
    std::string_view AsNarrow() const { return m_str; }

private:
    EKind m_eKind;
    union {
        long long m_llValue;
        unsigned long long m_ullValue;
        double m_dValue;
    };
    std::wstring_view m_wstr; // views live only as long as the formatting call
    std::string_view m_str;
};

// Formats `format` with `args`; never throws for a malformed format (the faulty directive is copied).
std::wstring FormatWide(std::wstring_view format, std::span<const FormatArg> args);
