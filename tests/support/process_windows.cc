// Runs of a program for the end-to-end tests on Windows: CreateProcessW with the argument line
// of the platform layer, standard input empty, both streams to files.
#include <windows.h>

#include <string>
#include <vector>

#include "run/platform.h"
#include "support/program.h"
#include "support/scratch.h"

namespace korvadelin::testing {
namespace {

using platform::wide;

// Windows passes on a handle only if it was opened as inheritable, hence the TRUE in the security
// attributes. The sharing flags let the files be opened or deleted elsewhere while a handle is
// still open.
HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunResult run_windows_process(const std::string& binary, const std::vector<std::string>& args,
                              const std::string& dir, int timeout_seconds) {
  const std::string out_path = dir + "/.program-stdout";
  const std::string err_path = dir + "/.program-stderr";
  std::vector<std::string> arguments{binary};
  arguments.insert(arguments.end(), args.begin(), args.end());
  // Kept non-const because CreateProcessW may write into the command line buffer it is given.
  std::wstring line = platform::command_line(arguments);

  HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritable(wide(out_path), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = inheritable(wide(err_path), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  RunResult result;
  // With a null application name, the program is taken from the first word of the line, which is
  // why `binary` leads `arguments`. The first TRUE turns on handle inheritance, without which the
  // three standard handles would mean nothing in the child.
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      wide(dir).c_str(), &startup, &process);
  // The child holds its own duplicates by now, so closing these does not cut off its streams.
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (started == 0) {
    // The system's error number, for the test's failure message.
    result.status = 127;
    result.out = "CreateProcessW failed with error " + std::to_string(GetLastError()) + "\n";
  } else {
    // The wait counts in milliseconds: 120 seconds become 120000.
    const DWORD bound = static_cast<DWORD>(timeout_seconds) * 1000;
    if (WaitForSingleObject(process.hProcess, bound) == WAIT_TIMEOUT) {
      // Termination is only requested here, so the second wait holds back the reading of the
      // output files until the process has really ended.
      TerminateProcess(process.hProcess, 124);
      WaitForSingleObject(process.hProcess, INFINITE);
      result.status = 124;
    } else {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      // A code above the int range turns negative: 0xC0000005, an access violation, is reported as
      // -1073741819.
      result.status = static_cast<int>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Appended, not assigned, so that a start failure message set above survives.
  result.out += read_file(out_path);
  result.err = read_file(err_path);
  DeleteFileW(wide(out_path).c_str());
  DeleteFileW(wide(err_path).c_str());
  return result;
}

}  // namespace korvadelin::testing
