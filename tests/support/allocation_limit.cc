#include "support/allocation_limit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "run/console.h"
#include "run/platform.h"

namespace korvadelin::testing {
namespace {

// The replaced operator new consults this: negative for no limit, else how many allocations are
// still allowed. Only the test that sets it runs while it is set.
long allocations_left = -1;
bool allocation_refused = false;

// Sends descriptor `fd` to `path` for the object's lifetime.
class Redirect {
 public:
  Redirect(int fd, const std::string& path) : fd_(fd), saved_(::dup(fd)) {
    const int file = platform::open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
    ::dup2(file, fd_);
    ::close(file);
  }
  ~Redirect() {
    ::dup2(saved_, fd_);
    ::close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

// Makes `dir` the working directory for the object's lifetime.
class WorkIn {
 public:
  explicit WorkIn(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkIn() { std::filesystem::current_path(saved_); }
  WorkIn(const WorkIn&) = delete;
  WorkIn& operator=(const WorkIn&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace

LimitedRun run_with_allocation_limit(const Program& program, const std::vector<std::string>& args,
                                     const std::string& dir, long allowed) {
  std::vector<const char*> argv{"program"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  const std::string out_path = dir + "/.run-out";
  const std::string err_path = dir + "/.run-err";
  LimitedRun run;
  std::fflush(nullptr);
  {
    WorkIn work_in(dir);
    Redirect out(1, out_path);
    Redirect err(2, err_path);
    allocation_refused = false;
    allocations_left = allowed;
    run.result.status = run_program(program, static_cast<int>(argv.size()) - 1, argv.data());
    allocations_left = -1;
    run.limit_reached = allocation_refused;
  }
  run.result.out = read_file(out_path);
  run.result.err = read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return run;
}

std::vector<LimitedRun> runs_under_every_limit(const Program& program,
                                               const std::vector<std::string>& args,
                                               const std::string& dir) {
  std::vector<LimitedRun> runs;
  for (long allowed = 0;; ++allowed) {
    runs.push_back(run_with_allocation_limit(program, args, dir, allowed));
    if (!runs.back().limit_reached) return runs;
  }
}

void expect_exhaustion_reported(const Program& program, const std::vector<std::string>& args,
                                const std::string& dir) {
  const std::vector<LimitedRun> runs = runs_under_every_limit(program, args, dir);
  ASSERT_GT(runs.size(), 1u);
  const RunResult& full = runs.back().result;
  for (std::size_t allowed = 0; allowed + 1 < runs.size(); ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    const RunResult& run = runs[allowed].result;
    if (run.status == full.status && run.err == full.err) continue;
    EXPECT_EQ(run.status, program.memory_status);
    ASSERT_TRUE(run.err.ends_with(kMemoryExhaustionText)) << run.err;
    const std::size_t before = run.err.size() - kMemoryExhaustionText.size();
    EXPECT_TRUE(full.err.starts_with(run.err.substr(0, before))) << run.err;
  }
}

}  // namespace korvadelin::testing

// The replaced allocation functions of the test programs. The standard library's array forms come
// down to these; the no-throw forms are replaced too, since a sanitizer's run-time library gives
// its own, whose memory the replaced delete could not free.
void* operator new(std::size_t size) {
  using korvadelin::testing::allocations_left;
  if (allocations_left == 0) {
    korvadelin::testing::allocation_refused = true;
    throw std::bad_alloc();
  }
  if (allocations_left > 0) --allocations_left;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
