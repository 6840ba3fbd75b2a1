// Holds Wine's desktop open for a whole test run. Wine closes its desktop (and its explorer.exe
// ends) one second after the last program that uses it has ended, and the next program to need it
// starts a new explorer.exe that inherits that program's output: ctest then waits for the explorer
// as long as that output stays open, and a program that arrives while the desktop is closing may
// never get its timers. Started once before the tests, with its output sent away, this program
// owns the desktop's explorer and keeps the desktop in use until the tests are over.
//
//   brisvale_wine_desktop_anchor READY_FILE   writes READY_FILE once the desktop is up, then waits
#include <windows.h>

#include <cstdio>

namespace {

int Failed(const char* what)
{
    std::fprintf(stderr, "desktop anchor: %s failed (error %lu)\n", what, GetLastError());
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brisvale_wine_desktop_anchor READY_FILE\n");
        return 2;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BrisvaleWineDesktopAnchor";
    if (RegisterClassW(&windowClass) == 0) {
        return Failed("RegisterClass");
    }
    // A message-only window, as Qt makes for its timers (a test run has no display for others):
    // creating it starts the desktop's explorer with this program's output, and this program stays
    // a user of the desktop until it is ended.
    if (CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                        windowClass.hInstance, nullptr) == nullptr) {
        return Failed("CreateWindowEx");
    }
    std::FILE* ready = std::fopen(argv[1], "w");
    if (ready == nullptr) {
        return Failed("fopen");
    }
    std::fclose(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
