// Wide command line to UTF-8 arguments (plain Win32, no Qt).
#include "args_utf8_win.h"

#include <windows.h>
#include <shellapi.h>

namespace tirvex::host::win {

namespace {
std::string toUtf8Strict(const wchar_t* text) {
    // Length -1 means the text is null-terminated and the count includes the terminator. needed <=
    // 1 covers both an empty argument and a failed conversion; WC_ERR_INVALID_CHARS makes an
    // unpaired surrogate fail.
    const int needed = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1)
        return {};
    std::string out(static_cast<size_t>(needed), '\0');
    if (::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), needed, nullptr, nullptr) == 0)
        return {};
    // Drops the terminator that the converter wrote into the last byte.
    out.resize(static_cast<size_t>(needed - 1));
    return out;
}
} // namespace

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
    int count = 0;
    // The returned array must be freed with LocalFree. Entry 0 is the program path and is skipped
    // below.
    wchar_t** argv = ::CommandLineToArgvW(commandLine, &count);
    if (!argv)
        return {};
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i)
        out.push_back(toUtf8Strict(argv[i]));
    ::LocalFree(argv);
    return out;
}

} // namespace tirvex::host::win
