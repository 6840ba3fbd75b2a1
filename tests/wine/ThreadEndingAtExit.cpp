// A Windows program that ends while its threads are still ending, as a Qt program does at its exit
// (QThread::wait() returns once the thread has run its last Qt code): each worker, woken, says it is
// done as its last act and returns, and the program ends as soon as all have said so. Windows ends
// it with status 0 every time; tests/wine/check-thread-ending-at-exit counts how often a Wine does.
//
//   brisvale_thread_ending_at_exit [WORKERS]   1 to 8, 2 by default
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

HANDLE wake;
HANDLE done[8];

DWORD WINAPI Work(void* index)
{
    WaitForSingleObject(wake, INFINITE);
    SetEvent(done[reinterpret_cast<std::uintptr_t>(index)]);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int workers = argc > 1 ? std::atoi(argv[1]) : 2;
    if (workers < 1 || workers > 8) {
        return 2;
    }
    wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (std::uintptr_t i = 0; i < static_cast<std::uintptr_t>(workers); ++i) {
        done[i] = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        CloseHandle(CreateThread(nullptr, 0, Work, reinterpret_cast<void*>(i), 0, nullptr));
    }
    Sleep(20); // the workers waiting, as the idle ones of a thread pool do
    SetEvent(wake);
    WaitForMultipleObjects(static_cast<DWORD>(workers), done, TRUE, INFINITE);
    return 0;
}
