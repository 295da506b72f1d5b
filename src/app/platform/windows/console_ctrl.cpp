// Console control events through kernel32 functions looked up by name.
#include "console_ctrl.h"

#include <windows.h>

namespace tirvex::win32 {

namespace {

// The four console functions, looked up once in kernel32.dll.
struct Kernel32 {
    using FreeConsoleFn = BOOL(WINAPI*)();
    using AttachConsoleFn = BOOL(WINAPI*)(DWORD);
    using SetCtrlHandlerFn = BOOL(WINAPI*)(PHANDLER_ROUTINE, BOOL);
    using GenerateCtrlEventFn = BOOL(WINAPI*)(DWORD, DWORD);

    // Each pointer stays null when the module or its export is not found, and every caller checks
    // it before use.
    FreeConsoleFn freeConsole = nullptr;
    AttachConsoleFn attachConsole = nullptr;
    SetCtrlHandlerFn setCtrlHandler = nullptr;
    GenerateCtrlEventFn generateCtrlEvent = nullptr;

    Kernel32() {
        // kernel32 is normally already mapped, so LoadLibraryW is only a fallback.
        HMODULE module = GetModuleHandleW(L"kernel32.dll");
        if (!module)
            module = LoadLibraryW(L"kernel32.dll");
        if (!module)
            return;
        // The cast goes through void* to avoid converting directly between unrelated function
        // pointer types.
        freeConsole = reinterpret_cast<FreeConsoleFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "FreeConsole")));
        attachConsole = reinterpret_cast<AttachConsoleFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "AttachConsole")));
        setCtrlHandler = reinterpret_cast<SetCtrlHandlerFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "SetConsoleCtrlHandler")));
        generateCtrlEvent = reinterpret_cast<GenerateCtrlEventFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "GenerateConsoleCtrlEvent")));
    }
};

const Kernel32& kernel32() {
    // This function-local static is built once, on the first call, and C++ makes that
    // initialization thread-safe.
    static const Kernel32 k;
    return k;
}

} // namespace

bool sendCtrlC(unsigned long pid, bool& attached) {
    const Kernel32& k = kernel32();
    attached = false;
    // A process can be attached to only one console at a time, so its own console is freed before
    // attaching.
    if (k.freeConsole)
        k.freeConsole();
    if (!k.attachConsole || k.attachConsole(static_cast<DWORD>(pid)) == 0)
        return false;
    attached = true;
    // A null handler with TRUE makes this process ignore Ctrl+C, so the event sent to the shared
    // console does not stop it too.
    if (k.setCtrlHandler)
        k.setCtrlHandler(nullptr, TRUE);
    // Process group 0 means every process sharing the attached console, which includes the child.
    return k.generateCtrlEvent && k.generateCtrlEvent(CTRL_C_EVENT, 0) != 0;
}

void detachConsole() {
    const Kernel32& k = kernel32();
    if (k.freeConsole)
        k.freeConsole();
    // FALSE restores normal Ctrl+C handling, after the borrowed console has been left.
    if (k.setCtrlHandler)
        k.setCtrlHandler(nullptr, FALSE);
}

} // namespace tirvex::win32
