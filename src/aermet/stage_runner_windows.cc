#include <windows.h>

#include <string>
#include <vector>

#include "aermet/interruption.h"
#include "aermet/stage_runner.h"
#include "run/platform.h"

// The Windows counterpart of the POSIX runner: AERMET started without a shell by CreateProcessW,
// its argument line quoted as the C library reads it back, in a job object that ends it and
// whatever it starts together (and with this process, whatever ends it), its console output to
// the log file, standard input the NUL device.

namespace korvadelin::aermet {
namespace {

using platform::wide;

constexpr DWORD kPollMilliseconds = 100;  // how often a running stage is looked at
constexpr DWORD kEndedStatus = 1;         // AERMET's exit status when the bound ends it

// The system's text for a Windows error code, in UTF-8, without its closing line end.
std::string system_message(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0) return "Windows error " + std::to_string(code);
  std::wstring message(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.pop_back();
  }
  return platform::narrow(message.data(), message.size());
}

std::string full_path(const std::string& path) {
  const std::wstring name = wide(path);
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  full.resize(length);
  const int count = WideCharToMultiByte(CP_UTF8, 0, full.data(), static_cast<int>(full.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, full.data(), static_cast<int>(full.size()), result.data(), count,
                      nullptr, nullptr);
  return result;
}

bool is_absolute(const std::string& path) {
  return (path.size() > 1 && path[1] == ':') || path.starts_with("\\\\") || path.starts_with("//");
}

// Owns a handle of the system's.
struct Handle {
  HANDLE value = nullptr;
  ~Handle() {
    if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Waits for `process` within `bound`; ends the job when the bound runs out.
void wait_within(HANDLE process, HANDLE job, const StageBound& bound, bool& timed_out) {
  StageWatch watch(bound);
  while (WaitForSingleObject(process, kPollMilliseconds) == WAIT_TIMEOUT) {
    if (watch.expired()) {
      TerminateJobObject(job, kEndedStatus);
      WaitForSingleObject(process, INFINITE);
      timed_out = true;
      return;
    }
  }
}

}  // namespace

StageExit run_stage(const std::string& executable, const std::vector<std::string>& arguments,
                    const std::string& dir, const std::string& log_path, const StageBound& bound) {
  StageExit result;
  // What could not be done, and the system's words for why.
  const auto cannot_run = [&](const std::string& what, DWORD code) {
    result.error = what + system_message(code);
    return result;
  };
  // A path is made full, since AERMET starts in `dir`; a bare name is looked up on PATH.
  const bool has_folder = executable.find_first_of("/\\") != std::string::npos;
  const std::string program = has_folder ? full_path(executable) : executable;
  std::vector<std::string> line{program};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::wstring command = platform::command_line(line);

  const std::string log = is_absolute(log_path) ? log_path : dir + '/' + log_path;
  Handle in{inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING)};
  // Made anew: the folder holds no file of this name (an earlier run's is refused or removed).
  Handle out{inheritable(wide(log), GENERIC_WRITE, CREATE_NEW)};
  if (out.value == INVALID_HANDLE_VALUE) {
    return cannot_run("cannot create its log '" + log + "': ", GetLastError());
  }
  Handle job{CreateJobObjectW(nullptr, nullptr)};
  if (job.value == nullptr) return cannot_run("cannot make its job object: ", GetLastError());
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.value, JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.value;
  startup.hStdOutput = out.value;
  startup.hStdError = out.value;
  PROCESS_INFORMATION process{};
  const std::wstring application = wide(program);
  {
    // Started, put in the job and noted as one step, so that Ctrl+C never misses it.
    InterruptsHeld held;
    if (CreateProcessW(has_folder ? application.c_str() : nullptr, command.data(), nullptr, nullptr,
                       TRUE, CREATE_SUSPENDED, nullptr, wide(dir).c_str(), &startup,
                       &process) == 0) {
      return cannot_run("", GetLastError());
    }
    AssignProcessToJobObject(job.value, process.hProcess);
    aermet_job_started(job.value, process.hProcess);
    ResumeThread(process.hThread);
  }
  Handle thread{process.hThread};
  Handle running{process.hProcess};
  result.started = true;
  wait_within(running.value, job.value, bound, result.timed_out);
  aermet_ended();
  if (result.timed_out) return result;
  DWORD status = 0;
  GetExitCodeProcess(running.value, &status);
  result.status = static_cast<int>(status);
  return result;
}

}  // namespace korvadelin::aermet
